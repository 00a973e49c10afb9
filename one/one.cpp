#include "one/one.h"

#include <algorithm>
#include <cmath>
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
#include "common/time_texts.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/sign.h"
#include "lib/window.h"
#include "housegrid/house_grid.h"
#include "wheel/wheel.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

constexpr FormField kOneFields[] = {
    {10, 20, "Chart Number: ", 5, "#####"},
    {13, 17, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
constexpr int kNumberField = 1, kTableField = 2, kPrinterField = 3;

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
// The number found always goes into the first field.
constexpr std::string_view kFragmentHelpFirstField[] = {"the number in the first field."};
constexpr auto kNumberFragmentHelp = joined_lines(kFragmentHelpOpening, kFragmentHelpFirstField);

std::span<const std::string_view> help_lines(int field) {
  switch (field) {
    case kNumberField:
      return kNumberHelp;
    case kTableField:
      return kDataTableHelp;
    case kPrinterField:
      return kPrinterHelp;
    default:
      return kNumberFragmentHelp;
  }
}

constexpr std::string_view kNumberBelowOne = "The Record Number Must Be Greater Than 0.";
constexpr std::string_view kUnreadable = "That Chart Could Not Be Read.";

std::string beyond_count(int count, std::string_view file_name, std::string_view) {
  return only_charts_in_table(count, file_name);
}

// Space is never text: it opens help, as F4 does.
EditRules field_rules(int) { return {.space_is_text = false}; }

// Help opens in the label-fragment dialog as on the form.
constexpr KeyAction kDialogKeys[] = {{keys::F4, show_field_help}, {keys::Space, show_field_help}};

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
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup =
        {
            .table_field = kTableField,
            .empty_table_message = kEmptyOrNotFound,
            .after_empty_table = {.field = kTableField},
            .beyond_count_message = beyond_count,
            .after_beyond_count = {.field = kFieldOfTheChart},
            // A chart found goes into the chart-number field from any field.
            .fragment_target = [](int) { return kNumberField; },
            .dialog_rules = {.space_is_text = false},
            .dialog_keys = kDialogKeys,
            .printer = {.field = kPrinterField, .not_ready_message = kPrinterNotReady},
        },
};

// --- The display ---------------------------------------------------------------

constexpr int kHeadingRow = 2, kHeadingColumn = 4;
constexpr std::string_view kNumberLead = "Chart ", kNumberEnd = ": ";
constexpr int kNumberWidth = 5;
constexpr std::string_view kDatePicture = "Date: ##/##/####";
constexpr std::string_view kTimeLead = "   Time: ", kZoneLead = "   Zone: ";
// A stored time or zone no clock shows (a damaged record) as its number.
constexpr std::string_view kTimePicture = "##.##", kZonePicture = "###.##";
constexpr std::string_view kPlaceAndKindPicture =
    "Long: ####.##   Lat: ###.##   Type: \\          \\ !   Houses: \\             \\";

// The placements' box: interior rows 7-17, columns 4-77; its bar of column
// headings on the blank border above, the rules on its first two rows, the
// entries from row 9 in three columns.
constexpr int kListTop = 7, kListLeft = 4, kListBottom = 17, kListRight = 77;
constexpr int kEntryRow = 9;
constexpr int kEntrySpacing = 25;
constexpr int kEntryColumns[3] = {6, 6 + kEntrySpacing, 6 + 2 * kEntrySpacing};
constexpr int kRowsAtMost = kListBottom - kEntryRow + 1;
constexpr std::string_view kEntryPicture = "\\ \\ ###.## \\    \\ !";
constexpr std::string_view kHousePicture = " ##";
constexpr std::string_view kColumnHeading = "Pla   Long Sign   R";
constexpr std::string_view kHouseHeading = " Hs";

// The cusps' box: interior rows 20-21, its bar on row 19.
constexpr int kCuspTop = 20, kCuspBottom = 21;
constexpr int kCuspColumn = 6;
constexpr std::string_view kCuspTitle = "House Cusps";
constexpr std::string_view kCuspPicture = "##: \\    \\";
constexpr std::string_view kCuspGap = "  ";
constexpr std::string_view kNoCusps = "No House Cusps In This Chart.";
// A chart calculated with the cusps switched off holds the Ascendant alone.
constexpr std::string_view kCuspsNotCalculated = "House Cusps Were Not Calculated For This Chart.";
constexpr std::string_view kAscendantLead = "Ascendant: ";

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

constexpr int kFirstCusp = 25, kVertex = 31, kMidheaven = 32;

// Cusps 1 to 6 as the chart stores them; 0 (or anything not above it)
// means absent.
std::span<const float> stored_cusps(const ChartRecord& chart) {
  return std::span<const float>(chart.Placement).subspan(kFirstCusp, 6);
}
bool is_stored(float longitude) { return longitude > 0; }

bool listed(int placement) {
  return placement <= kBodyCount || placement == kVertex || placement == kMidheaven;
}

// "Chart     2: ", a number of more than five digits in full.
std::string number_heading(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < kNumberWidth) digits.insert(0, kNumberWidth - digits.size(), ' ');
  return std::string(kNumberLead) + digits + std::string(kNumberEnd);
}

