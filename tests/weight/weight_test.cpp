// The weights of one chart, worked out by hand and against a count written
// here; the whole table's pass over tables of known composition.
#include "weight/weight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

using testing::Session;
using testing::TestChart;

// A row of the balance: label, count, score, the points.
std::string row(const char* label, int count, int score, const char* points) {
  char text[120];
  std::snprintf(text, sizeof text, "  %-26s%5d  %5d  %s", label, count, score, points);
  std::string line = text;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

ChartRecord chart_of(const std::vector<std::pair<int, float>>& placements) {
  ChartRecord chart = blank_chart();
  for (const auto& [k, x] : placements) chart.Placement[static_cast<std::size_t>(k)] = x;
  return chart;
}

// Equal houses from an Ascendant at 10 degrees: house h runs from
// 10 + 30 (h - 1) to 30 degrees further.
const std::vector<std::pair<int, float>> kHandChart = {
    {1, 280.5f},   // Sun: Capricorn, earth, cardinal, house 10
    {2, 299.99f},  // Mercury: Capricorn, house 10
    {3, 0},        // Venus: absent
    {4, 182.4f},   // Mars: Libra, air, cardinal, house 6
    {5, 15},       // Jupiter: Aries, fire, cardinal, house 1
    {6, 125.5f},   // Saturn: Leo, fire, fixed, house 4
    {7, 92},       // Uranus: Cancer, water, cardinal, house 3
    {8, 240},      // Neptune: 0 Sagittarius, fire, mutable, house 8
    {9, 359.99f},  // Pluto: Pisces, water, mutable, house 12
    {10, 67.25f},  // Moon: Gemini, air, mutable, house 2
    {25, 10},      {26, 40}, {27, 70}, {28, 100}, {29, 130}, {30, 160},  // Ascendant: Aries
    {32, 280.75f},  // Midheaven: Capricorn, earth, cardinal
};

TEST(ChartWeights, HandWorkedChart) {
  ChartRecord chart = chart_of(kHandChart);
  chart.Name = fit_text("HAND CHART", 30);
  const std::vector<std::string> expected = {
      "Chart     3: HAND CHART",
      "                            Count  Score  Points",
      "Elements",
      row("Fire", 4, 5, "Jup Sat Nep Asc"),
      row("Earth", 3, 4, "Sun Mer M.C"),
      row("Air", 2, 3, "Mar Moo"),
      row("Water", 2, 2, "Ura Plu"),
      "  Dominant: Fire",
      "Modalities",
      row("Cardinal", 7, 9, "Sun Mer Mar Jup Ura Asc M.C"),
      row("Fixed", 1, 1, "Sat"),
      row("Mutable", 3, 4, "Nep Plu Moo"),
      "  Dominant: Cardinal",
      "Polarity",
      row("Positive (Fire, Air)", 6, 8, "Mar Jup Sat Nep Moo Asc"),
      row("Negative (Earth, Water)", 5, 6, "Sun Mer Ura Plu M.C"),
      "Houses",
      row("Above The Horizon", 4, 5, "Sun Mer Nep Plu"),
      row("Below The Horizon", 5, 6, "Mar Jup Sat Ura Moo"),
      row("East (Houses 10 To 3)", 6, 8, "Sun Mer Jup Ura Plu Moo"),
      row("West (Houses 4 To 9)", 3, 3, "Mar Sat Nep"),
      row("Quadrant 1 (Houses 1-3)", 3, 4, "Jup Ura Moo"),
      row("Quadrant 2 (Houses 4-6)", 2, 2, "Mar Sat"),
      row("Quadrant 3 (Houses 7-9)", 1, 1, "Nep"),
      row("Quadrant 4 (Houses 10-12)", 3, 4, "Sun Mer Plu"),
      row("Angular (1 4 7 10)", 4, 5, "Sun Mer Jup Sat"),
      row("Succedent (2 5 8 11)", 2, 3, "Nep Moo"),
      row("Cadent (3 6 9 12)", 3, 3, "Mar Ura Plu"),
      "Not Counted, Absent: Ven",
      "The Sun, The Moon And The Ascendant Count 2.",
  };
  EXPECT_EQ(balance_lines(3, chart), expected);
}

// Without its cusps a chart has no houses; the absent points say so.
TEST(ChartWeights, AChartWithoutCuspsOrAscendant) {
  const ChartRecord chart = chart_of({{1, 30}, {10, 60}, {2, 30.5f}, {4, -12}, {31, 100}});
  const ChartBalance balance = chart_balance(chart);
  EXPECT_FALSE(balance.houses);
  EXPECT_EQ(balance.elements[1].points, (std::vector<int>{1, 2}));  // Taurus: earth
  EXPECT_EQ(balance.elements[1].score, 3);
  EXPECT_EQ(balance.elements[2].points, (std::vector<int>{10}));  // 0 Gemini: air
  EXPECT_EQ(balance.absent, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 25, 32}));
  const std::vector<std::string> lines = balance_lines(1, chart);
  EXPECT_EQ(lines[lines.size() - 3], "No House Cusps In This Chart: No Houses Counted.");
  EXPECT_EQ(lines[lines.size() - 2], "Not Counted, Absent: Ven Mar Jup Sat Ura Nep Plu Asc M.C");
  // A house-grid count needs all six cusps: the Ascendant alone is not enough.
  ChartRecord ascendant_only = chart;
  ascendant_only.Placement[25] = 200;
  EXPECT_FALSE(chart_balance(ascendant_only).houses);
}

