// The composite of two charts: midpoints on the shorter arc, the houses
// rebuilt from the composite Midheaven, the results window, the printed
// report and the record appended to the table. Expected values come from
// worked facts and from computations written here from the rules.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <random>

#include "eight/eight.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

using testing::Session;
using testing::TestChart;

// Distance between two longitudes along the circle, 0 to 180.
double arc(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// A composite chart, worked the other way round: from a, half the signed
// step to b along the shorter way (ties, exactly opposed, take the plain
// average).
double independent_midpoint(double a, double b) {
  if (std::fabs(a - b) == 180) return (a + b) / 2;
  double step = std::fmod(b - a, 360.0);
  if (step < -180) step += 360;
  if (step > 180) step -= 360;
  double m = std::fmod(a + step / 2, 360.0);
  return m < 0 ? m + 360 : m;
}

// The longitude of house h (1 to 6) counted from the Midheaven, without the
// snap near a full turn.
double independent_cusp(double midheaven, int house) {
  return std::fmod(midheaven + 90 + 30.0 * (house - 1), 360.0);
}

TEST(CompositeMidpoint, WorkedFacts) {
  struct Case {
    float a, b, midpoint;
  };
  const Case cases[] = {
      {350, 10, 0},    {10, 350, 0},           {300, 100, 20},           {100, 300, 20},
      {10, 20, 15},    {20, 10, 15},           {90, 270, 180},           {270, 90, 180},  // opposed
      {10, 190, 100},  {200, 20, 110},         {181, 0.5, 270.75},       {179, 359.5, 89.25},
      {359.5, 0.5, 0}, {0.25, 359.25, 359.75}, {123.25, 123.25, 123.25},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(composite_midpoint(c.a, c.b), c.midpoint) << c.a << " and " << c.b;
  }
}

TEST(CompositeMidpoint, AgreesWithTheShorterArcOverRandomPairs) {
  std::mt19937 random(20261220);
  std::uniform_real_distribution<float> longitude(0.0F, 360.0F);
  for (int i = 0; i < 20000; ++i) {
    const float a = longitude(random), b = longitude(random);
    const float m = composite_midpoint(a, b);
    ASSERT_GE(m, 0.0F);
    ASSERT_LT(m, 360.0F);
    // Equally far from both, on the shorter arc between them.
    EXPECT_NEAR(arc(m, a), arc(m, b), 1e-3) << a << " " << b;
    EXPECT_LE(arc(m, a), 90 + 1e-3) << a << " " << b;
    EXPECT_NEAR(arc(m, independent_midpoint(a, b)), 0, 1e-3) << a << " " << b;
  }
}

TEST(CompositeMidpoint, AbsentAndOutOfRangePlacementsStillGiveALongitude) {
  // 0 and below count as absent but are computed like the others.
  EXPECT_FLOAT_EQ(composite_midpoint(0, 100), 50);
  EXPECT_FLOAT_EQ(composite_midpoint(-20, 100), 40);
  EXPECT_FLOAT_EQ(composite_midpoint(0, 0), 0);
  EXPECT_FALSE(std::signbit(composite_midpoint(-360, -360)));  // stored as 0, not -0
  // A stored value beyond a full turn is still reduced into 0 up to 360.
  EXPECT_FLOAT_EQ(composite_midpoint(700, 740), 0);
  const float huge = composite_midpoint(3e30F, 1e30F);
  EXPECT_GE(huge, 0.0F);
  EXPECT_LT(huge, 360.0F);
}

// A corrupt record may hold numbers far beyond a turn (a stored single reaches
// about 1.7e38). Each is still taken into 0 up to 360, by its exact
// remainder, and the houses are rebuilt from it without end. An alarm ends
// the test should the work never finish.
TEST(CompositeMidpoint, NumbersFarBeyondATurnGiveTheirRemainder) {
  alarm(20);
  for (const float huge : {1.97505e36F, 8.34014e37F, 6.33483e22F, 5.93049e28F, 1.7e38F, 4e9F}) {
    SCOPED_TRACE(huge);
    const float expected = static_cast<float>(std::fmod(static_cast<double>(huge), 360.0));
    EXPECT_FLOAT_EQ(composite_midpoint(huge, huge), expected);
    EXPECT_FLOAT_EQ(composite_midpoint(-huge, -huge), expected == 0 ? 0 : 360 - expected);

    Placements one{}, two{};
    one.fill(huge);
    two.fill(huge);
    const CompositeCharts charts = make_composite("A", one, "B", two);
    for (int k = 1; k <= 32; ++k) {
      ASSERT_GE(charts.composite[k], -0.01F) << k;
      ASSERT_LT(charts.composite[k], 360.0F) << k;
    }
    EXPECT_NEAR(arc(charts.composite[25], expected + 90.0), 0, 1e-3);
  }
  alarm(0);
}

Placements placements_of(std::initializer_list<std::pair<int, float>> values) {
  Placements p{};
  for (auto [k, v] : values) p[k] = v;
  return p;
}

TEST(CompositeHouses, RebuiltFromTheMidheaven) {
  struct Case {
    float midheaven;
    float cusps[6];
  };
  const Case cases[] = {
      {300, {30, 60, 90, 120, 150, 180}},
      {0, {90, 120, 150, 180, 210, 240}},
      {270, {0, 30, 60, 90, 120, 150}},    // 360 is taken back to 0
      {250, {340, 10, 40, 70, 100, 130}},  // the turn comes at the second cusp
      {359.5, {89.5, 119.5, 149.5, 179.5, 209.5, 239.5}},
  };
  for (const Case& c : cases) {
    Placements midpoints = placements_of({{32, c.midheaven}, {25, 11}, {26, 22}, {31, 33}});
    const Placements composite = with_rebuilt_houses(midpoints);
    for (int h = 1; h <= 6; ++h) {
      EXPECT_NEAR(composite[24 + h], c.cusps[h - 1], 1e-4)
          << "MC " << c.midheaven << " house " << h;
    }
    EXPECT_EQ(composite[31], 33);  // the Vertex and the Midheaven stay
    EXPECT_EQ(composite[32], c.midheaven);
  }
}

TEST(CompositeHouses, ACuspWithinAHundredthOfAFullTurnIsTakenATurnBack) {
  // 359.995 lies above 359.99, so it becomes -0.005 and shows as 00AR00.
  const Placements composite = with_rebuilt_houses(placements_of({{32, 269.995F}}));
  EXPECT_NEAR(composite[25], -0.005, 1e-4);
  EXPECT_NEAR(composite[26], 29.995, 1e-4);
}

TEST(CompositeHouses, AgreeWithTheMidheavenOverRandomCharts) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> longitude(0.0F, 360.0F);
  for (int i = 0; i < 5000; ++i) {
    Placements one{}, two{};
    for (int k = 1; k <= 32; ++k) {
      one[k] = longitude(random);
      two[k] = longitude(random);
    }
    const CompositeCharts charts = make_composite("A", one, "B", two);
    for (int k = 1; k <= 32; ++k) {
      const double expected = independent_midpoint(one[k], two[k]);
      ASSERT_NEAR(arc(charts.midpoints[k], expected), 0, 1e-3) << k;
      if (k < 25 || k > 30) {
        ASSERT_EQ(charts.composite[k], charts.midpoints[k]) << k;
      }
    }
    const double midheaven = independent_midpoint(one[32], two[32]);
    for (int h = 1; h <= 6; ++h) {
      const float cusp = charts.composite[24 + h];
      ASSERT_NEAR(arc(cusp, independent_cusp(midheaven, h)), 0, 1e-3) << h;
      ASSERT_GT(cusp, -0.01F);
      ASSERT_LE(cusp, 359.99F);
    }
  }
}