// The local time in decimal hours as the clock showed it: 9:15:45.
std::string time_text(float hours) {
  if (!(hours >= 0 && hours <= 24)) return print_using(kTimePicture, {hours});
  const std::string text = clock_text(static_cast<int>(std::lround(hours * 3600.0)));
  return text[0] == '0' ? text.substr(1) : text;
}

// The zone in hours West as words: "5h30m East".
std::string zone_text(float hours_west) {
  if (!(std::fabs(hours_west) <= 24)) return print_using(kZonePicture, {hours_west});
  return zone_words(hours_west);
}

// A printed line keeps the columns of the screen.
std::string column_gap(bool houses) {
  const std::size_t width = kColumnHeading.size() + (houses ? kHouseHeading.size() : 0);
  return std::string(static_cast<std::size_t>(kEntrySpacing) - width, ' ');
}

std::string joined(const std::vector<std::string>& texts, std::string_view gap) {
  std::string line;
  for (const std::string& text : texts) {
    if (!line.empty()) line += gap;
    line += text;
  }
  return remove_trailing_blanks(line);
}

// A bar in 6 on 0 on the blank border above a box interior, spanning the
// box with its border.
void draw_bar(int top, std::string_view text_at_columns, int text_column) {
  const int bar_column = kListLeft - 1;
  std::string bar(static_cast<std::size_t>(kListRight - kListLeft + 3), ' ');
  bar.replace(static_cast<std::size_t>(text_column - bar_column), text_at_columns.size(),
              text_at_columns);
  FASTPRT(bar, top - 1, bar_column, attribute_of(6, 0));
}

}  // namespace

std::vector<ListedPlacement> listed_placements(const ChartRecord& chart) {
  const bool houses = has_all_house_cusps(chart);
  const HouseCusps cusps = chart_cusps(chart);
  std::vector<ListedPlacement> entries;
  for (int k = 1; k <= kPlacementCount; ++k) {
    const float longitude = chart.Placement[k];
    if (!listed(k) || !(longitude > 0)) continue;
    const bool retrograde = k <= kBodyCount &&
                            static_cast<std::size_t>(k) <= chart.RetroFlag.size() &&
                            chart.RetroFlag[static_cast<std::size_t>(k - 1)] == 'R';
    const int house = houses && is_placed_point(k) ? house_search(cusps, longitude) : 0;
    entries.push_back({k, longitude, retrograde, house});
  }
  return entries;
}

bool has_all_house_cusps(const ChartRecord& chart) {
  return std::ranges::all_of(stored_cusps(chart), is_stored);
}

bool has_house_cusps(const ChartRecord& chart) {
  return std::ranges::any_of(stored_cusps(chart), is_stored);
}

