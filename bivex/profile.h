// BIVEX, the synastry house grid: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/help_windows.h"
#include "common/profile.h"
#include "common/runner.h"
#include "common/texts.h"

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
inline std::span<const std::string_view> help_lines(int field) {
  if (field == 1 || field == 2) return kChartNumberHelp;
  if (field == 3) return kDataTableHelp;
  return kFragmentHelp;
}

inline constexpr KeyAction kDialogKeys[] = {{keys::F4, show_field_help}};

inline constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Synastry Functions",
               .title_column = 33,
               .key_row = 24,
               .key_column = 6,
               .keys = kKeyBar,
               .key_names_reversed_in_monochrome = true},
    .help = kHelpModeWindow,
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup = {
        .table_field = 3,
        .empty_table_message = kEmptyOrNotFound,
        .after_empty_table = {.field = 3},
        .beyond_count_message =
            [](int count, std::string_view, std::string_view table_name) {
              return only_charts_in_table(count, table_name);
            },
        .fragment_target = [](int from) { return from == 1 || from == 2 ? from : 0; },
        .dialog_reversed_in_monochrome = true,
        .dialog_rules = {.space_is_text = false},
        .dialog_keys = kDialogKeys,
    },
};

}  // namespace quor::bivex