TEST(CompositeList, OnlyPlacementsOfBothChartsAndNotTheCuspsTwoToSix) {
  Placements one{}, two{};
  for (int k = 1; k <= 32; ++k) one[k] = two[k] = 1;
  one[3] = 0;    // Venus absent in chart one
  two[12] = -1;  // Juno absent in chart two
  one[17] = two[17] = 0;
  for (int k = 1; k <= 32; ++k) {
    const bool expected = k != 3 && k != 12 && k != 17 && (k < 26 || k > 30);
    EXPECT_EQ(composite_listed(k, one, two), expected) << k;
  }
}

// Chart one at v - 1 and chart two at v + 1 have the midpoint v.
CompositeCharts charts_around(const Placements& values) {
  Placements one{}, two{};
  for (int k = 1; k <= 32; ++k) {
    one[k] = values[k] > 0 ? values[k] - 1 : 0;
    two[k] = values[k] > 0 ? values[k] + 1 : 0;
  }
  return make_composite("ONE", one, "TWO", two);
}

// Placement k at 10 k + 0.5 degrees.
Placements tens_and_a_half() {
  Placements values{};
  for (int k = 1; k <= 32; ++k) values[k] = 10.0F * static_cast<float>(k) + 0.5F;
  return values;
}

class ResultsScreen : public ::testing::Test {
 protected:
  Session session;
};

