// The harmonic and solar arc charts: the 5th harmonic of demo charts worked
// out by hand, random harmonics against an independent computation, and the
// records' 400 bytes against a layout written out here.
#include "harmac/derived_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "common/data_table.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

using testing::chart_bytes;
using testing::TestChart;

ChartRecord demo_chart(int number) {
  TableOpening opening = OpenTable(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT");
  EXPECT_TRUE(opening.ok());
  return *ReadChart(opening.table, number);
}

TEST(HarmonicChart, FifthHarmonicOfDemoCharts) {
  // demo/DEMO.csv's longitudes times 5, whole turns taken off.
  struct Case {
    int chart, placement;
    double harmonic;
  };
  const Case cases[] = {
      {1, 1, 322.57185},   // Sun 280.51437 x 5 = 1402.57185 - 3 x 360
      {1, 10, 337.72265},  // Moon 67.54453 x 5 = 337.72265
      {1, 4, 191.97235},   // Mars 182.39447 x 5 = 911.97235 - 2 x 360
      {1, 11, 60.42915},   // node 12.08583 x 5
      {1, 25, 121.44580},  // Ascendant 24.28916 x 5
      {1, 26, 305.84310},  // cusp 2 61.16862 x 5
      {1, 31, 222.32910},  // Vertex 188.46582 x 5 = 942.3291 - 720
      {1, 32, 318.02400},  // Midheaven 279.60480 x 5 = 1398.024 - 1080
      {2, 1, 281.30980},   // Sun 344.26196 x 5 = 1721.3098 - 1440
      {2, 9, 13.50805},    // Pluto 74.70161 x 5 = 373.50805 - 360
      {2, 25, 208.19335},  // Ascendant 329.63867 x 5 = 1648.19335 - 1440
      {2, 16, 241.35285},  // Chiron 264.27057 x 5 = 1321.35285 - 1080
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chart) + " " + std::string(kPlacementNames[c.placement]));
    const ChartRecord harmonic = harmonic_chart(demo_chart(c.chart), 5);
    // The table holds singles: 5 times the last bit of a single is 0.0001.
    EXPECT_NEAR(harmonic.Placement[c.placement], c.harmonic, 2e-4);
  }
  const ChartRecord harmonic = harmonic_chart(demo_chart(1), 5);
  EXPECT_EQ(harmonic.Name, "H5 LONDON NOON 1 JAN 1950     ");
  EXPECT_EQ(harmonic.HouseSystem, "Harmonic 5     ");
  EXPECT_EQ(chart_type_word(harmonic.ChartType), "Harmonic");
}

TEST(HarmonicChart, StoredLongitudes) {
  EXPECT_EQ(harmonic_longitude(72, 5), kStoredZero);  // 360 is 0, and 0 would read as absent
  EXPECT_EQ(harmonic_longitude(120, 3), kStoredZero);
  EXPECT_EQ(harmonic_longitude(10.5f, 3), 31.5f);
  EXPECT_EQ(harmonic_longitude(359.5f, 2), 359.0f);
  EXPECT_EQ(harmonic_longitude(1, 180), 180.0f);
  EXPECT_EQ(directed_longitude(350, 23.25), 13.25f);
  EXPECT_EQ(directed_longitude(10, -10), kStoredZero);
  EXPECT_EQ(directed_longitude(10, -20), 350.0f);
  // Just below 360 in double, 360 as a single: the circle's 0.
  EXPECT_EQ(stored_longitude(359.999999999), kStoredZero);
  EXPECT_EQ(stored_longitude(720.25), 0.25f);
}

// N times a single, with whole turns taken off, computed apart from the
// code: the product of a single and a whole number up to 180 is exact in
// double, and so is taking off whole turns of 360.
float independent_harmonic(float natal, int harmonic) {
  const double product = static_cast<double>(natal) * harmonic;
  double rest = product - 360 * std::floor(product / 360);
  if (rest >= 360) rest -= 360;
  if (rest < 0) rest += 360;
  const auto single = static_cast<float>(rest);
  return single == 0 || single == 360 ? 0.00001F : single;
}

TEST(HarmonicChart, RandomHarmonicsAgainstAnIndependentComputation) {
  std::mt19937 random(180);
  std::uniform_real_distribution<float> longitude(0, 360);
  std::uniform_real_distribution<float> speed(-2, 15);
  std::uniform_int_distribution<int> harmonic_of(kLowestHarmonic, kHighestHarmonic);
  std::bernoulli_distribution absent(0.1);
  for (int trial = 0; trial < 200; ++trial) {
    ChartRecord natal = blank_chart();
    for (int k = 1; k <= kPlacementCount; ++k) {
      natal.Placement[k] = absent(random) ? (trial % 2 ? 0.0F : -5.0F) : longitude(random);
      if (k <= kBodyCount) natal.BodyAux[k] = speed(random);
    }
    const int harmonic = harmonic_of(random);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", harmonic " + std::to_string(harmonic));
    const ChartRecord derived = harmonic_chart(decode_chart(encode_chart(natal)), harmonic);
    for (int k = 1; k <= kPlacementCount; ++k) {
      if (natal.Placement[k] > 0) {
        EXPECT_EQ(derived.Placement[k], independent_harmonic(natal.Placement[k], harmonic)) << k;
        if (k <= kBodyCount) {
          EXPECT_EQ(derived.BodyAux[k], natal.BodyAux[k] * harmonic) << k;
        }
      } else {
        EXPECT_EQ(derived.Placement[k], natal.Placement[k]) << k;
      }
    }
  }
}

