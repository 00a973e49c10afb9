#include "midsum/midpoints.h"

#include <algorithm>
#include <cmath>

#include "lib/picture.h"
#include "lib/sign.h"

namespace quor {

namespace {

// The planets (Sun to Pluto), the Moon and the node, then the Ascendant and
// the Midheaven; or every placement but the cusps of houses 2 to 6.
constexpr int kLastPlanetOrNode = 11, kAscendant = 25, kSixthCusp = 30, kMidheaven = 32;

bool in_set(int placement, PointSet set) {
  if (set == PointSet::planets) {
    return placement <= kLastPlanetOrNode || placement == kAscendant || placement == kMidheaven;
  }
  return placement <= kAscendant || placement > kSixthCusp;
}

constexpr char kDegreeSign = '\xF8';
constexpr std::string_view kNamePicture = "\\     \\";
constexpr std::string_view kTreeIndent = "  ";
constexpr std::string_view kReportRule =
    "------------------------------------------------------------------------------";
constexpr std::string_view kFromTable = "From Data Table: ";

// Whole minutes as degrees (in the picture given), the degree sign and two
// digits of minutes.
std::string degree_text(long long minutes, std::string_view degree_picture) {
  const long long rest = minutes % 60;
  return print_using(degree_picture, {minutes / 60}) + kDegreeSign + (rest < 10 ? "0" : "") +
         std::to_string(rest) + "'";
}

DialEntry point_entry(const ChartRecord& chart, int k, int dial) {
  const double longitude = reduce360(static_cast<double>(chart.Placement[k]));
  return {k, 0, longitude, dial_position(longitude, dial)};
}

DialEntry midpoint_entry(const ChartRecord& chart, int a, int b, int dial) {
  const double longitude = shorter_arc_midpoint(chart.Placement[a], chart.Placement[b]);
  return {a, b, longitude, dial_position(longitude, dial)};
}

std::vector<DialEntry> midpoints_of(const ChartRecord& chart, const std::vector<int>& points,
                                    int dial) {
  std::vector<DialEntry> midpoints;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j)
      midpoints.push_back(midpoint_entry(chart, points[i], points[j], dial));
  }
  return midpoints;
}

// The row texts of a page whose slots (column by column) hold texts.
Page page_rows(const std::vector<std::string>& slots) {
  Page rows(static_cast<std::size_t>(std::min<std::size_t>(slots.size(), kPageRows)));
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    std::string& row = rows[slot % kPageRows];
    const std::size_t at = slot / kPageRows * kColumnWidth;
    if (slots[slot].empty()) continue;
    if (row.size() < at) row.resize(at, ' ');
    row += slots[slot];
  }
  return rows;
}

// Slots one after another into pages of kPageRows x kPageColumns.
std::vector<Page> paged(const std::vector<std::string>& slots) {
  constexpr std::size_t kPerPage = kPageRows * kPageColumns;
  std::vector<Page> pages;
  for (std::size_t first = 0; first < slots.size(); first += kPerPage) {
    const auto begin = slots.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end =
        slots.begin() + static_cast<std::ptrdiff_t>(std::min(slots.size(), first + kPerPage));
    pages.push_back(page_rows({begin, end}));
  }
  return pages;
}

std::string label_in_quotes(std::string_view label) {
  std::string text(label);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return "\"" + text + "\"";
}

void add_line(std::string& report, std::string_view line) {
  report += line;
  report += "\r\n";
}

void add_pages(std::string& report, const std::vector<Page>& pages) {
  for (const Page& page : pages) {
    for (const std::string& row : page) add_line(report, row);
    add_line(report, "");
  }
}

}  // namespace

bool is_dial(int degrees) { return std::ranges::find(kDials, degrees) != std::end(kDials); }

std::vector<int> chosen_points(const ChartRecord& chart, PointSet set) {
  std::vector<int> points;
  for (int k = 1; k <= kPlacementCount; ++k) {
    if (in_set(k, set) && chart.Placement[k] > 0) points.push_back(k);
  }
  return points;
}

double dial_position(double longitude, int dial) {
  double rest = std::fmod(longitude, static_cast<double>(dial));
  if (rest < 0) rest += dial;
  return rest >= dial ? 0.0 : rest;
}

double dial_distance(double a, double b, int dial) {
  const double apart = dial_position(a - b, dial);
  return std::min(apart, dial - apart);
}

