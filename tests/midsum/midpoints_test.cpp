// The midpoint sort and trees: facts worked out by hand, an independent
// computation over random charts, the pages' columns and the printed report.
#include "midsum/midpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quor {
namespace {

const std::string kDeg = "\xF8";  // the degree sign of the PC character set

ChartRecord chart_with(std::initializer_list<std::pair<int, float>> placements) {
  ChartRecord chart = blank_chart();
  for (const auto& [k, longitude] : placements) chart.Placement[k] = longitude;
  return chart;
}

const DialEntry* find_entry(const std::vector<DialEntry>& entries, int first, int second) {
  for (const DialEntry& entry : entries) {
    if (entry.first == first && entry.second == second) return &entry;
  }
  return nullptr;
}

constexpr int kSun = 1, kMer = 2, kVen = 3, kMar = 4, kJup = 5, kSat = 6, kMoo = 10, kNod = 11,
              kJun = 12, kAsc = 25, k2nd = 26, k6th = 30, kVtx = 31, kMC = 32;

TEST(Midpoints, FactsOfTheShorterArc) {
  struct Case {
    float a, b;
    double midpoint;
  };
  const Case cases[] = {
      {10, 20, 15},    // Sun 10, Moon 20: Sun/Moo 15
      {350, 10, 0},    // across 0 Aries
      {10, 350, 0},    // either order
      {300, 100, 20},  // 200 apart: the shorter arc runs through 0
      {10, 190, 100},  // exactly opposed: the plain average
      {190, 10, 100}, {359.5f, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
    const std::vector<DialEntry> sorted =
        midpoint_sort(chart_with({{kSun, c.a}, {kMoo, c.b}}), PointSet::planets, 360);
    const DialEntry* midpoint = find_entry(sorted, kSun, kMoo);
    ASSERT_NE(midpoint, nullptr);
    EXPECT_DOUBLE_EQ(midpoint->longitude, c.midpoint);
  }
  const std::vector<DialEntry> sun_moon =
      midpoint_sort(chart_with({{kSun, 10}, {kMoo, 20}}), PointSet::planets, 360);
  EXPECT_EQ(sort_entry_text(sun_moon[1], 360), "Sun/Moo  15" + kDeg + "00' 15AR00");
}

TEST(Midpoints, DialReduction) {
  // On the 90-degree dial 100 and 190 are the same place; on the 45-degree
  // dial 100 and 145 too.
  EXPECT_DOUBLE_EQ(dial_position(100, 90), 10);
  EXPECT_DOUBLE_EQ(dial_position(190, 90), 10);
  EXPECT_DOUBLE_EQ(dial_distance(100, 190, 90), 0);
  EXPECT_DOUBLE_EQ(dial_position(145, 45), 10);
  EXPECT_DOUBLE_EQ(dial_distance(100, 145, 45), 0);
  EXPECT_DOUBLE_EQ(dial_distance(100, 190, 360), 90);
  // Around the dial's 0: 89.5 and 0.5 are one degree apart.
  EXPECT_DOUBLE_EQ(dial_distance(89.5, 0.5, 90), 1);
  EXPECT_DOUBLE_EQ(dial_distance(359.5, 0.5, 360), 1);
  EXPECT_DOUBLE_EQ(dial_position(359.75, 45), 44.75);

  const std::vector<DialEntry> sorted =
      midpoint_sort(chart_with({{kSun, 100}, {kMoo, 190}}), PointSet::planets, 90);
  ASSERT_EQ(sorted.size(), 3u);
  // Sun, Moo and their midpoint 145 (55 on the dial).
  EXPECT_EQ(entry_name(sorted[0]), "Sun");
  EXPECT_EQ(entry_name(sorted[1]), "Moo");
  EXPECT_EQ(entry_name(sorted[2]), "Sun/Moo");
  EXPECT_EQ(sort_entry_text(sorted[0], 90), "Sun      10" + kDeg + "00' 10CA00");
  EXPECT_EQ(sort_entry_text(sorted[1], 90), "Moo      10" + kDeg + "00' 10LI00");
  EXPECT_EQ(sort_entry_text(sorted[2], 90), "Sun/Moo  55" + kDeg + "00' 25LE00");
}

TEST(Midpoints, ThePointsOfEachSet) {
  ChartRecord chart = blank_chart();
  for (int k = 1; k <= kPlacementCount; ++k) chart.Placement[k] = static_cast<float>(k);
  chart.Placement[kJup] = 0;  // absent
  chart.Placement[kVtx] = -3;
  EXPECT_EQ(chosen_points(chart, PointSet::planets),
            (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 25, 32}));
  std::vector<int> all;
  for (int k = 1; k <= 25; ++k) {
    if (k != kJup) all.push_back(k);
  }
  all.push_back(kMC);
  EXPECT_EQ(chosen_points(chart, PointSet::all), all);
  // Cusps 2 to 6 never take part; the node, a planet, but an asteroid only
  // with "all".
  EXPECT_EQ(
      midpoint_sort(chart_with({{k2nd, 40}, {k6th, 50}, {kJun, 3}}), PointSet::planets, 90).size(),
      0u);
  EXPECT_EQ(
      midpoint_sort(chart_with({{k2nd, 40}, {kNod, 50}, {kJun, 3}}), PointSet::all, 90).size(), 3u);
}

TEST(Midpoints, SortOrderPutsPointsBeforePairsAtOnePlace) {
  // Sun 10, Moon 20, Mars 30: the Moon and Sun/Mar both stand at 20.
  const std::vector<DialEntry> sorted =
      midpoint_sort(chart_with({{kSun, 10}, {kMoo, 20}, {kMar, 30}}), PointSet::planets, 360);
  std::vector<std::string> names;
  for (const DialEntry& entry : sorted) names.push_back(entry_name(entry));
  EXPECT_EQ(names,
            (std::vector<std::string>{"Sun", "Sun/Moo", "Moo", "Sun/Mar", "Mar/Moo", "Mar"}));
}

// The names in the tree of `point`, tightest first.
std::vector<std::string> tree_of(const ChartRecord& chart, int point, double orb) {
  for (const MidpointTree& tree : midpoint_trees(chart, PointSet::planets, 360, orb)) {
    if (tree.point.first != point) continue;
    std::vector<std::string> names;
    for (const TreeBranch& branch : tree.branches) names.push_back(entry_name(branch.midpoint));
    return names;
  }
  return {"no tree"};
}

TEST(Midpoints, TreesAtTheOrbsEdge) {
  // Mars at 20; Jup/Sat at 21.5 and Ven/Asc at 18.75 (the shorter arc from
  // 300 to 97.5 runs through 0); every other pair far from 20. Mar/Asc is
  // at 58.75, and pairs holding Mars are never its midpoints anyway.
  const ChartRecord chart = chart_with(
      {{kMar, 20}, {kJup, 1.5f}, {kSat, 41.5f}, {kVen, 300}, {kAsc, 97.5f}, {kSun, 110}});
  // Exactly at the orb is in; a hundredth less and it is out.
  EXPECT_EQ(tree_of(chart, kMar, 1.5), (std::vector<std::string>{"Ven/Asc", "Jup/Sat"}));
  EXPECT_EQ(tree_of(chart, kMar, 1.49), (std::vector<std::string>{"Ven/Asc"}));
  EXPECT_EQ(tree_of(chart, kMar, 1.25), (std::vector<std::string>{"Ven/Asc"}));
  EXPECT_EQ(tree_of(chart, kMar, 1.24), (std::vector<std::string>{}));
  EXPECT_TRUE(within_orb(1.5, 1.5));
  EXPECT_FALSE(within_orb(1.501, 1.5));
}

TEST(Midpoints, AnOrbTypedToTheHundredthHoldsWhatTheSinglesMake) {
  // Mars typed as 20.3 and Mer/M.C as 21.9 (1.9 and 41.9): 1.6 apart as
  // typed, 1.6000015 as the record's singles hold them.
  const ChartRecord chart = chart_with({{kMar, 20.3f}, {kMer, 1.9f}, {kMC, 41.9f}});
  EXPECT_EQ(tree_of(chart, kMar, 1.6), (std::vector<std::string>{"Mer/M.C"}));
  EXPECT_EQ(tree_of(chart, kMar, 1.59), (std::vector<std::string>{}));
}

TEST(Midpoints, TreeLines) {
  const ChartRecord chart = chart_with({{kMar, 20}, {kJup, 21}, {kSat, 22}, {kSun, 100}});
  const std::vector<MidpointTree> trees = midpoint_trees(chart, PointSet::planets, 90, 1.5);
  ASSERT_EQ(trees.size(), 4u);
  // Trees in placement order: Sun, Mar, Jup, Sat. Mars: Jup/Sat at 21.5,
  // 1.5 away. Sun (100, 10 on the dial): none.
  EXPECT_EQ(tree_lines(trees[1], 90),
            (std::vector<std::string>{"Mar      20" + kDeg + "00' 20AR00",
                                      "  Jup/Sat  21" + kDeg + "30' 1" + kDeg + "30'"}));
  EXPECT_EQ(tree_lines(trees[0], 90), (std::vector<std::string>{"Sun      10" + kDeg + "00' 10CA00",
                                                                "  No Midpoints In Orb."}));
}

TEST(Midpoints, DegreesAndMinutes) {
  EXPECT_EQ(degrees_minutes(15.125, 90), " 15" + kDeg + "08'");  // 7.5 minutes: up
  EXPECT_EQ(degrees_minutes(15.9999, 90), " 16" + kDeg + "00'");
  EXPECT_EQ(degrees_minutes(89.9999, 90), "  0" + kDeg + "00'");
  EXPECT_EQ(degrees_minutes(359.5, 360), "359" + kDeg + "30'");
  EXPECT_EQ(degrees_minutes(0.05, 45), "  0" + kDeg + "03'");
}

// --- Against an independent computation ---------------------------------------

// The shorter arc by walking from one point: half the way forward, or half
// the way back when forward is the longer way round; exactly opposed points
// take their plain average.
double walked_midpoint(double a, double b) {
  double forward = b - a;
  while (forward < 0) forward += 360;
  while (forward >= 360) forward -= 360;
  double m;
  if (forward == 180) {
    m = (a + b) / 2;
  } else if (forward < 180) {
    m = a + forward / 2;
  } else {
    m = a - (360 - forward) / 2;
  }
  while (m < 0) m += 360;
  while (m >= 360) m -= 360;
  return m;
}

struct Expected {
  int first, second;
  double dial;
};

TEST(Midpoints, RandomChartsAgainstAnIndependentComputation) {
  // Longitudes on a grid of 1/64 degree keep every sum, half and distance
  // exact in both computations, so that the orb's edge and equal places
  // (often met on such a grid) are decided alike.
  std::mt19937 random(20240523);
  std::uniform_int_distribution<int> grid(1, 360 * 64 - 1);
  std::uniform_int_distribution<int> orb_grid(1, 5 * 64);
  std::bernoulli_distribution absent(0.15);
  const int dials[] = {360, 90, 45};
  int exact_edges = 0;
  for (int trial = 0; trial < 200; ++trial) {
    ChartRecord chart = blank_chart();
    for (int k = 1; k <= kPlacementCount; ++k)
      chart.Placement[k] = absent(random) ? 0.0F : static_cast<float>(grid(random) / 64.0);
    const PointSet set = trial % 2 ? PointSet::all : PointSet::planets;
    const int dial = dials[trial % 3];
    const double orb = orb_grid(random) / 64.0;
    SCOPED_TRACE("trial " + std::to_string(trial));

    std::vector<int> points;
    for (int k = 1; k <= 32; ++k) {
      const bool planet = k <= 11 || k == 25 || k == 32;
      const bool taken = set == PointSet::planets ? planet : !(k >= 26 && k <= 30);
      if (taken && chart.Placement[k] > 0) points.push_back(k);
    }
    auto on_dial = [dial](double x) { return x - dial * std::floor(x / dial); };
    std::vector<Expected> expected;
    for (int k : points) expected.push_back({k, 0, on_dial(chart.Placement[k])});
    std::vector<Expected> pairs;
    for (std::size_t i = 0; i < points.size(); ++i) {
      for (std::size_t j = i + 1; j < points.size(); ++j) {
        const double m = walked_midpoint(chart.Placement[points[i]], chart.Placement[points[j]]);
        pairs.push_back({points[i], points[j], on_dial(m)});
      }
    }
    expected.insert(expected.end(), pairs.begin(), pairs.end());
    std::vector<std::size_t> order(expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      return expected[x].dial != expected[y].dial ? expected[x].dial < expected[y].dial : x < y;
    });

    const std::vector<DialEntry> sorted = midpoint_sort(chart, set, dial);
    ASSERT_EQ(sorted.size(), expected.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const Expected& want = expected[order[i]];
      ASSERT_EQ(sorted[i].first, want.first) << i;
      ASSERT_EQ(sorted[i].second, want.second) << i;
      ASSERT_EQ(sorted[i].dial, want.dial) << i;
    }

    const std::vector<MidpointTree> trees = midpoint_trees(chart, set, dial, orb);
    ASSERT_EQ(trees.size(), points.size());
    for (std::size_t t = 0; t < points.size(); ++t) {
      const int k = points[t];
      const double at = on_dial(chart.Placement[k]);
      std::vector<std::pair<double, std::size_t>> within;  // orb, pair index
      for (std::size_t p = 0; p < pairs.size(); ++p) {
        if (pairs[p].first == k || pairs[p].second == k) continue;
        const double apart = std::fabs(at - pairs[p].dial);
        const double distance = std::min(apart, dial - apart);
        exact_edges += distance == orb;
        if (distance <= orb) within.push_back({distance, p});
      }
      std::sort(within.begin(), within.end());
      ASSERT_EQ(trees[t].point.first, k);
      ASSERT_EQ(trees[t].branches.size(), within.size()) << kPlacementNames[k];
      for (std::size_t b = 0; b < within.size(); ++b) {
        const Expected& want = pairs[within[b].second];
        EXPECT_EQ(trees[t].branches[b].midpoint.first, want.first);
        EXPECT_EQ(trees[t].branches[b].midpoint.second, want.second);
        EXPECT_EQ(trees[t].branches[b].orb, within[b].first);
      }
    }
  }
  // The edge itself was met, many times.
  EXPECT_GT(exact_edges, 50);
}