// A natal chart as table bytes: every field set, Reserved not blank.
TestChart natal_fixture() {
  TestChart chart;
  chart.name = "JOHN SMITH";
  chart.year = 1961;
  chart.month = 8;
  chart.day = 4;
  chart.time = 19.4f;
  chart.longitude = 157.49f;
  chart.latitude = 21.18f;
  chart.type = 'G';
  chart.house_system = "Placidus";
  chart.zone = 10;
  const std::pair<int, float> placed[] = {{1, 132.5f},   {2, 120.0f},  {4, 350.0f},  {10, 10.5f},
                                          {11, 72.0f},   {25, 18.25f}, {26, 50.0f},  {27, 81.0f},
                                          {28, 108.25f}, {29, 140.0f}, {30, 170.0f}, {31, 200.0f},
                                          {32, 288.25f}};
  for (const auto& [k, x] : placed) chart.placement[static_cast<std::size_t>(k - 1)] = x;
  chart.body_aux[0] = 0.95f;
  chart.body_aux[1] = -0.5f;
  chart.body_aux[3] = 0.25f;
  chart.body_aux[9] = 12.5f;
  chart.body_aux[10] = -0.05f;
  chart.retro = std::string(24, ' ');
  chart.retro[1] = 'R';
  chart.retro[10] = 'R';
  chart.aux1 = 2437516.75;
  chart.aux2 = 0;
  chart.aux3 = 291.5;
  chart.reserved = "LEFT BY ANOTHER PROGRAM" + std::string(37, '*');
  return chart;
}

ChartRecord decoded(const std::string& bytes) {
  RecordBytes record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return decode_chart(record);
}

std::string encoded(const ChartRecord& chart) {
  const RecordBytes bytes = encode_chart(chart);
  return std::string(bytes.begin(), bytes.end());
}

TEST(DerivedRecords, TheHarmonicRecordsBytes) {
  const TestChart natal = natal_fixture();
  TestChart expected = natal;
  expected.name = "H3 JOHN SMITH";
  expected.type = 'N';
  expected.house_system = "Harmonic 3";
  // Three times each present placement, whole turns off; Mercury's 120
  // times 3 is a whole turn, stored as 0.00001.
  const std::pair<int, float> harmonics[] = {
      {1, 37.5f},   {2, 0.00001f}, {4, 330.0f},  {10, 31.5f},   {11, 216.0f},
      {25, 54.75f}, {26, 150.0f},  {27, 243.0f}, {28, 324.75f}, {29, 60.0f},
      {30, 150.0f}, {31, 240.0f},  {32, 144.75f}};
  for (const auto& [k, x] : harmonics) expected.placement[static_cast<std::size_t>(k - 1)] = x;
  // Each body moves three times as fast; the "R"s stay.
  expected.body_aux[0] = 0.95f * 3;
  expected.body_aux[1] = -1.5f;
  expected.body_aux[3] = 0.75f;
  expected.body_aux[9] = 37.5f;
  expected.body_aux[10] = -0.05f * 3;
  expected.reserved = std::string(60, ' ');
  EXPECT_EQ(encoded(harmonic_chart(decoded(chart_bytes(natal)), 3)), chart_bytes(expected));
}

TEST(DerivedRecords, TheSolarArcRecordsBytes) {
  const TestChart natal = natal_fixture();
  TestChart expected = natal;
  expected.name = "SA 06/15/2024 JOHN SMITH";
  expected.type = 'A';
  // Each present placement 23.25 on; the house system's name stays.
  const std::pair<int, float> directed[] = {
      {1, 155.75f},  {2, 143.25f},  {4, 13.25f},   {10, 33.75f}, {11, 95.25f},
      {25, 41.5f},   {26, 73.25f},  {27, 104.25f}, {28, 131.5f}, {29, 163.25f},
      {30, 193.25f}, {31, 223.25f}, {32, 311.5f}};
  for (const auto& [k, x] : directed) expected.placement[static_cast<std::size_t>(k - 1)] = x;
  expected.body_aux = {};
  expected.retro = std::string(24, ' ');
  expected.reserved = std::string(60, ' ');
  EXPECT_EQ(encoded(solar_arc_chart(decoded(chart_bytes(natal)), 23.25, 6, 15, 2024)),
            chart_bytes(expected));
}

TEST(DerivedRecords, Labels) {
  EXPECT_EQ(harmonic_label(5, "JOHN SMITH" + std::string(20, ' ')),
            "H5 JOHN SMITH" + std::string(17, ' '));
  EXPECT_EQ(harmonic_label(180, std::string(30, 'X')), "H180 " + std::string(25, 'X'));
  EXPECT_EQ(arc_label(1, 2, 1999, std::string(30, 'X')), "SA 01/02/1999 " + std::string(16, 'X'));
  EXPECT_EQ(arc_label(12, 31, 2024, ""), "SA 12/31/2024" + std::string(17, ' '));
}

}  // namespace
}  // namespace quor
