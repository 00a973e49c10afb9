/*
 * Turns a stored chart into the texts of a view and puts that view on the screen or into printable
 * lines. chart_body_view takes the entries, their column heading and the cusp lines from the
 * record, while birth_line, place_line, kind_line and chart_number_lead make texts for a heading.
 * draw_chart_view and chart_view_lines both read the finished ChartView through heading_of and
 * entry_rows, so screen and print agree in wording and order. A longitude counts as present only
 * when it is above 0. On the screen, boxes must be drawn before the bars and texts that are
 * written over them.
 */
#include "chartview/chart_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "common/lookup.h"
#include "common/time_texts.h"
#include "housegrid/house_grid.h"
#include "lib/console.h"
#include "lib/picture.h"
#include "lib/sign.h"
#include "lib/window.h"

namespace quor {

namespace {

constexpr int kHeadingRow = 2, kHeadingColumn = 4;
constexpr std::string_view kNumberLead = "Chart ", kNumberEnd = ": ";
// A width for right alignment, not a limit: a longer number is kept whole and pushes the rest of
// the line right.
constexpr std::size_t kNumberWidth = 5;
constexpr std::string_view kDatePicture = "Date: ##/##/####";
constexpr std::string_view kTimeLead = "   Time: ", kZoneLead = "   Zone: ";
// A stored time or zone no clock shows (a damaged record) as its number.
constexpr std::string_view kTimePicture = "##.##", kZonePicture = "###.##";
constexpr std::string_view kPlacePicture = "Long: ####.##   Lat: ###.##";
constexpr std::string_view kKindPicture = "Type: \\          \\ !   Houses: \\             \\";
constexpr std::string_view kHeadingGap = "   ";

// The entries' box: interior columns 4-77 on the rows of its layout; its
// bar of column headings on the blank border above, the entries from
// column 6.
constexpr int kListLeft = 4, kListRight = 77;
constexpr int kEntryColumn = 6;

// The cusps' box: interior rows 20-21, its bar on row 19.
constexpr int kCuspTop = 20, kCuspBottom = 21;
constexpr int kCuspColumn = 6;
constexpr std::string_view kCuspTitle = "House Cusps";
// A cusp takes 10 characters, so six of them with five gaps of 2 fill 70 columns, 6 to 75, inside
// the box that ends at column 77.
constexpr std::string_view kCuspPicture = "##: \\    \\";
constexpr std::string_view kCuspGap = "  ";
constexpr std::string_view kNoCusps = "No House Cusps In This Chart.";
// A chart calculated with the cusps switched off holds the Ascendant alone.
constexpr std::string_view kCuspsNotCalculated = "House Cusps Were Not Calculated For This Chart.";
constexpr std::string_view kAscendantLead = "Ascendant: ";

// An entry: the abbreviation, the longitude, its sign notation, "R" and
// the house.
constexpr std::string_view kEntryPicture = "\\ \\ ###.## \\    \\ !";
// Must stay as wide as kHouseHeading, because placement_text cuts each entry to the width of the
// heading.
constexpr std::string_view kHousePicture = " ##";
// 19 characters, the same as kEntryPicture (3 + 1 + 6 + 1 + 6 + 1 + 1); a change to one needs the
// same change to the other.
constexpr std::string_view kColumnHeading = "Pla   Long Sign   R";
constexpr std::string_view kHouseHeading = " Hs";

// Indexes into ChartRecord::Placement, which is read from 1 here: cusps 1 to 6 lie at 25 to 30,
// directly before these two points.
constexpr int kFirstCusp = 25, kVertex = 31, kMidheaven = 32;

// Cusps 1 to 6 as the chart stores them; 0 (or anything not above it)
// means absent.
std::span<const float> stored_cusps(const ChartRecord& chart) {
  return std::span<const float>(chart.Placement).subspan(kFirstCusp, 6);
}
// A NaN compares false and so counts as absent too.
bool is_stored(float longitude) { return longitude > 0; }

// The local time in decimal hours as the clock showed it: 9:15:45.
std::string time_text(float hours) {
  return stored_time_text(hours).value_or(print_using(kTimePicture, {hours}));
}

// The zone in hours West as words: "5h30m East".
std::string zone_text(float hours_west) {
  return stored_zone_text(hours_west).value_or(print_using(kZonePicture, {hours_west}));
}

// A printed line keeps the columns of the screen: each text but the last
// as wide as a column.
std::string columns_line(const std::vector<std::string>& texts, int spacing) {
  // The last text gets no padding, and blanks left at the end by a short text are dropped.
  std::string line;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    line +=
        i + 1 < texts.size() ? pad_right(texts[i], static_cast<std::size_t>(spacing)) : texts[i];
  }
  return remove_trailing_blanks(line);
}

// Where the columns start: from column 6, or further left for entries so
// wide that the last would pass the box.
std::vector<int> entry_columns(const ChartView& view) {
  const EntryLayout& layout = view.layout;
  const int width = static_cast<int>(view.column_heading.size());
  // The last column should end at column 77. Three columns 26 apart with a heading of 22 give 78 -
  // 52 - 22 = 4, so they start at 4, 30 and 56 and the last ends at 77. The outer max keeps the
  // first column inside the box even when the entries are wider still. The layout needs at least
  // one column, since draw_chart_view reads columns[0].
  const int first = std::max(
      kListLeft,
      std::min(kEntryColumn, kListRight + 1 - (layout.columns - 1) * layout.spacing - width));
  std::vector<int> columns;
  for (int column = 0; column < layout.columns; ++column)
    columns.push_back(first + column * layout.spacing);
  return columns;
}

// The frame over the whole screen and the heading (rows 2 to 4 from column
// 4).
void draw_view_heading(const ChartView& view) {
  show_cursor(false);
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");

  // The lead, label and tail are printed one after another because the label has a colour of its
  // own; each starts where the one before ended.
  FASTPRT(view.lead, kHeadingRow, kHeadingColumn, attribute_of(15, 1));
  const int label_column = kHeadingColumn + static_cast<int>(view.lead.size());
  FASTPRT(view.label, kHeadingRow, label_column, attribute_of(14, 1));
  FASTPRT(view.tail, kHeadingRow, label_column + static_cast<int>(view.label.size()),
          attribute_of(15, 1));
  // Only the second and third lines are used here, as the first is already on the screen in its
  // three parts.
  const std::array<std::string, 3> heading = heading_of(view);
  FASTPRT(heading[1], kHeadingRow + 1, kHeadingColumn, attribute_of(15, 1));
  FASTPRT(heading[2], kHeadingRow + 2, kHeadingColumn, attribute_of(15, 1));
}

}  // namespace

