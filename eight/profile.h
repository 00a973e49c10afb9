// EIGHT, the composite chart: its screen, form, help window, checks and
// lookup as the framework takes them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/help_windows.h"
#include "common/profile.h"
#include "common/runner.h"
#include "common/texts.h"

namespace quor::eight {

inline constexpr FormField kFields[] = {
    {10, 13, "Chart One Number: ", 5, "#####"},
    {12, 13, "Chart Two Number: ", 5, "#####"},
    {14, 14, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Label If Any: ", 30, "\\                            \\"},
    {18, 15, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};

inline constexpr int kChartOneField = 1, kChartTwoField = 2, kTableField = 3, kLabelField = 4,
                     kPrinterField = 5;

inline constexpr KeyBarItem kKeyBar[] = {{"F1 ", "- Process"},
                                         {"   F2 ", "- Exit"},
                                         {"   F3 ", "- Find"},
                                         {"   F4 ", " - Help"},
                                         {"   F10 ", "- Shell To DOS"}};

// Help, field by field, written from column 17 of the window: the chart
// numbers from row 10, the other fields and the fragment dialog from row 9.
inline constexpr std::string_view kChartNumberHelp[] = {
    "As this option takes two charts and produces a",
    "third, you must tell the program  which two to",
    "use. They must be  in the same Data Table. The",
    "chart's number may be  found by using Option 2",
    "from the Main Menu.  And, of course, they must",
    "NOT be the same chart.",
};
inline constexpr std::string_view kTableHelp[] = {
    "The Default Data Table is displayed  here so it",
    "may remind you what it is set at. If you do not",
    "change this field, any records saved will go to",
    "this Data  Table. Changing the  Data Table name",
    "here will NOT  change the  default: The default",
    "will be back to whatever you set it before when",
    "you  used Main  Menu Option Zero (if  you did).",
    "This is just an added  feature you may not use.",
};
inline constexpr std::string_view kLabelHelp[] = {
    "The chart produced  here may be saved to a Data",
    "Table. The Composite Midheaven  will be used as",
    "the Xth house cusp, with the rest of the houses",
    "being equal  30 degree segaments.  If you put a",
    "lable here, the values will be save to the Data",
    "Table. If you leave  this field  blank, it will",
    "not be saved to disk. Composite charts are made",
    "by adding both like placements and dividing x 2",
};
inline constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send  out-put to  your printer. The",
    "default is 'No,' do not send to the printer. If",
    "you choose to  out-put to  the printer, but you",
    "don't  have  one available,  naturally Quor-4.0",
    "will abort the  attempt. Since there  isn't any",
    "fancy output, any standard ASCII printer works.",
};
struct FieldHelp {
  int first_row;
  std::span<const std::string_view> lines;
};
// Fields 1 to 5, then the label-fragment dialog (kFragmentField).
inline constexpr FieldHelp kHelp[] = {
    {10, kChartNumberHelp}, {10, kChartNumberHelp}, {9, kTableHelp},
    {9, kLabelHelp},        {9, kPrinterHelp},      {9, kFragmentHelp},
};
inline constexpr int kHelpColumn = 17;

inline const FieldHelp& field_help(int field) {
  return kHelp[field >= 1 && field <= 5 ? field - 1 : 5];
}
inline std::span<const std::string_view> help_lines(int field) { return field_help(field).lines; }

// The label (field 4) and the fragment dialog take blanks.
inline EditRules field_rules(int field) {
  EditRules rules;
  if (field == kLabelField) rules.characters = label_characters;
  rules.space_is_text = field == kLabelField;
  return rules;
}

// F4 opens the fragment dialog's help; Space there is a blank of the label.
inline constexpr KeyAction kDialogKeys[] = {{keys::F4, show_field_help}};

inline constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Composite Chart",
               .title_column = 33,
               .key_row = 24,
               .key_column = 6,
               .keys = kKeyBar},
    .help = kHelpModeWindow,
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    // The fragment dialog's help; the form's own help starts each field's
    // text at the field's row (eight.cpp).
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = kHelpColumn,
    .resume_after_help = false,
    .lookup = {
        .table_field = kTableField,
        .empty_table_message = kEmptyOrNotFound,
        .after_empty_table = {.field = kTableField},
        .beyond_count_message =
            [](int count, std::string_view file_name, std::string_view) {
              return only_charts_in_table(count, file_name);
            },
        .fragment_target =
            [](int from) { return from == kChartOneField || from == kChartTwoField ? from : 0; },
        .dialog_rules = {.characters = label_characters, .space_is_text = true},
        .dialog_keys = kDialogKeys,
        .printer = {.field = kPrinterField, .not_ready_message = kPrinterNotReady},
    },
};

}  // namespace quor::eight