TEST_F(ResultsScreen, ThreeColumnsOfNineAndTheHouseLine) {
  draw_composite_results(charts_around(tens_and_a_half()));

  struct Cell {
    int row, column;
    std::string text;
  };
  const Cell cells[] = {
      {3, 7, "Sun  10.50  10AR30"},
      {5, 7, "Mer  20.50  20AR30"},
      {19, 7, "Plu  90.50  00CA30"},
      {3, 32, "Moo 100.50  10CA30"},
      {19, 32, "Had 180.50  00LI30"},
      {3, 57, "Zeu 190.50  10LI30"},
      {13, 57, "Pos 240.50  00SA30"},
      {15, 57, "Asc 250.50  10SA30"},  // the averaged Ascendant
      {17, 57, "Vtx 310.50  10AQ30"},
      {19, 57, "M.C 320.50  20AQ30"},
      // The cusps from the Midheaven 320.5: the Ascendant at 50.5.
      {23, 6, "1) 20TA30"},
      {23, 18, "2) 20GE30"},
      {23, 30, "3) 20CA30"},
      {23, 42, "4) 20LE30"},
      {23, 54, "5) 20VI30"},
      {23, 66, "6) 20LI30"},
  };
  for (const Cell& cell : cells) {
    EXPECT_EQ(session.text(cell.row, cell.column, static_cast<int>(cell.text.size())), cell.text)
        << cell.row << "," << cell.column << "\n"
        << session.screen_dump();
  }
  // Nothing between the entries, nothing after the ninth of a column.
  for (int column : {7, 32, 57}) {
    for (int row = 4; row <= 20; row += 2) {
      EXPECT_EQ(session.text(row, column, 18), std::string(18, ' ')) << row << "," << column;
    }
  }
  // The value in 15 on 1, the notation in 14 on 1.
  EXPECT_EQ(session.attribute(3, 7), 0x1F);
  EXPECT_EQ(session.attribute(3, 16), 0x1F);
  EXPECT_EQ(session.attribute(3, 19), 0x1E);
  EXPECT_EQ(session.attribute(3, 24), 0x1E);
}

TEST_F(ResultsScreen, TheRulesBetweenTheColumns) {
  draw_composite_results(charts_around(tens_and_a_half()));
  for (int row = 3; row <= 20; ++row) {
    for (int column : {28, 53}) {
      EXPECT_EQ(static_cast<unsigned char>(session.text(row, column, 1)[0]), 179) << row;
      EXPECT_EQ(session.attribute(row, column), 0x13);
    }
  }
  const std::string line = session.text(21, 7, 68);
  for (int i = 0; i < 68; ++i) {
    const unsigned char expected = (i == 28 - 7 || i == 53 - 7) ? 193 : 196;
    EXPECT_EQ(static_cast<unsigned char>(line[i]), expected) << i;
    EXPECT_EQ(session.attribute(21, 7 + i), 0x13);
  }
  EXPECT_EQ(session.text(21, 6, 1), " ");
  EXPECT_EQ(session.text(21, 75, 1), " ");
  // The window's frame: double lines on rows 1 and 25.
  EXPECT_EQ(static_cast<unsigned char>(session.text(1, 1, 1)[0]), 201);
  EXPECT_EQ(static_cast<unsigned char>(session.text(25, 80, 1)[0]), 188);
}

TEST_F(ResultsScreen, AbsentPlacementsLeaveNoGap) {
  Placements values = tens_and_a_half();
  values[1] = 0;  // no Sun
  const CompositeCharts charts = charts_around(values);
  draw_composite_results(charts);
  EXPECT_EQ(session.text(3, 7, 18), "Mer  20.50  20AR30");
  EXPECT_EQ(session.text(19, 7, 18), "Moo 100.50  10CA30");
  EXPECT_EQ(session.text(3, 32, 18), "Nod 110.50  20CA30");
  // 26 entries: the third column ends with the Midheaven at row 17.
  EXPECT_EQ(session.text(17, 57, 18), "M.C 320.50  20AQ30");
  EXPECT_EQ(session.text(19, 57, 18), std::string(18, ' '));
  // The absent Sun is still computed: 0 from 0 and 0 (stored when saved).
  EXPECT_EQ(charts.composite[1], 0);
}

TEST(CompositeReport, TheWholeReport) {
  Placements one = placements_of({{1, 350}, {4, 100}, {10, 10}, {32, 300}, {25, 12}});
  Placements two = placements_of({{1, 10}, {4, 300}, {10, 20}, {32, 300}});
  const CompositeCharts charts = make_composite("AL SMITH", one, "JO BROWN", two);

  const std::string expected =
      "Composite Placements For AL SMITH and JO BROWN\r\n" + std::string(64, '-') +
      "\r\n"
      "\r\n"
      "Sun   0.00  00AR00     Mar  20.00  20AR00     Moo  15.00  15AR00     \r\n"
      "M.C 300.00  00AQ00     "
      "\r\n\r\n     "
      "  House 1: 00TA00   House 2: 00GE00   House 3: 00CA00 "
      "\r\n     "
      "  House 4: 00LE00   House 5: 00VI00   House 6: 00LI00 "
      "\r\n"
      "\r\n"
      "From Data Table:   C:\\DATA\\NATAL.DAT\r\n"
      "Save As Chart Name: BOTH OF THEM\r\n"
      "\f";
  EXPECT_EQ(composite_report(charts, "C:\\DATA\\NATAL.DAT", "BOTH OF THEM"), expected);
}