// The gap is added only once the line holds something, so empty texts at the front leave no gap,
// but an empty text further on still does.
std::string joined_texts(const std::vector<std::string>& texts, std::string_view gap) {
  std::string line;
  for (const std::string& text : texts) {
    if (!line.empty()) line += gap;
    line += text;
  }
  return remove_trailing_blanks(line);
}

void draw_box_bar(int top, int left, int right, std::string_view text, int text_column) {
  // The bar covers both side borders: for a box of columns 4 to 77 it runs from 3 to 78, 76
  // characters.
  const int bar_column = left - 1;
  std::string bar(static_cast<std::size_t>(right - left + 3), ' ');
  const auto at = static_cast<std::size_t>(text_column - bar_column);
  // Text that would pass the bar's right end is cut. A text_column left of the bar turns into a
  // huge unsigned value, which the min reduces to the bar's size, so nothing is shown rather than
  // replace being called out of range.
  const std::string_view shown = text.substr(0, bar.size() - std::min(at, bar.size()));
  bar.replace(std::min(at, bar.size()), shown.size(), shown);
  FASTPRT(bar, top - 1, bar_column, attribute_of(6, 0));
}

std::string chart_number_lead(int number) {
  std::string digits = std::to_string(number);
  // 42 becomes "Chart    42: ", with three blanks of padding before the digits.
  if (digits.size() < kNumberWidth) digits.insert(0, kNumberWidth - digits.size(), ' ');
  return std::string(kNumberLead) + digits + std::string(kNumberEnd);
}

