#include "one/one.h"

#include <span>
#include <string_view>

#include "chartview/chart_view.h"
#include "common/data_table.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/window.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

constexpr FormField kOneFields[] = {
    {10, 20, "Chart Number: ", 5, "#####"},
    {13, 17, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
constexpr int kNumberField = kOneChartNumberField, kTableField = kOneChartTableField,
              kPrinterField = kOneChartPrinterField;

constexpr KeyBarItem kFormKeys[] = {
    {"F1 ", "- Display"}, {"   F2 ", "- Exit"},          {"   F3 ", "- Find"},
    {"   F4 ", "- Help"}, {"   F10 ", "- Shell To DOS"},
};

constexpr std::string_view kNumberHelp[] = {
    "Enter the number of  the chart you wish to see.",
    "The chart's number may be found by using Option",
    "2 of the  Listings Menu, or hit the  F3 key to",
    "have Quor-5.0 find the chart for you by name.",
    "The chart is shown  with its placements, their",
    "signs and houses, and the twelve house cusps.",
};
constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send the chart to your printer as",
    "well as to  the screen. The  default is 'No,'",
    "do not send to the printer. You may also print",
    "the chart from the display with the F9 key.",
};

constexpr std::span<const std::string_view> kHelpTexts[] = {kNumberHelp, kDataTableHelp,
                                                            kPrinterHelp};
std::span<const std::string_view> help_lines(int field) {
  if (field == kFragmentField) return kFragmentHelpOneField;
  return help_of_field(kHelpTexts, field);
}

constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Display A Chart",
               .title_column = 33,
               .key_row = 24,
               .key_column = 6,
               .keys = kFormKeys},
    .help = kHelpModeWindow,
    .fields = kOneFields,
    .strip = ConfigStrip::all,
    .field_rules = space_opens_help,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup = kOneChartLookup,
};

// --- The display ---------------------------------------------------------------

constexpr std::string_view kNumberPicture = "Chart #####: ";
constexpr std::string_view kBirthPicture =
    "Date: ##/##/####   Time: ##.##   Zone: ###.##   Long: ####.##   Lat: ###.##";
constexpr std::string_view kKindPicture = "Type: \\          \\ !   Houses: \\             \\";

// The display's keys: F2 starts the program over, F9 prints, F10 shells;
// every other key is refused.
struct ChartShown {
  int number = 0;
  ChartRecord chart;
};
ResultNext print_shown_chart(ProgramState& program, ChartShown& shown);
constexpr ResultKey<ChartShown> kDisplayKeys[] = {
    {keys::F2, {"F2 ", "- New Chart   "}, leave_result},
    {keys::F9, {"F9 ", "- Printer   "}, print_shown_chart},
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
};
constexpr ResultScreen<ChartShown> kDisplayScreen{
    .keys = kDisplayKeys, .bar = {.row = 24, .column = 16}, .unlisted = UnlistedKey::refuse};

}  // namespace

std::array<std::string, 3> heading_lines(int number, const ChartRecord& chart) {
  return {
      remove_trailing_blanks(print_using(kNumberPicture, {number}) + chart.Name),
      print_using(kBirthPicture, {chart.Month, chart.Day, chart.Year, chart.Time, chart.Zone,
                                  chart.Longitude, chart.Latitude}),
      remove_trailing_blanks(print_using(
          kKindPicture,
          {chart_type_word(chart.ChartType), chart.Aux2 != 0 ? "S" : "T", chart.HouseSystem})),
  };
}

void draw_chart_display(int number, const ChartRecord& chart) {
  draw_display_heading(heading_lines(number, chart), print_using(kNumberPicture, {number}).size());
  draw_chart_body(chart);

  // The key bar's names are 14 on 1 on every display.
  draw_result_key_bar(kDisplayScreen, Settings{});
}

std::vector<std::string> report_lines(int number, const ChartRecord& chart) {
  const std::array<std::string, 3> heading = heading_lines(number, chart);
  std::vector<std::string> lines(heading.begin(), heading.end());
  lines.emplace_back();
  for (std::string& line : chart_body_lines(chart)) lines.push_back(std::move(line));
  return lines;
}

namespace {

// --- The flow ------------------------------------------------------------------

void start_values(ProgramState& program) {
  program.form.value(kTableField) = program.settings.config.DefaultTable;
  program.form.value(kPrinterField) = "N";
}

ResultNext print_shown_chart(ProgramState& program, ChartShown& shown) {
  print_report_if_ready(report_lines(shown.number, shown.chart), kPrinterNotReady, program.buffer);
  return ResultNext::stay;
}

// F1: the checks in the order of the analysis programs (the chart number,
// the printer, the table, the number against the count), then the display.
Next display_chart(ProgramState& program, int, const std::string&) {
  const int number = chart_number(program.form.value(kNumberField));
  if (number < 1) {
    message_box(kNumberAboveZero, program.buffer);
    return kGoOn;
  }
  if (!printer_check_at_process(program)) return kGoOn;
  const std::optional<ChartRecord> chart = read_chart_for_process(program, number);
  if (!chart) return kGoOn;
  draw_chart_display(number, *chart);
  if (program.form.value(kPrinterField) == "Y") print_report(report_lines(number, *chart));
  ChartShown shown{number, *chart};
  run_result_keys(kDisplayScreen, program, shown);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, display_chart},   {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

void run_one() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