// --- Pages and the report ---------------------------------------------------

TEST(MidpointPages, ColumnsFillTopToBottom) {
  std::vector<std::string> texts;
  for (int i = 0; i < 70; ++i) texts.push_back("E" + std::to_string(i));
  const std::vector<Page> pages = column_pages(texts);
  ASSERT_EQ(pages.size(), 2u);  // 69 a page
  ASSERT_EQ(pages[0].size(), 23u);
  EXPECT_EQ(pages[0][0], "E0" + std::string(24, ' ') + "E23" + std::string(23, ' ') + "E46");
  EXPECT_EQ(pages[0][22], "E22" + std::string(23, ' ') + "E45" + std::string(23, ' ') + "E68");
  EXPECT_EQ(pages[1], (Page{"E69"}));
  EXPECT_TRUE(column_pages({}).empty());
}

// The text of one slot of a page (empty when the slot is blank).
std::string slot_text(const Page& page, std::size_t row, int column) {
  const std::size_t at = static_cast<std::size_t>(column * kColumnWidth);
  if (row >= page.size() || page[row].size() <= at) return "";
  std::string text = page[row].substr(at, kColumnWidth);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(MidpointPages, ATreeIsNotSplitAcrossColumns) {
  // Thirteen points a degree apart on the 45 dial, orb 0.5: the trees in the
  // middle have a dozen lines and more, so that few fit in a column.
  ChartRecord chart = blank_chart();
  const int ks[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 25, 32};
  for (int i = 0; i < 13; ++i) chart.Placement[ks[i]] = 10.0F + static_cast<float>(i);
  const std::vector<MidpointTree> trees = midpoint_trees(chart, PointSet::planets, 45, 0.5);
  std::vector<std::vector<std::string>> columns;  // the slots of each column, blanks dropped
  for (const Page& page : tree_pages(trees, 45)) {
    for (int column = 0; column < kPageColumns; ++column) {
      std::vector<std::string> texts;
      for (std::size_t row = 0; row < kPageRows; ++row) {
        if (const std::string text = slot_text(page, row, column); !text.empty())
          texts.push_back(text);
      }
      if (!texts.empty()) columns.push_back(texts);
    }
  }
  // Every column begins with a point's line, and the columns read in turn
  // are the trees in turn: no tree is split.
  std::vector<std::string> read, lines;
  for (const std::vector<std::string>& column : columns) {
    EXPECT_NE(column.front().substr(0, 2), "  ");
    read.insert(read.end(), column.begin(), column.end());
  }
  for (const MidpointTree& tree : trees) {
    const std::vector<std::string> tree_text = tree_lines(tree, 45);
    lines.insert(lines.end(), tree_text.begin(), tree_text.end());
  }
  EXPECT_EQ(read, lines);
  // Keeping them whole left room at the foot of some columns.
  EXPECT_GT(columns.size(), (lines.size() + kPageRows - 1) / kPageRows);
}

// Lines as the printer receives them, each ended by CR LF; "@" stands for
// the degree sign.
std::string printed_lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  std::replace(text.begin(), text.end(), '@', '\xF8');
  return text;
}

