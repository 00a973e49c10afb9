// The printed house grid: the whole printout of a small synastry pair
// against a fixture written out by hand, and the pieces the programs differ
// in.
#include "housegrid/report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "housegrid/printing.h"
#include "lib/open_files.h"
#include "tests/support/session.h"

namespace quor {
namespace {

const std::string kBorder =
    "+------------------+------------------+------------------+------------------+";
const std::string kFourBoxes =
    "|                  |                  |                  |                  |";
const std::string kSides =
    "|                  |                                     |                  |";
const std::string kRuled =
    "|                  | ___________________________________ |                  |";

// Chart one: cusps from 15 degrees Aries in equal steps, eleven bodies in
// house 1 (Saturn retrograde), the Vertex in house 3. Chart two: the Sun in
// house 7, Mercury retrograde in house 11, the Vertex in house 12 (across
// 0 degrees).
ChartRecord chart_one() {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text("ABCDEFGHIJKLMNOPQRST", kNameWidth);
  const float bodies[] = {20.5f, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  for (int p = 1; p <= 11; ++p) chart.Placement[p] = bodies[p - 1];
  for (int i = 0; i < 6; ++i) chart.Placement[25 + i] = 15.0f + 30.0f * static_cast<float>(i);
  chart.Placement[31] = 100;
  chart.Placement[32] = 285;
  chart.RetroFlag[5] = 'R';   // Saturn
  chart.RetroFlag[11] = 'R';  // Juno: absent, so never printed
  return chart;
}

ChartRecord chart_two() {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text("TWENTY CHARACTERS XY", kNameWidth);
  chart.Placement[1] = 200;
  chart.Placement[2] = 320;
  chart.RetroFlag[1] = 'R';
  chart.Placement[25] = 99;  // chart two's own cusps play no part in chart one's houses
  chart.Placement[31] = 350;
  return chart;
}

std::string hand_built_synastry_printout() {
  const std::string b13(13, ' ');
  std::vector<std::string> lines = {
      "Chart Of \"ABCDEFGHIJKLMNO\" And \"TWENTY CHARACTE\" In \"ABCDEFGHIJKLMNO's\" Houses.",
      "From Data Table: DEMO.DAT",
      std::string(77, '='),
      "",
      "",
      b13 + "15AQ00" + b13 + "15CP00" + b13 + "15SA00" + b13 + "15SC00",
      kBorder,
      "| 20AQ00 Mer Rx    |                  |                  |                  |",
  };
  for (int i = 0; i < 9; ++i) lines.push_back(kFourBoxes);
  lines.push_back(kBorder);
  lines.push_back("| 20PI00 Vtx       |                                     | 20LI00 Sun       |");
  lines.push_back("|                  | Comments:                           |                  |");
  lines.push_back(kSides);
  lines.push_back(kSides);
  lines.push_back(kRuled);
  lines.push_back(kSides);
  lines.push_back(kSides);
  lines.push_back(kRuled + "15");
  lines.push_back(kSides + "LI");
  lines.push_back(kSides + "00");
  lines.push_back("+------------------+ ___________________________________ +------------------+");
  lines.push_back("| Sun 20AR30       |                                     |                  |");
  lines.push_back("| Mer 21AR00       |                                     |                  |");
  lines.push_back("| Ven 22AR00       | ___________________________________ |                  |");
  lines.push_back("| Mar 23AR00       |                                     |                  |");
  lines.push_back("| Jup 24AR00       |                                     |                  |");
  lines.push_back("| Sat 25AR00 Rx    | ___________________________________ |                  |");
  lines.push_back("| Ura 26AR00       |                                     |                  |");
  lines.push_back(
      "| Nep 27AR00       |                                     |                  |15");
  lines.push_back(
      "| Plu 28AR00       | ___________________________________ |                  |VI");
  lines.push_back(
      "| Moo 29AR00       |                                     |                  |00");
  lines.push_back(kBorder);
  lines.push_back("|                  | Vtx 10CA00       |                  |                  |");
  for (int i = 0; i < 9; ++i) lines.push_back(kFourBoxes);
  lines.push_back(kBorder);
  lines.push_back("15TA00" + b13 + "15GE00" + b13 + "15CA00" + b13 + "15LE00" + b13);
  lines.push_back("");
  lines.push_back(
      "Placements For \"ABCDEFGHIJKLMNO\" Are Shown As Planet Name Then Sign Notation.");
  lines.push_back(
      "Placements For \"TWENTY CHARACTE\" Are Shown As Sign Notation Then Planet Name.");
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + "\f";
}

HouseGridReport synastry_report(const ChartRecord& one, const ChartRecord& two) {
  const std::string name_one = "ABCDEFGHIJKLMNOPQRST", name_two = "TWENTY CHARACTERS XY";
  HouseGridReport report;
  report.title = synastry_title(name_one, name_two, name_one);
  report.table_file = "DEMO.DAT";
  report.cusps = chart_cusps(one);
  report.charts = {{&one, placement_houses(report.cusps, one), false},
                   {&two, placement_houses(report.cusps, two), true}};
  const auto trailer = synastry_trailer(name_one, name_two);
  report.counted_trailer.assign(trailer.begin(), trailer.end());
  return report;
}

std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(bytes.substr(at, end - at));
  }
  lines.push_back(bytes.substr(at));
  return lines;
}

TEST(HouseGridReport, SynastryPrintoutMatchesTheHandBuiltPage) {
  const ChartRecord one = chart_one(), two = chart_two();
  const std::string printed = report_bytes(synastry_report(one, two));
  const std::string expected = hand_built_synastry_printout();
  const std::vector<std::string> got = lines_of(printed), want = lines_of(expected);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  EXPECT_EQ(printed, expected);
}

TEST(HouseGridReport, SquareLinesAreSeventySevenWideExceptTheCuspPieces) {
  const ChartRecord one = chart_one(), two = chart_two();
  const auto square = report_square(synastry_report(one, two));
  for (int n = 1; n <= kReportLines; ++n) {
    const bool piece = (n >= 20 && n <= 22) || (n >= 31 && n <= 33);
    EXPECT_EQ(square[n - 1].size(), piece ? 79u : 77u) << "line " << n;
  }
}

TEST(HouseGridReport, CountersOfBothPrograms) {
  const ChartRecord one = chart_one(), two = chart_two();
  HouseGridReport synastry = synastry_report(one, two);
  HouseGridReport significators;
  significators.title = significator_title("ABCDEFGHIJKLMNOPQRST");
  significators.cusps = chart_cusps(one);
  significators.charts = {{&one, placement_houses(significators.cusps, one), false}};
  significators.uncounted_trailer = {significator_trailer("[Natal     ]", 15)};
  auto count = [](const HouseGridReport& report, bool counted_lines) {
    const auto steps = report_steps(report);
    return std::count_if(steps.begin(), steps.end(), [&](const ReportStep& step) {
      return counted_lines ? step.kind == ReportStep::Kind::line && step.counted
                           : step.kind == ReportStep::Kind::work;
    });
  };
  EXPECT_EQ(count(synastry, true), 52);
  EXPECT_EQ(count(significators, true), 50);
  // Templates, top cusp labels, slot cells, charts, boxes.
  EXPECT_EQ(count(synastry, false), 45 + 4 + 144 + 2 + 12);
  EXPECT_EQ(count(significators, false), 45 + 4 + 144 + 1 + 12);

  const std::vector<std::string> lines = lines_of(report_bytes(significators));
  EXPECT_EQ(lines.front(), "Chart Of \"ABCDEFGHIJKLMNOPQRST\"");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Chart Significator Used Was: [Natal     ] Valued At   15.00");
  EXPECT_EQ(lines.back(), "\f");
}

TEST(HouseGridReport, EntriesAndFlags) {
  ChartRecord chart = blank_chart();
  chart.Placement[1] = 12.5666f;  // 12AR34
  chart.Placement[24] = 359.99f;
  chart.Placement[31] = 12.5666f;
  chart.RetroFlag[0] = 'R';
  chart.RetroFlag[23] = 'X';
  struct Case {
    int placement;
    bool sign_first;
    const char* entry;
  };
  const Case cases[] = {
      {1, false, "Sun 12AR34 Rx"}, {1, true, "12AR34 Sun Rx"}, {24, false, "Pos 29PI59X"},
      {31, false, "Vtx 12AR34"},   {31, true, "12AR34 Vtx"},
  };
  for (const Case& c : cases) EXPECT_EQ(report_entry(chart, c.placement, c.sign_first), c.entry);
  chart.RetroFlag[0] = '\f';  // never a printer control code
  EXPECT_EQ(report_entry(chart, 1, false), "Sun 12AR34 ");
}

TEST(HouseGridReport, AnEleventhEntryOfChartTwoGivesWayToChartOne) {
  ChartRecord one = blank_chart(), two = blank_chart();
  for (int p = 1; p <= 6; ++p) one.Placement[p] = 10 + static_cast<float>(p);
  for (int p = 1; p <= 6; ++p) two.Placement[p] = 20 + static_cast<float>(p);
  HouseGridReport report;
  report.cusps = equal_house_cusps(0.001f);
  report.charts = {{&one, placement_houses(report.cusps, one), false},
                   {&two, placement_houses(report.cusps, two), true}};
  const auto square = report_square(report);
  // House 1: lines 24-33; six of chart one, then four of chart two.
  EXPECT_EQ(square[23].substr(2, 10), "Sun 11AR00");
  EXPECT_EQ(square[28].substr(2, 10), "Sat 16AR00");
  EXPECT_EQ(square[29].substr(2, 10), "21AR00 Sun");
  EXPECT_EQ(square[32].substr(2, 10), "24AR00 Mar");
  for (const std::string& line : square) EXPECT_EQ(line.find("25AR00"), std::string::npos);
}

TEST(HouseGridReport, ProgressCountersEndAtTheLinesAndStepsOfTheReport) {
  testing::Session session;
  const ChartRecord one = chart_one(), two = chart_two();
  print_report_with_progress(synastry_report(one, two));
  EXPECT_EQ(session.text(11, 19, 20), "Printing   Line:  52");
  EXPECT_EQ(session.text(13, 19, 20), "Working On Line: 207");
  EXPECT_EQ(session.attribute(11, 36), 0x7E);
  close_all_files();
  EXPECT_EQ(session.backend().printed(), hand_built_synastry_printout());
}

}  // namespace
}  // namespace quor
