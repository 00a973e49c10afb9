// BIVEX, the synastry house grid: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <string>

#include "common/profile.h"
#include "lib/picture.h"

namespace quor::bivex {

inline constexpr FormField kFields[] = {
    {10, 13, "Chart One Number: ", 5, "#####"},
    {12, 13, "Chart Two Number: ", 5, "#####"},
    {14, 14, "Data Table Name: ", 8, "\\      \\"},
};

inline constexpr KeyBarItem kKeyBar[] = {{"F1 ", "- Process"},
                                         {"   F2 ", "- Exit"},
                                         {"   F3 ", "- Find"},
                                         {"   F4 ", " - Help"},
                                         {"   F10 ", "- Shell To DOS"}};

inline EditRules field_rules(int) { return {.space_is_text = false}; }

inline constexpr ProgramProfile kProfile{
    .screen = {6, 12, 19, 70, "Synastry Functions", 33, 24, 6, kKeyBar, true},
    .help = {9, 15, 16, 65, 2, 15, 2, 1, "HELP MODE", HelpWindowStyle::Sounds::oh, 25},
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .resume_after_help = false,
    .lookup =
        {
            .table_field = 3,
            .empty_table_message = "That Data Table Is Empty Or Not Found.",
            .beyond_count_message = [](int count, std::string_view, std::string_view table_name) {
              return "There Are Only" + number_text(count) + " Charts in Table " +
                     std::string(table_name);
            },
            .field_after_empty_table = 3,
            .fragment_target = [](int from) { return from == 1 || from == 2 ? from : 0; },
            .dialog_reversed_in_monochrome = true,
            .dialog_rules = {.space_is_text = false},
            .dialog_help_on_f4 = true,
        },
};

}  // namespace quor::bivex