TEST(ChartWeights, DominantNamesEveryHighestScore) {
  const std::string_view names[] = {"Fire", "Earth", "Air", "Water"};
  auto tallies = [](std::array<int, 4> scores) {
    std::array<Tally, 4> out;
    for (std::size_t i = 0; i < 4; ++i) out[i].score = scores[i];
    return out;
  };
  EXPECT_EQ(dominant(tallies({3, 1, 2, 0}), names), "Fire");
  EXPECT_EQ(dominant(tallies({3, 1, 3, 0}), names), "Fire And Air");
  EXPECT_EQ(dominant(tallies({2, 2, 0, 2}), names), "Fire, Earth And Water");
  EXPECT_EQ(dominant(tallies({0, 0, 0, 0}), names), "None");
}

// --- Against a count written here ------------------------------------------------

// The house whose arc, going forward from its cusp, holds x.
int house_by_arcs(double x, const std::array<double, 13>& cusps) {
  auto forward = [](double from, double to) { return std::fmod(to - from + 720.0, 360.0); };
  for (int j = 1; j <= 12; ++j) {
    const int next = j == 12 ? 1 : j + 1;
    if (forward(cusps[j], x) < forward(cusps[j], cusps[next])) return j;
  }
  return 0;
}

struct Expected {
  std::array<std::vector<int>, 4> elements, quadrants;
  std::array<std::vector<int>, 3> modalities, kinds;
  std::array<std::vector<int>, 2> polarities, horizon, meridian;
  std::vector<int> absent;
};

Expected count_by_hand(const ChartRecord& chart, bool houses) {
  Expected e;
  std::array<double, 13> cusps{};
  for (int i = 1; i <= 6; ++i) {
    cusps[i] = chart.Placement[static_cast<std::size_t>(24 + i)];
    cusps[i + 6] = std::fmod(cusps[i] + 180.0, 360.0);
  }
  for (const int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 32}) {
    const double x = chart.Placement[static_cast<std::size_t>(k)];
    if (x <= 0) {
      e.absent.push_back(k);
      continue;
    }
    const int sign = static_cast<int>(std::floor(x)) / 30;  // the charts stay below 360
    e.elements[static_cast<std::size_t>(sign % 4)].push_back(k);
    e.modalities[static_cast<std::size_t>(sign % 3)].push_back(k);
    e.polarities[sign % 2 == 0 ? 0 : 1].push_back(k);
    if (!houses || k > 10) continue;
    const int h = house_by_arcs(x, cusps);
    e.horizon[h >= 7 ? 0 : 1].push_back(k);
    e.meridian[h >= 10 || h <= 3 ? 0 : 1].push_back(k);
    e.quadrants[static_cast<std::size_t>((h - 1) / 3)].push_back(k);
    e.kinds[static_cast<std::size_t>((h - 1) % 3)].push_back(k);
  }
  return e;
}

template <std::size_t N>
void expect_tallies(const std::array<Tally, N>& got, const std::array<std::vector<int>, N>& want,
                    const char* what) {
  for (std::size_t i = 0; i < N; ++i) {
    int score = 0;
    for (const int k : want[i]) score += k == 1 || k == 10 || k == 25 ? 2 : 1;
    EXPECT_EQ(got[i].points, want[i]) << what << " " << i;
    EXPECT_EQ(got[i].count, static_cast<int>(want[i].size())) << what << " " << i;
    EXPECT_EQ(got[i].score, score) << what << " " << i;
  }
}

