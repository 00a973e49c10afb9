// The chart display: its heading, the placements with their signs,
// retrograde marks and houses, the cusps, and the printed text.
#include "one/one.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/chart_names.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

using testing::Session;

using testing::kAbbreviations;
using testing::kSigns;
// The columns start 25 apart and an entry with its house takes 22 characters, so three blanks part
// one column from the next.
constexpr int kEntryColumns[3] = {6, 31, 56};
constexpr int kEntryRow = 9;

// Binary mode keeps each byte as stored, which the 400-byte records of the demonstration table
// need. A file that cannot be opened gives an empty string, so callers notice it only through
// their own checks on the text or its size.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Degrees within the sign, the sign, minutes rounded without a carry.
std::string notation(double x) {
  // For 280.5 this gives d = 280, sign 9 and 10 degrees within it, with 30 minutes: "10CP30". x
  // has to be at least 0 and below 360, or the index into kSigns leaves 0 to 11.
  const double d = std::floor(x);
  const int sign = static_cast<int>(d) / 30;
  // Half a minute rounds up, but the degree is never raised: 299.99 gives 59.4 + 0.5, so 59, while
  // a fraction of 0.995 would print as 60 minutes of the same degree.
  const int minutes = static_cast<int>(std::floor((x - d) * 60 + 0.5));
  char text[16];
  std::snprintf(text, sizeof text, "%02d%s%02d", static_cast<int>(d) - 30 * sign, kSigns[sign],
                minutes);
  return text;
}

// The house whose arc, going forward from its cusp, holds x. (Ties on a cusp
// are not decided here; the charts used have none.)
int house_by_arcs(double x, const double cusps[13]) {
  // fmod keeps the sign of its first argument, so 720 is added to make it positive. From 330 to 15
  // the sum is 405, an arc of 45 across 0 degrees.
  auto forward = [](double from, double to) { return std::fmod(to - from + 720.0, 360.0); };
  for (int j = 1; j <= 12; ++j) {
    // House 12 ends at cusp 1, which closes the circle.
    const int next = j == 12 ? 1 : j + 1;
    if (forward(cusps[j], x) < forward(cusps[j], cusps[next])) return j;
  }
  // 0 stands for "no house"; entry() turns it into blanks.
  return 0;
}

// Builds the text expected for one placement: 3 + 1 + 6 + 1 + 6 + 1 + 1 = 19 characters, and three
// more when the chart has a house column. The widths 19 and 22 used by the tests come from here.
std::string entry(int k, double x, bool retro, int house, bool houses) {
  char text[40];
  std::snprintf(text, sizeof text, "%-3s %6.2f %s %c", kAbbreviations[k], x, notation(x).c_str(),
                retro ? 'R' : ' ');
  std::string result = text;
  if (houses) {
    char h[8];
    // Without a house the format has no conversion and the number passed is ignored; the three
    // blanks keep the entry at 22 characters.
    std::snprintf(h, sizeof h, house > 0 ? " %2d" : "   ", house);
    result += h;
  }
  return result;
}

// The chart most tests start from, each changing its own copy. Slots 25 to 30 hold the cusps of
// houses 1 to 6, here equal houses from 10 degrees, and slots 31 and 32 show as Vtx and M.C. The
// slots not listed stay blank, so seven entries are displayed.
ChartRecord small_chart() {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text("SMALL CHART", 30);
  chart.Year = 1950;
  chart.Month = 1;
  chart.Day = 1;
  chart.Time = 12;
  chart.Longitude = 0.07f;
  chart.Latitude = 51.3f;
  chart.ChartType = "G";
  chart.HouseSystem = fit_text("Equal", 15);
  const std::pair<int, float> placements[] = {
      {1, 280.5f}, {2, 299.99f}, {4, 182.4f}, {10, 67.25f}, {11, 12.08f}, {25, 10},     {26, 40},
      {27, 70},    {28, 100},    {29, 130},   {30, 160},    {31, 190},    {32, 280.75f}};
  for (const auto& [k, x] : placements) chart.Placement[static_cast<std::size_t>(k)] = x;
  // One character for each of the slots 1 to 24, counted from 0: slot 4 has its mark at index 3,
  // although Placement is indexed by the slot number itself.
  chart.RetroFlag = std::string(24, ' ');
  chart.RetroFlag[3] = 'R';   // Mars
  chart.RetroFlag[10] = 'R';  // Node
  chart.RetroFlag[2] = 'R';   // Venus, absent: no mark shown anywhere
  return chart;
}

