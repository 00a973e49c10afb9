// MARKON, the significators: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/help_windows.h"
#include "common/profile.h"
#include "common/runner.h"
#include "common/texts.h"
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

inline constexpr std::string_view kChartNumberHelp[] = {
    "Enter here the previously  saved chart's  number",
    "as listed (use Main Menu Option Two for a list).",
    "Entering a 0 will return an error, and you  will",
    "be asked again. Use F2  to quit instead.  If you",
    "don't recall what the chart's number is, use the",
    "F3 key and enter the chart's  label or  fragemnt",
    "and Quor-5.0 will look for it.",
};

inline std::span<const std::string_view> help_lines(int field) {
  if (field == 1) return kDataTableHelp;
  if (field == 2) return kChartNumberHelp;
  return kFragmentHelp;
}

inline constexpr KeyAction kDialogKeys[] = {{keys::Space, show_field_help}};

inline constexpr ProgramProfile kProfile{
    .screen = {.top = 9,
               .left = 10,
               .bottom = 16,
               .right = 70,
               .title = "Signified Charts",
               .title_column = 31,
               .key_row = 23,
               .key_column = 12,
               .keys = kKeyBar},
    .help = with_sounds(kHelpModeWindow, HelpWindowStyle::Sounds::zout, 15),
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = true,
    .lookup = {
        .table_field = 1,
        .empty_table_message = kNoSuchTable,
        .beyond_count_message =
            [](int count, std::string_view, std::string_view) {
              return "Only" + number_text(count) + " Charts In This Data Table.";
            },
        .fragment_target = [](int from) { return from == 2 ? 2 : 0; },
        .dialog_reversed_in_monochrome = true,
        .dialog_rules = {.space_is_text = false},
        .dialog_keys = kDialogKeys,
    },
};

}  // namespace quor::markon
