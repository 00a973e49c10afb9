// MARKON, the significators: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <string>

#include "common/profile.h"
#include "lib/picture.h"

namespace quor::markon {

inline constexpr FormField kFields[] = {
    {12, 26, "  Data Table: ", 8, "\\      \\"},
    {14, 26, "Chart Number: ", 5, "#####"},
};

inline constexpr KeyBarItem kKeyBar[] = {{"F1 ", "- Process   "},
                                         {"F2 ", "- Exit   "},
                                         {"F3 ", "- Find   "},
                                         {"F10 ", "- Shell To DOS"}};

inline EditRules field_rules(int) { return {.space_is_text = false}; }

inline constexpr ProgramProfile kProfile{
    .screen = {9, 10, 16, 70, "Signified Charts", 31, 23, 12, kKeyBar},
    .help = {9, 15, 16, 65, 2, 15, 2, 1, "HELP MODE", HelpWindowStyle::Sounds::zout, 15},
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .resume_after_help = true,
    .lookup =
        {
            .table_field = 1,
            .empty_table_message = "That Data Table Doesn't Exist.",
            .beyond_count_message = [](int count, std::string_view, std::string_view) {
              return "Only" + number_text(count) + " Charts In This Data Table.";
            },
            .fragment_target = [](int from) { return from == 2 ? 2 : 0; },
            .dialog_reversed_in_monochrome = true,
            .dialog_rules = {.space_is_text = false},
            .dialog_space_help = true,
            .printer_not_ready_message = "",
        },
};

}  // namespace quor::markon