TEST(ChartWeights, RandomChartsAgainstACountByHand) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> longitude(0.001f, 359.999f);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    ChartRecord chart = blank_chart();
    for (const int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 32}) {
      const int pick = static_cast<int>(random() % 10);
      chart.Placement[static_cast<std::size_t>(k)] = pick == 0   ? 0.0f
                                                     : pick == 1 ? -5.0f
                                                                 : longitude(random);
    }
    // Cusps one after another around the circle, 15 to 33 degrees apart,
    // so that cusp 7 (opposite the Ascendant) still follows cusp 6; now and
    // then a chart without them.
    const bool houses = random() % 4 != 0;
    float cusp = chart.Placement[25] > 0 ? chart.Placement[25] : longitude(random);
    chart.Placement[25] = cusp;
    for (int i = 26; i <= 30; ++i) {
      cusp = std::fmod(cusp + 15.0f + static_cast<float>(random() % 1800) / 100.0f, 360.0f);
      chart.Placement[static_cast<std::size_t>(i)] = houses ? cusp : 0.0f;
    }
    const ChartBalance got = chart_balance(chart);
    const Expected want = count_by_hand(chart, houses);
    ASSERT_EQ(got.houses, houses);
    expect_tallies(got.elements, want.elements, "element");
    expect_tallies(got.modalities, want.modalities, "modality");
    expect_tallies(got.polarities, want.polarities, "polarity");
    expect_tallies(got.horizon, want.horizon, "horizon");
    expect_tallies(got.meridian, want.meridian, "meridian");
    expect_tallies(got.quadrants, want.quadrants, "quadrant");
    expect_tallies(got.house_kinds, want.kinds, "house kind");
    EXPECT_EQ(got.absent, want.absent);
  }
}

// --- The whole table --------------------------------------------------------------

constexpr int kWeighed[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 32};

TestChart chart_with_signs(const std::array<int, 12>& signs) {
  TestChart chart;
  for (int p = 0; p < 12; ++p) {
    chart.placement[static_cast<std::size_t>(kWeighed[p] - 1)] =
        signs[static_cast<std::size_t>(p)] < 0 ? 0.0f
                                               : 30.0f * signs[static_cast<std::size_t>(p)] + 12.5f;
  }
  return chart;
}

class TablePass : public ::testing::Test {
 protected:
  DataTable open(const std::string& bytes) {
    session.write_file("T.DAT", bytes);
    TableOpening opening = OpenTable("T.DAT");
    EXPECT_TRUE(opening.ok());
    return std::move(opening.table);
  }
  Session session;
};