std::array<std::string, 3> heading_lines(int number, const ChartRecord& chart) {
  return {
      remove_trailing_blanks(number_heading(number) + chart.Name),
      print_using(kDatePicture, {chart.Month, chart.Day, chart.Year}) + std::string(kTimeLead) +
          time_text(chart.Time) + std::string(kZoneLead) + zone_text(chart.Zone),
      remove_trailing_blanks(print_using(
          kPlaceAndKindPicture, {chart.Longitude, chart.Latitude, chart_type_word(chart.ChartType),
                                 chart.Aux2 != 0 ? "S" : "T", chart.HouseSystem})),
  };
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

std::vector<std::vector<std::string>> placement_rows(const ChartRecord& chart) {
  const bool houses = has_all_house_cusps(chart);
  const std::vector<ListedPlacement> entries = listed_placements(chart);
  // As few rows as three columns allow, the columns filled in turn.
  const std::size_t rows = (entries.size() + 2) / 3;
  std::vector<std::vector<std::string>> texts(rows);
  for (std::size_t i = 0; i < entries.size(); ++i)
    texts[i % rows].push_back(placement_text(entries[i], houses));
  return texts;
}

std::vector<std::string> cusp_lines(const ChartRecord& chart) {
  if (!has_house_cusps(chart)) return {std::string(kNoCusps)};
  if (!has_all_house_cusps(chart)) {
    std::vector<std::string> lines = {std::string(kCuspsNotCalculated)};
    const float ascendant = chart.Placement[kFirstCusp];
    if (is_stored(ascendant)) lines.push_back(std::string(kAscendantLead) + sign_of(ascendant));
    return lines;
  }
  const HouseCusps cusps = chart_cusps(chart);
  std::vector<std::string> lines;
  for (int first : {1, 7}) {
    std::vector<std::string> texts;
    for (int house = first; house < first + 6; ++house) {
      texts.push_back(print_using(kCuspPicture, {house, sign_of(cusps[house])}));
    }
    lines.push_back(joined(texts, kCuspGap));
  }
  return lines;
}

void draw_chart_display(int number, const ChartRecord& chart) {
  show_cursor(false);
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");

  const std::array<std::string, 3> heading = heading_lines(number, chart);
  const std::string number_text = number_heading(number);
  FASTPRT(number_text, kHeadingRow, kHeadingColumn, attribute_of(15, 1));
  FASTPRT(remove_trailing_blanks(chart.Name), kHeadingRow,
          kHeadingColumn + static_cast<int>(number_text.size()), attribute_of(14, 1));
  FASTPRT(heading[1], kHeadingRow + 1, kHeadingColumn, attribute_of(15, 1));
  FASTPRT(heading[2], kHeadingRow + 2, kHeadingColumn, attribute_of(15, 1));

  const bool houses = has_all_house_cusps(chart);
  MAKEWIND(kListTop, kListLeft, kListBottom, kListRight, 0, 15, 3, 0, 0, "");
  std::string headings(static_cast<std::size_t>(kListRight - kEntryColumns[0] + 1), ' ');
  for (const int column : kEntryColumns) {
    const std::string heading_text = column_heading(houses);
    headings.replace(static_cast<std::size_t>(column - kEntryColumns[0]), heading_text.size(),
                     heading_text);
  }
  draw_bar(kListTop, remove_trailing_blanks(headings), kEntryColumns[0]);
  const std::string rule(static_cast<std::size_t>(kListRight - kListLeft + 3), '_');
  FASTPRT(rule, kListTop, kListLeft - 1, attribute_of(14, 0));
  FASTPRT(rule, kListTop + 1, kListLeft - 1, attribute_of(14, 3));

  const std::vector<std::vector<std::string>> rows = placement_rows(chart);
  for (std::size_t row = 0; row < rows.size() && row < kRowsAtMost; ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      FASTPRT(rows[row][column], kEntryRow + static_cast<int>(row), kEntryColumns[column],
              attribute_of(0, 3));
    }
  }

  MAKEWIND(kCuspTop, kListLeft, kCuspBottom, kListRight, 0, 15, 3, 0, 0, "");
  draw_bar(kCuspTop, kCuspTitle, kCuspColumn);
  const std::vector<std::string> cusps = cusp_lines(chart);
  for (std::size_t line = 0; line < cusps.size(); ++line) {
    FASTPRT(cusps[line], kCuspTop + static_cast<int>(line), kCuspColumn, attribute_of(0, 3));
  }

  // The key bar's names are 14 on 1 on every display.
  draw_result_key_bar(kDisplayScreen, Settings{});
}

std::vector<std::string> report_lines(int number, const ChartRecord& chart) {
  const std::array<std::string, 3> heading = heading_lines(number, chart);
  std::vector<std::string> lines(heading.begin(), heading.end());
  lines.emplace_back();
  const bool houses = has_all_house_cusps(chart);
  const std::string one_heading = column_heading(houses);
  lines.push_back(joined({one_heading, one_heading, one_heading}, column_gap(houses)));
  for (const std::vector<std::string>& row : placement_rows(chart))
    lines.push_back(joined(row, column_gap(houses)));
  lines.emplace_back();
  lines.emplace_back(kCuspTitle);
  for (const std::string& line : cusp_lines(chart)) lines.push_back(line);
  return lines;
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
    message_box(kNumberBelowOne, program.buffer);
    return kGoOn;
  }
  if (!printer_check_at_process(program)) return kGoOn;
  std::optional<DataTable> table = open_table_for_process(program, {{number, kNumberField}});
  if (!table) return kGoOn;
  const std::optional<ChartRecord> chart = ReadChart(*table, number);
  CloseTable(*table);
  if (!chart) {
    message_box(kUnreadable, program.buffer);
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