std::string birth_line(const ChartRecord& chart) {
  return print_using(kDatePicture, {chart.Month, chart.Day, chart.Year}) + std::string(kTimeLead) +
         time_text(chart.Time) + std::string(kZoneLead) + zone_text(chart.Zone);
}

std::string place_line(const ChartRecord& chart) {
  return print_using(kPlacePicture, {chart.Longitude, chart.Latitude});
}

std::string kind_line(const ChartRecord& chart) {
  return remove_trailing_blanks(print_using(
      kKindPicture,
      {chart_type_word(chart.ChartType), chart.Aux2 != 0 ? "S" : "T", chart.HouseSystem}));
}

// One stored cusp is enough, so a chart holding just the Ascendant passes; has_all_house_cusps is
// the test for using houses.
bool has_house_cusps(const ChartRecord& chart) {
  return std::ranges::any_of(stored_cusps(chart), is_stored);
}

// Gives one or two lines, which is what the two rows of the cusps' box can hold. The order of the
// tests matters: a chart with the Ascendant alone passes the first and is caught by the second,
// before chart_cusps is asked for houses 1 to 12.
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
    for (int house = first; house < first + 6; ++house)
      texts.push_back(print_using(kCuspPicture, {house, sign_of(cusps[house])}));
    lines.push_back(joined_texts(texts, kCuspGap));
  }
  return lines;
}

bool has_column_entry(int placement) {
  return placement <= kBodyCount || placement == kVertex || placement == kMidheaven;
}