TEST(MidpointPages, TheReport) {
  const ChartRecord chart = chart_with({{kSun, 10}, {kMoo, 20}, {kMar, 30}});
  const std::vector<Page> sort = sort_pages(midpoint_sort(chart, PointSet::planets, 90), 90);
  const std::vector<Page> trees = tree_pages(midpoint_trees(chart, PointSet::planets, 90, 1.5), 90);
  const std::string rule(78, '-');
  const std::string expected = printed_lines({
                                   "Midpoint Sort: \"SMALL\", 90 Dial",
                                   "From Data Table: DEMO.DAT",
                                   rule,
                                   "",
                                   "Sun      10@00' 10AR00",
                                   "Sun/Moo  15@00' 15AR00",
                                   "Moo      20@00' 20AR00",
                                   "Sun/Mar  20@00' 20AR00",
                                   "Mar/Moo  25@00' 25AR00",
                                   "Mar      30@00' 00TA00",
                                   "",
                                   "Midpoint Trees: \"SMALL\", 90 Dial, Orb 1.50",
                                   "From Data Table: DEMO.DAT",
                                   rule,
                                   "",
                                   "Sun      10@00' 10AR00",
                                   "  No Midpoints In Orb.",
                                   "Mar      30@00' 00TA00",
                                   "  No Midpoints In Orb.",
                                   "Moo      20@00' 20AR00",
                                   "  Sun/Mar  20@00' 0@00'",
                                   "",
                               }) +
                               "\f";
  EXPECT_EQ(midpoint_report("SMALL" + std::string(25, ' '), "DEMO.DAT", 90, 1.5, sort, trees),
            expected);
}

}  // namespace
}  // namespace quor
