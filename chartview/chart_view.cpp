#include "chartview/chart_view.h"

#include <algorithm>
#include <span>

#include "common/lookup.h"
#include "housegrid/house_grid.h"
#include "lib/console.h"
#include "lib/picture.h"
#include "lib/sign.h"
#include "lib/window.h"

namespace quor {

namespace {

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

constexpr int kFirstCusp = 25, kVertex = 31, kMidheaven = 32;
constexpr int kHeadingRow = 2, kHeadingColumn = 4;

// Cusps 1 to 6 as the chart stores them; 0 (or anything not above it)
// means absent.
std::span<const float> stored_cusps(const ChartRecord& chart) {
  return std::span<const float>(chart.Placement).subspan(kFirstCusp, 6);
}
bool is_stored(float longitude) { return longitude > 0; }

bool listed(int placement) {
  return placement <= kBodyCount || placement == kVertex || placement == kMidheaven;
}

// A printed line keeps the columns of the screen.
std::string column_gap(bool houses) {
  const std::size_t width = kColumnHeading.size() + (houses ? kHouseHeading.size() : 0);
  return std::string(static_cast<std::size_t>(kEntrySpacing) - width, ' ');
}

}  // namespace

std::string joined_texts(const std::vector<std::string>& texts, std::string_view gap) {
  std::string line;
  for (const std::string& text : texts) {
    if (!line.empty()) line += gap;
    line += text;
  }
  return remove_trailing_blanks(line);
}

void draw_box_bar(int top, int left, int right, std::string_view text, int text_column) {
  const int bar_column = left - 1;
  std::string bar(static_cast<std::size_t>(right - left + 3), ' ');
  const auto at = static_cast<std::size_t>(text_column - bar_column);
  bar.replace(at, std::min(text.size(), bar.size() - at), text.substr(0, bar.size() - at));
  FASTPRT(bar, top - 1, bar_column, attribute_of(6, 0));
}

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

bool has_house_cusps(const ChartRecord& chart) {
  return std::ranges::any_of(stored_cusps(chart), is_stored);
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
  const HouseCusps cusps = chart_cusps(chart);
  std::vector<std::string> lines;
  for (int first : {1, 7}) {
    std::vector<std::string> texts;
    for (int house = first; house < first + 6; ++house) {
      // A cusp the chart does not hold (nor its opposite) is left blank.
      const int stored = kFirstCusp + (house - 1) % 6;
      const bool present = chart.Placement[static_cast<std::size_t>(stored)] > 0;
      texts.push_back(print_using(kCuspPicture, {house, present ? sign_of(cusps[house]) : ""}));
    }
    lines.push_back(joined_texts(texts, kCuspGap));
  }
  return lines;
}

void draw_display_heading(std::span<const std::string> lines, std::size_t label_at) {
  show_cursor(false);
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const int row = kHeadingRow + static_cast<int>(line);
    const std::string_view text = lines[line];
    const std::size_t plain = line == 0 ? std::min(label_at, text.size()) : text.size();
    FASTPRT(text.substr(0, plain), row, kHeadingColumn, attribute_of(15, 1));
    FASTPRT(text.substr(plain), row, kHeadingColumn + static_cast<int>(plain), attribute_of(14, 1));
  }
}

void draw_chart_body(const ChartRecord& chart) {
  const bool houses = has_all_house_cusps(chart);
  MAKEWIND(kListTop, kListLeft, kListBottom, kListRight, 0, 15, 3, 0, 0, "");
  std::string headings(static_cast<std::size_t>(kListRight - kEntryColumns[0] + 1), ' ');
  for (const int column : kEntryColumns) {
    const std::string heading_text = column_heading(houses);
    headings.replace(static_cast<std::size_t>(column - kEntryColumns[0]), heading_text.size(),
                     heading_text);
  }
  draw_box_bar(kListTop, kListLeft, kListRight, remove_trailing_blanks(headings), kEntryColumns[0]);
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
  draw_box_bar(kCuspTop, kListLeft, kListRight, kCuspTitle, kCuspColumn);
  const std::vector<std::string> cusps = cusp_lines(chart);
  for (std::size_t line = 0; line < cusps.size(); ++line) {
    FASTPRT(cusps[line], kCuspTop + static_cast<int>(line), kCuspColumn, attribute_of(0, 3));
  }
}

std::vector<std::string> chart_body_lines(const ChartRecord& chart) {
  std::vector<std::string> lines;
  const bool houses = has_all_house_cusps(chart);
  const std::string one_heading = column_heading(houses);
  lines.push_back(joined_texts({one_heading, one_heading, one_heading}, column_gap(houses)));
  for (const std::vector<std::string>& row : placement_rows(chart))
    lines.push_back(joined_texts(row, column_gap(houses)));
  lines.emplace_back();
  lines.emplace_back(kCuspTitle);
  for (const std::string& line : cusp_lines(chart)) lines.push_back(line);
  return lines;
}

}  // namespace quor
