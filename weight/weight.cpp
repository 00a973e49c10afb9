#include "weight/weight.h"

#include <optional>
#include <span>
#include <string_view>

#include "common/form.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/runner.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

constexpr FormField kWeightFields[] = {
    {10, 17, "Chart Number (0 = All): ", 5, "#####"},
    {13, 24, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
constexpr int kNumberField = 1, kTableField = 2, kPrinterField = 3;

constexpr KeyBarItem kFormKeys[] = {
    {"F1 ", "- Process"}, {"   F2 ", "- Exit"},          {"   F3 ", "- Find"},
    {"   F4 ", "- Help"}, {"   F10 ", "- Shell To DOS"},
};

constexpr std::string_view kNumberHelp[] = {
    "Enter the number of the chart you wish to weigh,",
    "or 0 to weigh every chart of the Data Table in",
    "one pass.  A chart is counted by element, by",
    "modality and polarity, and by its houses; a",
    "table sign by sign. Esc stops a long table and",
    "shows what was read so far. The chart's number",
    "may be found by using Option 2 of the Listings",
    "Menu, or hit F3 to have Quor-5.0 find it.",
};
constexpr std::string_view kTableHelp[] = {
    "The Default Data Table is displayed  here so it",
    "may remind you what it is set at. If you do not",
    "change this field all records read will be from",
    "this Data  Table. Changing the  Data Table name",
    "here will NOT  change the  default: The default",
    "will be back to whatever you set it before when",
    "you  used Main  Menu Option 1-1  (if  you did).",
    "This is just an added  feature you may not use.",
};
constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send the weights to your printer as",
    "well as to the screen.  The default is 'No,' do",
    "not send to the printer. You may also print the",
    "weights from the display with the F9 key.",
};
constexpr std::string_view kFragmentHelp[] = {
    "To find a chart's number using it's name, enter",
    "it's name in full or a distinguishing fragment.",
    "Quor-5.0 will scann the Data Table  to find it,",
    "and will  return the  chart's number  if it was",
    "found. If the Data Table doesn't exist you will",
    "receive and error. Quor-5.0 will  enter for you",
    "the number in the first field.",
};

std::span<const std::string_view> help_lines(int field) {
  switch (field) {
    case kNumberField:
      return kNumberHelp;
    case kTableField:
      return kTableHelp;
    case kPrinterField:
      return kPrinterHelp;
    default:
      return kFragmentHelp;
  }
}

constexpr std::string_view kPrinterNotReady = "Printer Does Not Report Ready.";
constexpr std::string_view kEmptyTable = "That Data Table Is Empty Or Not Found.";
constexpr std::string_view kUnreadable = "That Chart Could Not Be Read.";

std::string beyond_count(int count, std::string_view file_name, std::string_view) {
  return "There Are Only" + number_text(count) + " Charts in Table " + std::string(file_name);
}

// Space is never text: it opens help, as F4 does.
EditRules field_rules(int) { return {.space_is_text = false}; }

constexpr ProgramProfile kProfile{
    .screen = {6, 12, 19, 70, "Weights", 38, 24, 6, kFormKeys},
    .help = {9, 15, 16, 65, 2, 15, 2, 1, "HELP MODE", HelpWindowStyle::Sounds::oh, 25},
    .fields = kWeightFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup =
        {
            .table_field = kTableField,
            .empty_table_message = kEmptyTable,
            .beyond_count_message = beyond_count,
            .field_after_empty_table = kTableField,
            .redraw_current_after_check = true,
            // A chart found goes into the chart-number field from any field.
            .fragment_target = [](int) { return kNumberField; },
            .dialog_rules = {.space_is_text = false},
            .dialog_help_on_f4 = true,
            .dialog_space_help = true,
            .printer_field = kPrinterField,
            .printer_not_ready_message = kPrinterNotReady,
        },
};

// --- The flow ------------------------------------------------------------------

void start_values(ProgramState& program) {
  program.form.value(kTableField) = program.settings.config.DefaultTable;
  program.form.value(kPrinterField) = "N";
}

// The lines as one printer job, handed to the printer at once.
void print_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) LPRINT_LINE(line);
  LPRINT_FORM_FEED();
  end_print_job();
}

// F1: the checks in the order of the analysis programs (the printer, the
// table, the number against the count; 0 weighs the whole table), then the
// weights.
Next weigh(ProgramState& program, int, const std::string&) {
  const int number = chart_number(program.form.value(kNumberField));
  if (!printer_check_at_process(program)) return kGoOn;
  std::optional<DataTable> table = open_table_for_process(program, {number});
  if (!table) return kGoOn;
  std::vector<std::string> lines;
  if (number == 0) {
    lines = table_lines(table->file_name(), tally_table(*table, nullptr));
  } else {
    const std::optional<ChartRecord> chart = ReadChart(*table, number);
    if (!chart) {
      close_all_files();
      message_box(kUnreadable, program.buffer);
      return kGoOn;
    }
    lines = balance_lines(number, *chart);
  }
  close_all_files();
  if (program.form.value(kPrinterField) == "Y") print_lines(lines);
  return kGoOn;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, weigh},           {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

void run_weight() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