TEST(ChartReport, PrintedTextMatchesTheFixture) {
  std::string text;
  // Each line gets a plain line feed, the last one too, so the fixture has to end with one. Any
  // change to the report's layout needs the same change in report.txt.
  for (const std::string& line : report_lines(3, small_chart())) text += line + "\n";
  EXPECT_EQ(text, read_text(std::string(QUOR_ONE_FIXTURES) + "/report.txt"));
}

TEST(ChartHeading, ShowsTheRecordAsStored) {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text("JOHN SMITH", 30);
  chart.Year = 1985;
  chart.Month = 5;
  chart.Day = 14;
  chart.Time = 10.5f;
  chart.Zone = -5;
  chart.Longitude = -74.0f;
  chart.Latitude = -40.43f;
  // The type letter counts in either case: "g" here and "G" in small_chart() both read Geocentric.
  chart.ChartType = "g";
  chart.HouseSystem = fit_text("Placidus", 15);
  // Aux2 decides the letter after the type: 1 shows S, and the 0 set in the cases below shows T.
  chart.Aux2 = 1;
  // Five digits fill the chart number's field; shorter numbers are padded on the left, as in
  // "Chart     3:".
  const auto lines = heading_lines(12345, chart);
  EXPECT_EQ(lines[0], "Chart 12345: JOHN SMITH");
  EXPECT_EQ(lines[1],
            "Date:  5/14/1985   Time: 10.50   Zone:  -5.00   Long:  -74.00   Lat: -40.43");
  EXPECT_EQ(lines[2], "Type: Geocentric   S   Houses: Placidus");

  struct Case {
    const char* type;
    const char* word;
  };
  // The words are padded to 12 characters so that the letter after them keeps its column. Both "x"
  // and a blank give Harmonic.
  for (const Case& c :
       {Case{"C", "Composite   "}, Case{"h", "Heliocentric"}, Case{"A", "Arc         "},
        Case{"x", "Harmonic    "}, Case{" ", "Harmonic    "}}) {
    chart.ChartType = c.type;
    chart.Aux2 = 0;
    EXPECT_EQ(heading_lines(1, chart)[2], std::string("Type: ") + c.word + " T   Houses: Placidus")
        << c.type;
  }
}

// Gives each test its own Session, whose screen draw_chart_display() writes to and at() reads
// back.
class DisplayTest : public ::testing::Test {
 protected:
  std::string at(int row, int column, int length) const {
    return session.text(row, column, length);
  }
  // The entries shown, in the order the columns are filled.
  std::vector<std::string> shown_entries(std::size_t count, int width) const {
    // Rounds up to whole rows: 7 entries need 3 rows and 14 need 5. With no entries rows is 0, but
    // the loop that divides by it does not run.
    const std::size_t rows = (count + 2) / 3;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
      // Entries run down a column before the next one starts: with 3 rows, the fourth (i = 3) is
      // at the top of the second column.
      texts.push_back(at(kEntryRow + static_cast<int>(i % rows), kEntryColumns[i / rows], width));
    }
    return texts;
  }
  Session session;
};

