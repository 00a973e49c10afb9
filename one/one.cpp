#include "one/one.h"

#include <span>
#include <string_view>

#include "angles/angle_search.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/picture.h"
#include "wheel/wheel.h"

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

// The display's keys: F2 starts the program over, F8 writes the wheel, F9
// prints, F10 shells; every other key is refused.
struct ChartShown {
  int number = 0;
  ChartRecord chart;
  std::string table;  // the table's name as typed
};
ResultNext write_wheel(ProgramState& program, ChartShown& shown);
ResultNext print_shown_chart(ProgramState& program, ChartShown& shown);
constexpr ResultKey<ChartShown> kDisplayKeys[] = {
    {keys::F2, {"F2 ", "- New Chart   "}, leave_result},
    {keys::F8, {"F8 ", "- Wheel   "}, write_wheel},
    {keys::F9, {"F9 ", "- Printer   "}, print_shown_chart},
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
};
constexpr ResultScreen<ChartShown> kDisplayScreen{
    .keys = kDisplayKeys, .bar = {.row = 24, .column = 9}, .unlisted = UnlistedKey::refuse};

// The wheel's files, named after the table and the chart: where they went,
// or the one that could not be written.
constexpr std::string_view kWheelWrittenLead = "The Wheel Is In ", kWheelWrittenAnd = " And ",
                           kWheelWrittenEnd = " In This Directory.";
constexpr std::string_view kWheelNotWrittenLead = "The Wheel Could Not Be Written In ";
// The aspects drawn: the major ones (conjunction to sextile, the first five
// of the orb table) among the planets, the node and the angles, as FIVE
// lists them by default, with the orbs of orbs.def.
constexpr int kMajorAspects = 5;
constexpr AspectPoints kWheelPoints = AspectPoints::planets;

// The chart as the display shows it.
ChartView chart_view(int number, const ChartRecord& chart) {
  ChartView view = chart_body_view(chart);
  view.lead = chart_number_lead(number);
  view.label = remove_trailing_blanks(chart.Name);
  view.birth = birth_line(chart);
  view.place = place_line(chart);
  view.kind = kind_line(chart);
  view.place_at = PlaceInHeading::before_kind;
  return view;
}

}  // namespace

std::array<std::string, 3> heading_lines(int number, const ChartRecord& chart) {
  return heading_of(chart_view(number, chart));
}

void draw_chart_display(int number, const ChartRecord& chart) {
  draw_chart_view(chart_view(number, chart));
  // The key bar's names are 14 on 1 on every display.
  draw_result_key_bar(kDisplayScreen, Settings{});
}

std::vector<std::string> report_lines(int number, const ChartRecord& chart) {
  return chart_view_lines(chart_view(number, chart));
}

namespace {

// --- The flow ------------------------------------------------------------------

void start_values(ProgramState& program) {
  // The form gets its own value here, so typing another table name leaves the configured default
  // as it was.
  program.form.value(kTableField) = program.settings.config.DefaultTable;
  program.form.value(kPrinterField) = "N";
}

std::vector<wheel::WheelAspect> major_aspects(const ChartRecord& chart) {
  std::vector<wheel::WheelAspect> lines;
  for (const AspectFound& found : find_aspects(chart, load_orbs(), kWheelPoints)) {
    if (found.aspect >= kMajorAspects) continue;
    lines.push_back({found.first, found.second, static_cast<wheel::AspectKind>(found.aspect)});
  }
  return lines;
}

ResultNext write_wheel(ProgramState& program, ChartShown& shown) {
  const wheel::WheelFiles files = wheel::write_wheel_files(
      shown.chart, major_aspects(shown.chart), wheel::wheel_file_stem(shown.table, shown.number));
  if (files.reason.empty()) {
    message_box(std::string(kWheelWrittenLead) + files.svg + std::string(kWheelWrittenAnd) +
                    files.pdf + std::string(kWheelWrittenEnd),
                program.buffer);
  } else {
    // The SVG is written first; a reason naming the PDF means the SVG went.
    const bool pdf = files.reason.find(files.pdf) != std::string::npos;
    message_box(std::string(kWheelNotWrittenLead) + (pdf ? files.pdf : files.svg) + ".",
                program.buffer);
  }
  return ResultNext::stay;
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
  const std::optional<ChartRecord> chart = read_chart_for_process(program, {number, kNumberField});
  if (!chart) return kGoOn;
  draw_chart_display(number, *chart);
  if (program.form.value(kPrinterField) == "Y") print_report(report_lines(number, *chart));
  ChartShown shown{number, *chart, program.form.value(kTableField)};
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