TEST(CompositeReport, NoSaveLineWithoutALabelAndFullLinesOfThree) {
  Placements one = placements_of({{1, 30}, {2, 60}, {3, 90}, {32, 0.25}});
  Placements two = placements_of({{1, 30}, {2, 60}, {3, 90}});
  const std::string report = composite_report(make_composite("A", one, "B", two), "T.DAT", "");
  EXPECT_NE(report.find("Sun  30.00  00TA00     Mer  60.00  00GE00     Ven  90.00  00CA00     "
                        "\r\n\r\n\r\n       House 1: 00CA08 "),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("Save As"), std::string::npos);
  const std::string tail = "\r\n\r\nFrom Data Table:   T.DAT\r\n\f";
  ASSERT_GE(report.size(), tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

// The record as the table should hold it, built from the layout.
TestChart expected_composite(const std::string& label, const Placements& composite) {
  TestChart chart;
  chart.name = label;
  chart.year = chart.month = chart.day = 0;
  chart.time = chart.longitude = chart.latitude = 0;
  chart.type = 'C';
  chart.house_system = "Fixed";
  chart.zone = 0;
  for (int k = 1; k <= 32; ++k) chart.placement[k - 1] = composite[k];
  return chart;  // Aux, BodyAux 0; flags and reserved bytes blank
}

std::string bytes_of(const RecordBytes& record) {
  return std::string(record.begin(), record.end());
}

TEST(CompositeRecord, LaidOutAsATypeCChart) {
  const CompositeCharts charts = charts_around(tens_and_a_half());
  const ChartRecord record = composite_record("AL AND JO", charts.composite);
  const std::string bytes = bytes_of(encode_chart(record));
  EXPECT_EQ(bytes, testing::chart_bytes(expected_composite("AL AND JO", charts.composite)));
  EXPECT_EQ(bytes.substr(48, 16), "CFixed          ");
  // The Ascendant saved is the rebuilt one: 320.5 + 90 - 360.
  EXPECT_EQ(
      testing::mbf_single_value(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 68 + 24 * 4),
      50.5);
}

TEST(CompositeRecord, ALabelIsCutToThirtyCharacters) {
  const std::string label = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  const std::string bytes = bytes_of(encode_chart(composite_record(label, Placements{})));
  EXPECT_EQ(bytes.substr(0, 30), label.substr(0, 30));
  EXPECT_EQ(bytes[30], '\0');
}

class CompositeAppend : public ::testing::Test {
 protected:
  Session session;
  std::string two_charts() {
    TestChart first, second;
    first.name = "FIRST";
    second.name = "SECOND";
    second.aux2 = 5;
    return testing::chart_bytes(first) + testing::chart_bytes(second);
  }
};

TEST_F(CompositeAppend, TheCompositeBecomesTheNextChart) {
  const std::string before = two_charts();
  session.write_file("T.DAT", before + std::string(50, 'x'));  // a partial record at the end
  const Placements composite = charts_around(tens_and_a_half()).composite;
  {
    TableOpening opening = OpenTable("T.DAT");
    ASSERT_TRUE(opening.ok());
    ASSERT_TRUE(append_composite(opening.table, "MIX", composite));
    EXPECT_EQ(ChartCount(opening.table), 3);
    ASSERT_TRUE(append_composite(opening.table, "MIX", composite));
  }
  const std::string record = testing::chart_bytes(expected_composite("MIX", composite));
  EXPECT_EQ(session.read_file("T.DAT"), before + record + record);
}

TEST_F(CompositeAppend, AFailedWriteLeavesTheTableAsItWas) {
  const std::string before = two_charts();
  session.write_file("T.DAT", before);
  TableOpening opening = OpenTable("T.DAT");
  ASSERT_TRUE(opening.ok());

  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit limited = previous;
  limited.rlim_cur = 1000;  // room for half of the new record
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool written = append_composite(opening.table, "MIX", Placements{});
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ChartCount(opening.table), 2);
  CloseTable(opening.table);
  EXPECT_EQ(session.read_file("T.DAT"), before);
}

}  // namespace
}  // namespace quor