TEST_F(DisplayTest, ScreenShowsHeadingPlacementsAndCuspsInTheSuiteColours) {
  draw_chart_display(3, small_chart());
  EXPECT_EQ(at(2, 4, 24), "Chart     3: SMALL CHART");
  EXPECT_EQ(session.attribute(2, 4), 0x1f);   // 15 on 1
  // "Chart     3: " takes 13 characters from column 4, so the name starts at column 17 in its own
  // colour.
  EXPECT_EQ(session.attribute(2, 17), 0x1e);  // the label in 14 on 1
  EXPECT_EQ(at(3, 4, 75),
            "Date:  1/ 1/1950   Time: 12.00   Zone:   0.00   Long:    0.07   Lat:  51.30");
  EXPECT_EQ(at(4, 4, 36), "Type: Geocentric   T   Houses: Equal");
  // The column headings on their bar, over the rules.
  EXPECT_EQ(at(6, 6, 22), "Pla   Long Sign   R Hs");
  EXPECT_EQ(at(6, 56, 22), "Pla   Long Sign   R Hs");
  EXPECT_EQ(session.attribute(6, 3), 0x06);
  EXPECT_EQ(at(7, 3, 76), std::string(76, '_'));
  EXPECT_EQ(session.attribute(7, 3), 0x0e);
  EXPECT_EQ(session.attribute(8, 3), 0x3e);
  // Entries follow the slot order. The Vertex at 190 lies exactly on cusp 7 and counts as house 6,
  // since the lower house is tested first and includes its end. The M.C. has no house.
  const std::vector<std::string> expected = {"Sun 280.50 10CP30   10", "Mer 299.99 29CP59   10",
                                             "Mar 182.40 02LI24 R  6", "Moo  67.25 07GE15    2",
                                             "Nod  12.08 12AR05 R  1", "Vtx 190.00 10LI00    6",
                                             "M.C 280.75 10CP45     "};
  EXPECT_EQ(shown_entries(7, 22), expected);
  EXPECT_EQ(session.attribute(9, 6), 0x30);  // 0 on 3
  // Seven entries fill rows 9 to 11, so the row below must be empty.
  EXPECT_EQ(at(12, 6, 72), std::string(72, ' '));
  EXPECT_EQ(at(19, 6, 11), "House Cusps");
  EXPECT_EQ(at(20, 6, 70),
            " 1: 10AR00   2: 10TA00   3: 10GE00   4: 10CA00   5: 10LE00   6: 10VI00");
  // Only six cusps are stored; the others lie opposite. Cusp 7 is 10 + 180 = 190, or 10LI00.
  EXPECT_EQ(at(21, 6, 70),
            " 7: 10LI00   8: 10SC00   9: 10SA00  10: 10CP00  11: 10AQ00  12: 10PI00");
  EXPECT_EQ(at(24, 16, 50), "F2 - New Chart   F9 - Printer   F10 - Shell To DOS");
  EXPECT_EQ(session.attribute(24, 16), 0x1e);
  EXPECT_EQ(session.attribute(24, 19), 0x1f);
  EXPECT_FALSE(session.backend().cursor_visible());
}

TEST_F(DisplayTest, AChartWithoutCuspsHasNoHouseColumn) {
  ChartRecord chart = small_chart();
  // All six cusps at 0 mean the chart has none, so "Hs" disappears from the headings and the cusp
  // rows give way to a message.
  for (int k = 25; k <= 30; ++k) chart.Placement[static_cast<std::size_t>(k)] = 0;
  draw_chart_display(3, chart);
  EXPECT_EQ(at(6, 6, 25), "Pla   Long Sign   R      ");
  EXPECT_EQ(at(9, 6, 25), "Sun 280.50 10CP30        ");
  EXPECT_EQ(at(10, 31, 19), "Nod  12.08 12AR05 R");
  EXPECT_EQ(at(20, 6, 29), "No House Cusps In This Chart.");
  EXPECT_EQ(at(21, 6, 70), std::string(70, ' '));
  const std::vector<std::string> lines = report_lines(3, chart);
  EXPECT_EQ(lines[4], "Pla   Long Sign   R      Pla   Long Sign   R      Pla   Long Sign   R");
  // Printed lines run across the columns: with three rows the first line holds entries 1, 4 and 7.
  // Trailing blanks are cut here, unlike on the screen.
  EXPECT_EQ(lines[5], "Sun 280.50 10CP30        Moo  67.25 07GE15        M.C 280.75 10CP45");
  EXPECT_EQ(lines.back(), "No House Cusps In This Chart.");
}

// A chart calculated with the cusps switched off keeps its Ascendant but not
// the cusps of houses 2 to 6: no house can be found, and only the cusps it
// holds are shown.
TEST_F(DisplayTest, AChartWithOnlyItsAscendantHasNoHouseColumn) {
  ChartRecord chart = small_chart();
  // Starts at 26 so that cusp 1 keeps its 10 degrees.
  for (int k = 26; k <= 30; ++k) chart.Placement[static_cast<std::size_t>(k)] = 0;
  draw_chart_display(3, chart);
  EXPECT_EQ(at(6, 6, 25), "Pla   Long Sign   R      ");
  EXPECT_EQ(at(9, 6, 25), "Sun 280.50 10CP30        ");
  EXPECT_EQ(at(10, 31, 22), "Nod  12.08 12AR05 R   ");
  // An absent cusp keeps its number and leaves its value blank. Cusp 7 still shows because it is
  // derived from cusp 1.
  const std::string first = " 1: 10AR00   2:          3:          4:          5:          6:";
  const std::string second = " 7: 10LI00   8:          9:         10:         11:         12:";
  // The screen is compared over all 72 columns, padded with blanks, to catch anything left to the
  // right of the last number.
  EXPECT_EQ(at(20, 6, 72), first + std::string(72 - first.size(), ' '));
  EXPECT_EQ(at(21, 6, 72), second + std::string(72 - second.size(), ' '));
  const std::vector<std::string> lines = report_lines(3, chart);
  EXPECT_EQ(lines[4], "Pla   Long Sign   R      Pla   Long Sign   R      Pla   Long Sign   R");
  EXPECT_EQ(lines[5], "Sun 280.50 10CP30        Moo  67.25 07GE15        M.C 280.75 10CP45");
  // size() is unsigned, so size() - 2 would wrap around on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], first);
  EXPECT_EQ(lines.back(), second);
}

