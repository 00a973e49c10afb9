// PICTON, the planetary pictures: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <string>

#include "common/profile.h"
#include "lib/picture.h"

namespace quor::picton {

inline constexpr FormField kFields[] = {
    {10, 20, "Chart Number: ", 5, "#####"},
    {12, 19, "Allowable Orb: ", 5, "##.##"},
    {14, 17, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Output File Name If Any: ", 8, "\\      \\"},
    {18, 17, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};

inline constexpr KeyBarItem kKeyBar[] = {{"F1 ", "- Process"},
                                         {"   F2 ", "- Exit"},
                                         {"   F3 ", "- Find"},
                                         {"   F10 ", "- Shell To DOS"}};

// The orb (field 2) takes one decimal point.
inline EditRules field_rules(int field) {
  EditRules rules;
  if (field == 2) rules.characters = decimal_characters;
  rules.space_is_text = false;
  return rules;
}

inline constexpr ProgramProfile kProfile{
    .screen = {6, 12, 19, 70, "Planetary Pictures", 31, 24, 13, kKeyBar},
    .help = {10, 15, 14, 66, 2, 10, 0, 1, "HELP MODE", HelpWindowStyle::Sounds::zout, 15},
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .resume_after_help = true,
    .lookup =
        {
            .table_field = 3,
            .empty_table_message = "That Data Table Is Empty Or Does Not Exist.",
            .beyond_count_message = [](int count, std::string_view, std::string_view) {
              return "Only" + number_text(count) + " Charts Found In This Data Table.";
            },
            .field_after_empty_table = 3,
            .field_after_beyond_count = 1,
            .redraw_current_after_check = true,
            .fragment_target = [](int) { return 1; },
            .dialog_rules = {.space_is_text = false},
            .dialog_space_help = true,
            .printer_field = 5,
            .printer_not_ready_message = "The Printer Does Not Report Ready.",
            .printer_check_redraws_current_only = true,
        },
};

}  // namespace quor::picton
