// EIGHT, the composite chart: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <string>

#include "common/profile.h"
#include "lib/picture.h"

namespace quor::eight {

inline constexpr FormField kFields[] = {
    {10, 13, "Chart One Number: ", 5, "#####"},
    {12, 13, "Chart Two Number: ", 5, "#####"},
    {14, 14, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Label If Any: ", 30, "\\                            \\"},
    {18, 15, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};

inline constexpr KeyBarItem kKeyBar[] = {{"F1 ", "- Process"},
                                         {"   F2 ", "- Exit"},
                                         {"   F3 ", "- Find"},
                                         {"   F4 ", " - Help"},
                                         {"   F10 ", "- Shell To DOS"}};

// The label (field 4) and the fragment dialog take blanks.
inline EditRules field_rules(int field) {
  EditRules rules;
  if (field == 4) rules.characters = label_characters;
  rules.space_is_text = field == 4;
  return rules;
}

inline constexpr ProgramProfile kProfile{
    .screen = {6, 12, 19, 70, "Composite Chart", 33, 24, 6, kKeyBar},
    .help = {9, 15, 16, 65, 2, 15, 2, 1, "HELP MODE", HelpWindowStyle::Sounds::oh, 25},
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .resume_after_help = false,
    .lookup =
        {
            .table_field = 3,
            .empty_table_message = "That Data Table Is Empty Or Not Found.",
            .beyond_count_message = [](int count, std::string_view file_name,
                                       std::string_view) {
              return "There Are Only" + number_text(count) + " Charts in Table " +
                     std::string(file_name);
            },
            .field_after_empty_table = 3,
            .fragment_target = [](int from) { return from == 1 || from == 2 ? from : 0; },
            .dialog_rules = {.characters = label_characters, .space_is_text = true},
            .dialog_help_on_f4 = true,
            .printer_field = 5,
            .printer_not_ready_message = "Printer Does Not Report Ready.",
        },
};

}  // namespace quor::eight