TEST_F(DisplayTest, CompositeChartUsesItsRebuiltEqualHouses) {
  // A composite Midheaven of 300 gives the Ascendant 30 and cusps 60 to 180.
  ChartRecord chart = blank_chart();
  chart.Name = fit_text("COMPOSITE", 30);
  chart.ChartType = "C";
  chart.HouseSystem = fit_text("Fixed", 15);
  // Slot 31 is left out, so no Vertex is listed and the M.C. comes right after the Moon.
  const std::pair<int, float> placements[] = {{1, 45},   {2, 200},  {3, 15},  {4, 30},  {5, 359},
                                              {10, 1},   {25, 30},  {26, 60}, {27, 90}, {28, 120},
                                              {29, 150}, {30, 180}, {32, 300}};
  for (const auto& [k, x] : placements) chart.Placement[static_cast<std::size_t>(k)] = x;
  draw_chart_display(7, chart);
  EXPECT_EQ(at(4, 4, 36), "Type: Composite    T   Houses: Fixed");
  const std::vector<std::string> expected = {
      "Sun  45.00 15TA00    1",  // between 30 and 60
      "Mer 200.00 20LI00    6",  // between 180 and 210
      "Ven  15.00 15AR00   12",  // between 0 and 30: house 12 holds 0 degrees
      "Mar  30.00 00TA00    1",  // on the Ascendant: house 1 is tested first
      "Jup 359.00 29PI00   11",  // between 330 and 0
      "Moo   1.00 01AR00   12", "M.C 300.00 00AQ00     ",
  };
  EXPECT_EQ(shown_entries(7, 22), expected);
  // Cusp 12 is 180 + 180 = 360, which has to wrap to 0 and read 00AR00.
  EXPECT_EQ(at(21, 6, 70),
            " 7: 00SC00   8: 00SA00   9: 00CP00  10: 00AQ00  11: 00PI00  12: 00AR00");
}

TEST_F(DisplayTest, AbsentBodiesAreLeftOutAndTheColumnsCloseUp) {
  ChartRecord chart = blank_chart();
  chart.Placement[1] = 0;      // Sun at exactly 0: absent
  chart.Placement[2] = -10;    // below 0: absent
  chart.Placement[3] = 0.01f;  // present
  // These run from 112.5 to 124.5, crossing cusp 2 at 120 between slots 19 (119.5) and 20 (120.5).
  // That is why the expected house changes at k < 20.
  for (int k = 12; k <= 24; ++k) chart.Placement[static_cast<std::size_t>(k)] = 100.5f + k;
  for (int h = 1; h <= 6; ++h) chart.Placement[static_cast<std::size_t>(24 + h)] = 60.0f + 30 * h;
  draw_chart_display(1, chart);
  // Venus and the thirteen asteroids and Uranian points: five rows. Cusp 1
  // is at 90, cusp 2 at 120, cusp 10 at 0 and cusp 11 at 30.
  std::vector<std::string> expected = {entry(3, 0.01f, false, 10, true)};
  for (int k = 12; k <= 24; ++k)
    expected.push_back(entry(k, 100.5f + k, false, k < 20 ? 1 : 2, true));
  EXPECT_EQ(shown_entries(expected.size(), 22), expected);
  // Fourteen entries take rows 9 to 13, five, five and four to a column.
  EXPECT_EQ(at(14, 6, 72), std::string(72, ' '));
}

