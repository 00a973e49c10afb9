// The midpoints of a chart on the dial: the chosen points a chart holds,
// the midpoint of every pair of them on the shorter arc, all of them
// reduced to a 360, 90 or 45 degree dial and sorted, the midpoint trees of
// each point within an orb, and the lines of text the pages and the printed
// report show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"

namespace quor {

// Which points take part: the ten planets, the node, the Ascendant and the
// Midheaven; or every placement but the cusps of houses 2 to 6.
enum class PointSet { planets, all };

// The dials, in degrees.
inline constexpr int kDials[] = {360, 90, 45};
bool is_dial(int degrees);

// The points of the set the chart holds (above 0), in placement order.
std::vector<int> chosen_points(const ChartRecord& chart, PointSet set);

// A point (second 0) or the midpoint of two points, first before second in
// placement order.
struct DialEntry {
  int first = 0;
  int second = 0;
  double longitude = 0;  // in the 360-degree circle, 0 up to below 360
  double dial = 0;       // the longitude modulo the dial
};

// x - dial * floor(x / dial), in 0 up to below the dial.
double dial_position(double longitude, int dial);
// The distance of two dial positions around the dial, 0 up to half of it.
double dial_distance(double a, double b, int dial);

// Every chosen point and the midpoint of every pair of them, in dial order
// (equal positions: the points first, in placement order, then the pairs
// in the order (1,2), (1,3) ... (2,3) ...).
std::vector<DialEntry> midpoint_sort(const ChartRecord& chart, PointSet set, int dial);

// An orb is the typed number, and a midpoint exactly at it is within it.
// The positions are the record's singles, whose last bit near 360 is about
// 0.00003 degree, so a distance that the singles of the typed longitudes
// make a trifle larger than the orb still counts: the test allows this
// much (0.36 arc-second) beyond it.
inline constexpr double kOrbAllowance = 1e-4;
bool within_orb(double distance, double orb);

// The midpoints within the orb of one point on the dial, tightest first
// (equal orbs in pair order). A pair that holds the point itself is not
// one of its midpoints.
struct TreeBranch {
  DialEntry midpoint;
  double orb = 0;  // its distance from the point on the dial
};
struct MidpointTree {
  DialEntry point;
  std::vector<TreeBranch> branches;
};
// One tree for each chosen point, in placement order.
std::vector<MidpointTree> midpoint_trees(const ChartRecord& chart, PointSet set, int dial,
                                         double orb);

// --- Texts -------------------------------------------------------------------

// "Sun/Moo", or "Sun" for a point alone.
std::string entry_name(const DialEntry& entry);
// Degrees and minutes, "###°##'" (the degree sign is the PC character 248),
// rounded to the nearest minute; a position that rounds to the whole dial
// is 0°00'.
std::string degrees_minutes(double degrees, int dial);
// "Sun/Moo  15°07' 15AR07": the name, the dial position and the sign
// notation of the longitude in the 360-degree circle.
std::string sort_entry_text(const DialEntry& entry, int dial);
// A tree: its point as in the sort, then one line a midpoint
// ("  Moo/Jup  15°20' 0°13'": the midpoint's dial position and its orb), or
// the line that says it has none.
std::vector<std::string> tree_lines(const MidpointTree& tree, int dial);
inline constexpr std::string_view kNoMidpoints = "  No Midpoints In Orb.";

// Pages of the screen: three columns of 23 rows, each filled top to bottom
// before the next. A page is its rows, each the texts of its columns joined
// at their places (without trailing blanks).
inline constexpr int kPageRows = 23;
inline constexpr int kPageColumns = 3;
inline constexpr int kColumnWidth = 26;  // from one column's start to the next
using Page = std::vector<std::string>;
// Texts one a slot, in order.
std::vector<Page> column_pages(const std::vector<std::string>& texts);
// Trees into columns: a tree that does not fit in what is left of a column
// starts the next one, unless it is longer than a whole column.
std::vector<Page> tree_pages(const std::vector<MidpointTree>& trees, int dial);
std::vector<Page> sort_pages(const std::vector<DialEntry>& sorted, int dial);

// The titles of the two sets of pages: "Midpoint Sort: "LABEL", 90 Dial",
// "Midpoint Trees: "LABEL", 90 Dial, Orb 1.50" (the label without its
// trailing blanks).
std::string sort_title(std::string_view label, int dial);
std::string trees_title(std::string_view label, int dial, double orb);

// The printed report: the sort's title, the table's file name, a rule, an
// empty line and the sort's pages one after another (an empty line after
// each), then the same for the trees, and a form feed. Lines end in CR LF.
std::string midpoint_report(std::string_view label, std::string_view table_file, int dial,
                            double orb, const std::vector<Page>& sort,
                            const std::vector<Page>& trees);

}  // namespace quor