TEST_F(TablePass, EveryPointInOneSign) {
  std::string bytes;
  for (int i = 0; i < 30; ++i)
    bytes += chart_bytes(chart_with_signs({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
  DataTable table = open(bytes);
  const TableTally tally = tally_table(table, nullptr);
  EXPECT_EQ(tally.end, TableTally::End::complete);
  EXPECT_EQ(tally.charts, 30);
  EXPECT_EQ(tally.empty_slots, 0);
  for (int p = 0; p < 12; ++p) {
    for (int s = 0; s < 12; ++s) EXPECT_EQ(tally.in_sign[p][s], s == 4 ? 30 : 0) << p << " " << s;
    EXPECT_EQ(tally.point_total(p), 30);
  }
  // Leo is fire and fixed; the Sun, the Moon and the Ascendant count 2.
  EXPECT_EQ(tally.element_counts(), (std::array<std::int64_t, 4>{360, 0, 0, 0}));
  EXPECT_EQ(tally.element_scores(), (std::array<std::int64_t, 4>{450, 0, 0, 0}));
  EXPECT_EQ(tally.modality_counts(), (std::array<std::int64_t, 3>{0, 360, 0}));
  EXPECT_EQ(tally.modality_scores(), (std::array<std::int64_t, 3>{0, 450, 0}));
}

// Chart i holds point p in sign (i + p) mod 12: every cell counts one chart.
// Empty slots between them are skipped and counted; one chart lacks Pluto.
TEST_F(TablePass, PointsSpreadOverTheSigns) {
  std::string bytes;
  for (int i = 0; i < 12; ++i) {
    std::array<int, 12> signs{};
    for (int p = 0; p < 12; ++p) signs[static_cast<std::size_t>(p)] = (i + p) % 12;
    bytes += chart_bytes(chart_with_signs(signs));
    if (i % 4 == 0) bytes += chart_bytes(TestChart{});  // the Sun at 0: an empty slot
  }
  std::array<int, 12> no_pluto{};
  no_pluto[8] = -1;
  bytes += chart_bytes(chart_with_signs(no_pluto));
  bytes += std::string(50, 'x');  // a partial record is no chart
  DataTable table = open(bytes);
  std::vector<ChartNumber> told;
  const TableTally tally = tally_table(table, [&](ChartNumber read) {
    told.push_back(read);
    return true;
  });
  EXPECT_EQ(told, (std::vector<ChartNumber>{16}));  // fewer than 4096: once, at the end
  EXPECT_EQ(tally.charts, 13);
  EXPECT_EQ(tally.empty_slots, 3);
  for (int p = 0; p < 12; ++p) {
    for (int s = 0; s < 12; ++s) {
      const bool extra = s == 0 && p != 8;  // the last chart: everything in Aries but Pluto
      EXPECT_EQ(tally.in_sign[p][s], extra ? 2 : 1) << p << " " << s;
    }
    EXPECT_EQ(tally.point_total(p), p == 8 ? 12 : 13);
  }
  // Each sign holds the twelve points once (weights 15), Aries also the
  // eleven of the last chart (weights 14).
  EXPECT_EQ(tally.element_counts(), (std::array<std::int64_t, 4>{36 + 11, 36, 36, 36}));
  EXPECT_EQ(tally.element_scores(), (std::array<std::int64_t, 4>{45 + 14, 45, 45, 45}));
  EXPECT_EQ(tally.modality_counts(), (std::array<std::int64_t, 3>{48 + 11, 48, 48}));
  EXPECT_EQ(tally.modality_scores(), (std::array<std::int64_t, 3>{60 + 14, 60, 60}));

  const std::vector<std::string> lines = table_lines("T.DAT", tally);
  const std::vector<std::string> head = {
      "Weights Of T.DAT",
      "Charts Read: 13   Empty Slots Skipped: 3",
      "",
      "Pla  AR  TA  GE  CA  LE  VI  LI  SC  SA  CP  AQ  PI Total",
      "Sun   2   1   1   1   1   1   1   1   1   1   1   1    13",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), head);
  EXPECT_EQ(lines[12], "Plu   1   1   1   1   1   1   1   1   1   1   1   1    12");
  EXPECT_EQ(lines[15], "M.C   2   1   1   1   1   1   1   1   1   1   1   1    13");
  auto total = [](const char* label, const char* count, const char* score) {
    char text[80];
    std::snprintf(text, sizeof text, "%-16s%20s%20s", label, count, score);
    return std::string(text);
  };
  const std::vector<std::string> totals = {
      "",
      total("Over All Charts", "Count", "Score"),
      total("  Fire", "47", "59"),
      total("  Earth", "36", "45"),
      total("  Air", "36", "45"),
      total("  Water", "36", "45"),
      total("  Cardinal", "59", "74"),
      total("  Fixed", "48", "60"),
      total("  Mutable", "48", "60"),
      "The Sun, The Moon And The Ascendant Count 2.",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 16, lines.end()), totals);
}

TEST_F(TablePass, ProgressIsToldAndCanStopThePass) {
  std::string bytes;
  const std::string one = chart_bytes(chart_with_signs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  for (int i = 0; i < 10000; ++i) bytes += one;
  DataTable table = open(bytes);
  std::vector<ChartNumber> told;
  TableTally tally = tally_table(table, [&](ChartNumber read) {
    told.push_back(read);
    return true;
  });
  EXPECT_EQ(told, (std::vector<ChartNumber>{4096, 8192, 10000}));
  EXPECT_EQ(tally.end, TableTally::End::complete);

  tally = tally_table(table, [](ChartNumber read) { return read < 8192; });
  EXPECT_EQ(tally.end, TableTally::End::stopped);
  EXPECT_EQ(tally.charts, 8192);
  EXPECT_EQ(tally.in_sign[0][0], 8192);
  const std::vector<std::string> lines = table_lines("T.DAT", tally);
  EXPECT_EQ(lines[2], "Partial: Stopped By Esc After 8192 Records.");
  // The widest count sets the columns.
  EXPECT_EQ(lines[4].substr(0, 13), "Pla   AR   TA");
}

}  // namespace
}  // namespace quor