std::vector<DialEntry> midpoint_sort(const ChartRecord& chart, PointSet set, int dial) {
  const std::vector<int> points = chosen_points(chart, set);
  std::vector<DialEntry> entries;
  for (const int k : points) entries.push_back(point_entry(chart, k, dial));
  const std::vector<DialEntry> midpoints = midpoints_of(chart, points, dial);
  entries.insert(entries.end(), midpoints.begin(), midpoints.end());
  std::ranges::stable_sort(entries, {}, &DialEntry::dial);
  return entries;
}

bool within_orb(double distance, double orb) { return distance <= orb + kOrbAllowance; }

std::vector<MidpointTree> midpoint_trees(const ChartRecord& chart, PointSet set, int dial,
                                         double orb) {
  const std::vector<int> points = chosen_points(chart, set);
  const std::vector<DialEntry> midpoints = midpoints_of(chart, points, dial);
  std::vector<MidpointTree> trees;
  for (const int k : points) {
    MidpointTree tree{point_entry(chart, k, dial), {}};
    for (const DialEntry& midpoint : midpoints) {
      if (midpoint.first == k || midpoint.second == k) continue;
      const double distance = dial_distance(tree.point.dial, midpoint.dial, dial);
      if (within_orb(distance, orb)) tree.branches.push_back({midpoint, distance});
    }
    std::ranges::stable_sort(tree.branches, {}, &TreeBranch::orb);
    trees.push_back(std::move(tree));
  }
  return trees;
}

std::string entry_name(const DialEntry& entry) {
  std::string name(kPlacementNames[static_cast<std::size_t>(entry.first)]);
  if (entry.second != 0) {
    name += '/';
    name += kPlacementNames[static_cast<std::size_t>(entry.second)];
  }
  return name;
}

std::string degrees_minutes(double degrees, int dial) {
  long long minutes = std::llround(degrees * 60);
  if (minutes >= 60LL * dial) minutes -= 60LL * dial;
  return degree_text(minutes, "###");
}

std::string sort_entry_text(const DialEntry& entry, int dial) {
  return print_using(kNamePicture, {entry_name(entry)}) + " " + degrees_minutes(entry.dial, dial) +
         " " + sign_of(entry.longitude);
}

std::vector<std::string> tree_lines(const MidpointTree& tree, int dial) {
  std::vector<std::string> lines{sort_entry_text(tree.point, dial)};
  for (const TreeBranch& branch : tree.branches) {
    // The orb never reaches 10 degrees: one digit before the sign.
    lines.push_back(std::string(kTreeIndent) +
                    print_using(kNamePicture, {entry_name(branch.midpoint)}) + " " +
                    degrees_minutes(branch.midpoint.dial, dial) + " " +
                    degree_text(std::llround(branch.orb * 60), "#"));
  }
  if (tree.branches.empty()) lines.emplace_back(kNoMidpoints);
  return lines;
}

std::vector<Page> sort_pages(const std::vector<DialEntry>& sorted, int dial) {
  std::vector<std::string> slots;
  for (const DialEntry& entry : sorted) slots.push_back(sort_entry_text(entry, dial));
  return paged(slots);
}

std::vector<Page> column_pages(const std::vector<std::string>& texts) { return paged(texts); }

std::vector<Page> tree_pages(const std::vector<MidpointTree>& trees, int dial) {
  std::vector<std::string> slots;
  for (const MidpointTree& tree : trees) {
    const std::vector<std::string> lines = tree_lines(tree, dial);
    const std::size_t left = kPageRows - slots.size() % kPageRows;
    // An empty slot at the foot of the column keeps the tree together.
    if (left < kPageRows && lines.size() > left && lines.size() <= kPageRows)
      slots.resize(slots.size() + left);
    slots.insert(slots.end(), lines.begin(), lines.end());
  }
  return paged(slots);
}

std::string sort_title(std::string_view label, int dial) {
  return "Midpoint Sort: " + label_in_quotes(label) + "," + number_text(dial) + " Dial";
}

std::string trees_title(std::string_view label, int dial, double orb) {
  return "Midpoint Trees: " + label_in_quotes(label) + "," + number_text(dial) + " Dial, Orb " +
         print_using("#.##", {orb});
}

std::string midpoint_report(std::string_view label, std::string_view table_file, int dial,
                            double orb, const std::vector<Page>& sort,
                            const std::vector<Page>& trees) {
  std::string report;
  const auto heading = [&](const std::string& title) {
    add_line(report, title);
    add_line(report, std::string(kFromTable) + std::string(table_file));
    add_line(report, kReportRule);
    add_line(report, "");
  };
  heading(sort_title(label, dial));
  add_pages(report, sort);
  heading(trees_title(label, dial, orb));
  add_pages(report, trees);
  report += '\f';
  return report;
}

}  // namespace quor