std::vector<ListedPlacement> listed_placements(const ChartRecord& chart) {
  const bool houses = has_all_house_cusps(chart);
  const HouseCusps cusps = chart_cusps(chart);
  std::vector<ListedPlacement> entries;
  for (int k = 1; k <= kPlacementCount; ++k) {
    const float longitude = chart.Placement[k];
    // Written as a negated comparison so that a NaN is skipped along with 0 and negative values.
    if (!has_column_entry(k) || !(longitude > 0)) continue;
    // RetroFlag counts from 0 while placements count from 1, hence k - 1. The size is checked
    // first, so a flag text that is too short reads as not retrograde.
    const bool retrograde = k <= kBodyCount &&
                            static_cast<std::size_t>(k) <= chart.RetroFlag.size() &&
                            chart.RetroFlag[static_cast<std::size_t>(k - 1)] == 'R';
    // House 0 means no house; placement_text then prints blanks. The cusps are searched only when
    // the chart has the full set.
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
    // Blanks as wide as the house keep entries without one aligned with the others.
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

// Fills only the column heading, the entries and the cusp lines; the heading texts, footer and
// layout keep their defaults until the caller sets them.
ChartView chart_body_view(const ChartRecord& chart) {
  const bool houses = has_all_house_cusps(chart);
  ChartView view{.column_heading = column_heading(houses), .cusps = cusp_lines(chart)};
  for (const ListedPlacement& entry : listed_placements(chart))
    view.entries.push_back(placement_text(entry, houses));
  return view;
}

std::vector<std::vector<std::string>> entry_rows(const std::vector<std::string>& entries,
                                                 int columns) {
  const auto count = static_cast<std::size_t>(std::max(columns, 1));
  // Entries run down the columns, not across. Seven entries in 3 columns need (7 + 2) / 3 = 3
  // rows, and the first row gets entries 0, 3 and 6. Rounding up keeps each row within the number
  // of columns, which draw_chart_view relies on when it indexes its column positions. With no
  // entries there are no rows, and the loop with its remainder by rows does not run.
  const std::size_t rows = (entries.size() + count - 1) / count;
  std::vector<std::vector<std::string>> texts(rows);
  for (std::size_t i = 0; i < entries.size(); ++i) texts[i % rows].push_back(entries[i]);
  return texts;
}

std::array<std::string, 3> heading_of(const ChartView& view) {
  const bool place_first = view.place_at == PlaceInHeading::before_kind;
  std::vector<std::string> third = {view.kind};
  third.insert(place_first ? third.begin() : third.end(), view.place);
  // Empty texts are removed before joining, because joined_texts would otherwise leave a gap for
  // an empty place after the kind.
  std::erase(third, std::string());
  return {remove_trailing_blanks(view.lead + view.label + view.tail),
          remove_trailing_blanks(view.birth), joined_texts(third, kHeadingGap)};
}

void draw_chart_view(const ChartView& view) {
  draw_view_heading(view);

  const EntryLayout& layout = view.layout;
  MAKEWIND(layout.top, kListLeft, layout.bottom, kListRight, 0, 15, 3, 0, 0, "");
  const std::vector<int> columns = entry_columns(view);
  // Position 0 of this string is the first entry column, so each heading goes in at its column
  // minus columns[0]. A heading that passes the end lengthens the string, and draw_box_bar cuts it
  // at the bar's edge.
  std::string headings(static_cast<std::size_t>(kListRight - columns[0] + 1), ' ');
  for (const int column : columns) {
    headings.replace(static_cast<std::size_t>(column - columns[0]), view.column_heading.size(),
                     view.column_heading);
  }
  draw_box_bar(layout.top, kListLeft, kListRight, remove_trailing_blanks(headings), columns[0]);
  int entry_row = layout.top;
  if (layout.rules) {
    const std::string rule(static_cast<std::size_t>(kListRight - kListLeft + 3), '_');
    FASTPRT(rule, layout.top, kListLeft - 1, attribute_of(14, 0));
    FASTPRT(rule, layout.top + 1, kListLeft - 1, attribute_of(14, 3));
    // The two rules take the top two rows of the box, so the entries begin below them and have two
    // rows fewer.
    entry_row += 2;
  }

  const std::vector<std::vector<std::string>> rows = entry_rows(view.entries, layout.columns);
  // Rows that do not fit the box are left off the screen; chart_view_lines prints them all.
  const auto rows_at_most = static_cast<std::size_t>(layout.bottom - entry_row + 1);
  for (std::size_t row = 0; row < rows.size() && row < rows_at_most; ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      FASTPRT(rows[row][column], entry_row + static_cast<int>(row), columns[column],
              attribute_of(0, 3));
    }
  }

  // Without a cusps' box the footer takes the row just below the entries' interior, and drawing
  // ends there.
  if (!layout.cusps) {
    FASTPRT(view.footer, layout.bottom + 1, kHeadingColumn, attribute_of(14, 1));
    return;
  }
  MAKEWIND(kCuspTop, kListLeft, kCuspBottom, kListRight, 0, 15, 3, 0, 0, "");
  draw_box_bar(kCuspTop, kListLeft, kListRight, kCuspTitle, kCuspColumn);
  // There is no check against kCuspBottom, so the view must bring no more than two cusp lines, as
  // cusp_lines does.
  for (std::size_t line = 0; line < view.cusps.size(); ++line) {
    FASTPRT(view.cusps[line], kCuspTop + static_cast<int>(line), kCuspColumn, attribute_of(0, 3));
  }
}

std::vector<std::string> chart_view_lines(const ChartView& view) {
  const std::array<std::string, 3> heading = heading_of(view);
  std::vector<std::string> lines(heading.begin(), heading.end());
  lines.emplace_back();
  const EntryLayout& layout = view.layout;
  // The heading is repeated for each column and padded by the same spacing as the rows below, so
  // the two line up. Print starts at the left edge, without the screen's offset from
  // entry_columns.
  lines.push_back(columns_line(
      std::vector<std::string>(static_cast<std::size_t>(layout.columns), view.column_heading),
      layout.spacing));
  for (const std::vector<std::string>& row : entry_rows(view.entries, layout.columns))
    lines.push_back(columns_line(row, layout.spacing));
  lines.emplace_back();
  if (!layout.cusps) {
    lines.push_back(view.footer);
    return lines;
  }
  lines.emplace_back(kCuspTitle);
  lines.insert(lines.end(), view.cusps.begin(), view.cusps.end());
  return lines;
}

}  // namespace quor
