#include "one/one.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "aspects/angle_search.h"
#include "common/data_table.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "housegrid/house_grid.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/sign.h"
#include "lib/window.h"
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

// An entry: the abbreviation, the longitude, its sign notation, "R" and
// the house.
constexpr std::string_view kEntryPicture = "\\ \\ ###.## \\    \\ !";
constexpr std::string_view kHousePicture = " ##";
constexpr std::string_view kColumnHeading = "Pla   Long Sign   R";
constexpr std::string_view kHouseHeading = " Hs";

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

}  // namespace

std::vector<ListedPlacement> listed_placements(const ChartRecord& chart) {
  const bool houses = has_all_house_cusps(chart);
  const HouseCusps cusps = chart_cusps(chart);
  std::vector<ListedPlacement> entries;
  for (int k = 1; k <= kPlacementCount; ++k) {
    const float longitude = chart.Placement[k];
    if (!has_column_entry(k) || !(longitude > 0)) continue;
    const bool retrograde = k <= kBodyCount &&
                            static_cast<std::size_t>(k) <= chart.RetroFlag.size() &&
                            chart.RetroFlag[static_cast<std::size_t>(k - 1)] == 'R';
    const int house = houses && is_placed_point(k) ? house_search(cusps, longitude) : 0;
    entries.push_back({k, longitude, retrograde, house});
  }
  return entries;
}

std::string placement_text(const ListedPlacement& entry, bool houses) {
  std::string text = print_using(
      kEntryPicture, {kPlacementNames[static_cast<std::size_t>(entry.placement)], entry.longitude,
                      sign_of(entry.longitude), entry.retrograde ? "R" : " "});
  if (houses) {
    text += entry.house > 0 ? print_using(kHousePicture, {entry.house})
                            : std::string(kHousePicture.size(), ' ');
  }
  // A value too wide for its picture (no longitude, a damaged record) is
  // cut so that the columns stay where they are.
  return fit_text(text, column_heading(houses).size());
}

std::string column_heading(bool houses) {
  return std::string(kColumnHeading) + (houses ? std::string(kHouseHeading) : "");
}

namespace {

// The chart as the display shows it.
ChartView chart_view(int number, const ChartRecord& chart) {
  const bool houses = has_all_house_cusps(chart);
  ChartView view{.lead = chart_number_lead(number),
                 .label = remove_trailing_blanks(chart.Name),
                 .birth = birth_line(chart),
                 .place = place_line(chart),
                 .kind = kind_line(chart),
                 .place_at = PlaceInHeading::before_kind,
                 .column_heading = column_heading(houses),
                 .cusps = cusp_lines(chart)};
  for (const ListedPlacement& entry : listed_placements(chart))
    view.entries.push_back(placement_text(entry, houses));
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
  program.form.value(kTableField) = program.settings.config.DefaultTable;
  program.form.value(kPrinterField) = "N";
}

// The report as one printer job, handed to the printer at once.
void print_chart(int number, const ChartRecord& chart) {
  for (const std::string& line : report_lines(number, chart)) LPRINT_LINE(line);
  LPRINT_FORM_FEED();
  end_print_job();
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
  if (printer_ready(kPrinterNotReady, program.buffer)) {
    print_chart(shown.number, shown.chart);
    show_printer_notice(program.buffer);
  }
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
  std::optional<DataTable> table = open_table_for_process(program, {{number, kNumberField}});
  if (!table) return kGoOn;
  const std::optional<ChartRecord> chart = ReadChart(*table, number);
  CloseTable(*table);
  if (!chart) {
    message_box(kChartUnreadable, program.buffer);
    return kGoOn;
  }
  draw_chart_display(number, *chart);
  if (program.form.value(kPrinterField) == "Y") print_chart(number, *chart);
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
