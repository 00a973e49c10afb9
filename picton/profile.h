// PICTON, the planetary pictures: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/profile.h"
#include "common/runner.h"
#include "lib/picture.h"

namespace quor::picton {

inline constexpr FormField kFields[] = {
    {10, 20, "Chart Number: ", 5, "#####"},
    {12, 19, "Allowable Orb: ", 5, "##.##"},
    {14, 17, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Output File Name If Any: ", 8, "\\      \\"},
    {18, 17, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};

inline constexpr int kChartField = 1, kOrbField = 2, kTableField = 3, kOutputField = 4,
                     kPrinterField = 5;

inline constexpr std::string_view kChartHelp[] = {
    "Enter here the chart's number. For a list of the",
    "charts, choose option 2-2 from the Main Menu. To",
    "have Quor-5.0 look for the chart, hit the F3 key",
    "and enter it's name.",
};
inline constexpr std::string_view kOrbHelp[] = {
    "For a Planetary Symmetry to  be valid, allowable",
    "deviation in degrees must be  assigned. This may",
    "be a number from 0.01 to 10.00. Any pattern that",
    "falls withing this deviation (called `Orb') will",
    "be displayed.",
};
inline constexpr std::string_view kTableHelp[] = {
    "The  default Data Table  is shown here. You  may",
    "enter a different Data  Table name here, or just",
    "hit ENTER (blank entry) to accept the default as",
    "the table you wish to use.",
};
inline constexpr std::string_view kOutputHelp[] = {
    "If you wish to load the results into a data base",
    "program, enter the file name to save it as here.",
    "The file name must not have a  space it  it, and",
    "Quor-5.0 will append the extention `.SYM' on the",
    "end. If you don't want this file, leave a blank.",
};
inline constexpr std::string_view kPrinterHelp[] = {
    "If you have a printer hooked  up and running you",
    "may tell this option to send the listings of all",
    "the results to the printer. If you choose yes to",
    "this  question, and  your printer  doesn't exist",
    "you will get an error.",
};

// The help of field 1 to 5; the label-fragment dialog's window stays empty.
inline std::span<const std::string_view> help_lines(int field) {
  switch (field) {
    case kChartField:
      return kChartHelp;
    case kOrbField:
      return kOrbHelp;
    case kTableField:
      return kTableHelp;
    case kOutputField:
      return kOutputHelp;
    case kPrinterField:
      return kPrinterHelp;
    default:
      return {};
  }
}

inline constexpr KeyBarItem kKeyBar[] = {{"F1 ", "- Process"},
                                         {"   F2 ", "- Exit"},
                                         {"   F3 ", "- Find"},
                                         {"   F10 ", "- Shell To DOS"}};

// The orb (field 2) takes one decimal point.
inline EditRules field_rules(int field) {
  EditRules rules;
  if (field == kOrbField) rules.characters = decimal_characters;
  rules.space_is_text = false;
  return rules;
}

inline constexpr KeyAction kDialogKeys[] = {{keys::Space, show_field_help}};

inline constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Planetary Pictures",
               .title_column = 31,
               .key_row = 24,
               .key_column = 13,
               .keys = kKeyBar},
    .help = {.box = {.top = 10, .left = 15, .bottom = 14, .right = 66},
             .colours = {.foreground = 10, .background = 0},
             .title = "HELP MODE"},
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 10,
    .help_column = 17,
    .resume_after_help = true,
    .lookup = {
        .table_field = kTableField,
        .empty_table_message = "That Data Table Is Empty Or Does Not Exist.",
        .after_empty_table = {.field = kTableField},
        .beyond_count_message =
            [](int count, std::string_view, std::string_view) {
              return "Only" + number_text(count) + " Charts Found In This Data Table.";
            },
        .after_beyond_count = {.field = kChartField},
        .fragment_target = [](int) { return kChartField; },
        .dialog_rules = {.space_is_text = false},
        .dialog_keys = kDialogKeys,
        .printer = {.field = kPrinterField,
                    .not_ready_message = "The Printer Does Not Report Ready."},
    },
};

}  // namespace quor::picton