TEST_F(DisplayTest, AnEmptySlotShowsItsHeadingAndNothingElse) {
  draw_chart_display(4, blank_chart());
  EXPECT_EQ(at(2, 4, 13), "Chart     4: ");
  EXPECT_EQ(at(9, 6, 72), std::string(72, ' '));
  EXPECT_EQ(at(20, 6, 29), "No House Cusps In This Chart.");
  const std::vector<std::string> lines = report_lines(4, blank_chart());
  // Stops the test before the indexing below could run past the end. An empty chart still has its
  // heading, column titles and an empty line where the entries would be.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Chart     4:");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[7], "No House Cusps In This Chart.");
}

TEST_F(DisplayTest, AValueBeyondAnyLongitudeKeepsTheColumns) {
  ChartRecord chart = small_chart();
  // Neither value fits the six characters of the longitude: even 1234.50 needs seven. The text
  // shown for them is left open; only the name and the gap after the entry are checked.
  chart.Placement[1] = 1e30f;
  chart.Placement[2] = 1234.5f;
  draw_chart_display(3, chart);
  EXPECT_EQ(at(9, 6, 4), "Sun ");
  // The first column ends at 6 + 22 - 1 = 27, so columns 28 to 30 must stay blank whatever the
  // value.
  EXPECT_EQ(at(9, 28, 3), "   ");
  EXPECT_EQ(at(9, 31, 22), "Moo  67.25 07GE15    2");
  EXPECT_EQ(at(10, 28, 3), "   ");
  EXPECT_EQ(at(10, 31, 22), "Nod  12.08 12AR05 R  1");
}

// Every chart of the demonstration table, against the stored bytes read here
// and the signs and houses worked out here.
TEST_F(DisplayTest, DemoChartsShowTheirStoredPlacements) {
  const std::string table = read_text(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT");
  ASSERT_EQ(table.size() % 400, 0u);
  // An unreadable table comes back empty and would pass the check above with 0 % 400, leaving the
  // loop nothing to test.
  ASSERT_GE(table.size(), 400u);
  for (std::size_t number = 1; number <= table.size() / 400; ++number) {
    SCOPED_TRACE("chart " + std::to_string(number));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(table.data()) + 400 * (number - 1);
    // Slot k is a four-byte number at offset 68 + 4 * (k - 1): slot 1 at 68, slot 32 at 192.
    auto placement = [&](int k) { return testing::mbf_single_value(bytes + 68 + 4 * (k - 1)); };
    double cusps[13] = {};
    bool houses = false;
    for (int h = 1; h <= 6; ++h) {
      cusps[h] = placement(24 + h);
      cusps[h + 6] = std::fmod(cusps[h] + 180, 360);
      // One cusp above 0 is enough to expect a house column here, so a chart holding only its
      // Ascendant would not fit this loop; that layout has its own test above.
      houses = houses || cusps[h] > 0;
    }
    std::vector<std::string> expected;
    for (int k = 1; k <= 32; ++k) {
      // Cusps are shown apart from the placements, and a value of 0 or below counts as absent.
      if ((k >= 25 && k <= 30) || !(placement(k) > 0)) continue;
      // Only slots 1 to 24 have a mark, so k is tested before the byte is read.
      const bool retro = k <= 24 && bytes[300 + k - 1] == 'R';
      const int house = houses && k != 32 ? house_by_arcs(placement(k), cusps) : 0;
      expected.push_back(entry(k, placement(k), retro, house, houses));
    }
    RecordBytes record;
    std::copy(bytes, bytes + 400, record.begin());
    draw_chart_display(static_cast<int>(number), decode_chart(record));
    // Without houses only 19 characters are compared, the length entry() then gives.
    EXPECT_EQ(shown_entries(expected.size(), houses ? 22 : 19), expected);
    const std::string label(reinterpret_cast<const char*>(bytes), 30);
    EXPECT_EQ(at(2, 17, 30), label);
    if (houses) {
      std::string first, second;
      for (int h = 1; h <= 6; ++h) {
        char text[16];
        // Each cusp takes 12 characters including its two trailing blanks, so six fill the 72
        // columns compared below.
        std::snprintf(text, sizeof text, "%2d: %s  ", h, notation(cusps[h]).c_str());
        first += text;
        std::snprintf(text, sizeof text, "%2d: %s  ", h + 6, notation(cusps[h + 6]).c_str());
        second += text;
      }
      EXPECT_EQ(at(20, 6, 72), first);
      EXPECT_EQ(at(21, 6, 72), second);
    } else {
      EXPECT_EQ(at(20, 6, 29), "No House Cusps In This Chart.");
    }
  }
}

}  // namespace
}  // namespace quor
