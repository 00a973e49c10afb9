// BIVEX, the synastry house grid: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/profile.h"
#include "housegrid/lookup_help.h"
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

inline constexpr std::string_view kChartNumberHelp[] = {
    "As this option takes  two charts  and combines",
    "them,  you must tell the program  which two to",
    "use. They must be  in the same Data Table. The",
    "chart's number may be found by using Option 2-",
    "2 from the Main Menu. And of course  they must",
    "NOT be the same chart. You may also use the F3",
    "key to have Quor-5.0 find the chart for you.",
};
inline constexpr std::string_view kTableHelp[] = {
    "The Default Data Table is displayed  here so it",
    "may remind you what it is set at. If you do not",
    "change this field all records read will be from",
    "this Data  Table. Changing the  Data Table name",
    "here will NOT  change the  default: The default",
    "will be back to whatever you set it before when",
    "you  used Main  Menu Option 1-1  (if  you did).",
    "This is just an added  feature you may not use.",
};

inline std::span<const std::string_view> help_lines(int field) {
  if (field == 1 || field == 2) return kChartNumberHelp;
  if (field == 3) return kTableHelp;
  return kHouseGridFragmentHelp;
}

inline constexpr ProgramProfile kProfile{
    .screen = {6, 12, 19, 70, "Synastry Functions", 33, 24, 6, kKeyBar, true},
    .help = {9, 15, 16, 65, 2, 15, 2, 1, "HELP MODE", HelpWindowStyle::Sounds::oh, 25},
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup = {
        .table_field = 3,
        .empty_table_message = "That Data Table Is Empty Or Not Found.",
        .beyond_count_message =
            [](int count, std::string_view, std::string_view table_name) {
              return "There Are Only" + number_text(count) + " Charts in Table " +
                     std::string(table_name);
            },
        .field_after_empty_table = 3,
        .fragment_target = [](int from) { return from == 1 || from == 2 ? from : 0; },
        .dialog_reversed_in_monochrome = true,
        .dialog_rules = {.space_is_text = false},
        .dialog_help_on_f4 = true,
        .printer_not_ready_message = "",
    },
};

}  // namespace quor::bivex
