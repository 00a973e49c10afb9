// The chart record SIX builds, against the demo table's independently
// calculated charts and the record layout byte by byte; the defaults it
// starts from; appending to a table.
#include "six/six.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <sstream>

#include "common/data_table.h"
#include "lib/picture.h"
#include "six/time_zone.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor::six {
namespace {

using testing::mbf_double;
using testing::mbf_single;
using testing::mbf_single_value;

// Paths are taken from the root of the source tree, so the tests do not depend on the directory
// they are started in.
std::string source_file(const std::string& name) {
  std::ifstream file(std::string(QUOR_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Starts with one empty part, so there is always one more part than separators: "a,,b" gives "a",
// "" and "b", and an empty line gives one empty part. Carriage returns are dropped, which keeps
// them out of the last column. Quotes have no special meaning.
std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> parts(1);
  for (char c : line) {
    if (c == separator) {
      parts.emplace_back();
    } else if (c != '\r') {
      parts.back() += c;
    }
  }
  return parts;
}

// "06:40:15" as the form takes it: "06.4015".
std::string typed_time(const std::string& clock) {
  // The pieces are cut at fixed positions, so the hour needs its leading zero.
  return clock.substr(0, 2) + "." + clock.substr(3, 2) + clock.substr(6, 2);
}

// Sends the values through the same check that refuses them in the form. A refusal fails the test
// with its message, and an empty BirthData lets the caller go on.
BirthData checked(const FormValues& values) {
  const Checked result = check_birth_data(values, kZoneDatabase);
  EXPECT_TRUE(result.data) << result.refusal.message;
  return result.data.value_or(BirthData{});
}

// The whole way from typed values to a record: check, request, positions, chart. All three
// switches are on unless a test says otherwise, so that all 32 placements are filled.
ChartRecord calculated_chart(const FormValues& values, Switches switches = {true, true, true}) {
  const BirthData data = checked(values);
  const ChartPositions positions = calculate_positions(chart_request(data, switches));
  // An EXPECT and not an ASSERT, since a function that returns a value cannot use the fatal form.
  EXPECT_EQ(positions.outcome, ChartPositions::Outcome::calculated);
  return chart_record(data, positions);
}

// The sixteen demo charts were calculated by another program from the
// birth data in DEMO.csv; typed into the form they give the same record.
TEST(SixChartTest, TheDemoChartsAreReproduced) {
  const std::string table = source_file("demo/DEMO.DAT");
  const std::vector<std::string> lines = split(source_file("demo/DEMO.csv"), '\n');
  ASSERT_EQ(table.size(), 16u * 400);
  int charts = 0;
  for (std::size_t line = 1; line < lines.size(); ++line) {
    const std::vector<std::string> csv = split(lines[line], ',');
    if (csv.size() < 10) continue;
    const int record = std::stoi(csv[0]);
    // The first column is the number of the record, counted from 1, so the lines of the CSV need
    // not follow the order of the table.
    const auto* stored = reinterpret_cast<const std::uint8_t*>(table.data()) + (record - 1) * 400;
    // The CSV has the year before month and day, while the form takes month, day, year; hence
    // columns 3, 4, 2. Column 6 is not used. The demo charts are Placidus and tropical, so "9" and
    // "T" are fixed.
    const FormValues typed = {csv[1], csv[3], csv[4], csv[2], typed_time(csv[5]), csv[7], csv[8],
                              csv[9], "9",    "T",    "DEMO"};
    const ChartRecord chart = calculated_chart(typed);
    const RecordBytes bytes = encode_chart(chart);
    SCOPED_TRACE(csv[1]);
    // Date, time, place and zone as the demo stores them, byte for byte.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 68),
              std::string(reinterpret_cast<const char*>(stored), 68));
    for (int placement = 1; placement <= 32; ++placement) {
      // Unlike the bytes above, the positions come from a different calculation, so they are
      // compared within 0.001 degrees and not bit by bit.
      EXPECT_NEAR(chart.Placement[placement], mbf_single_value(stored + 68 + 4 * (placement - 1)),
                  0.001)
          << kPlacementNames[placement];
    }
    // One character for each of the 24 bodies, at bytes 300 to 323: "R" for retrograde, otherwise
    // a blank.
    EXPECT_EQ(chart.RetroFlag, std::string(reinterpret_cast<const char*>(stored) + 300, 24));
    ++charts;
  }
  // Without this count the test would also pass if lines of the CSV were skipped.
  EXPECT_EQ(charts, 16);
}

TEST(SixChartTest, RecordBytesFollowTheLayout) {
  const FormValues typed = {"edinburgh", "3",     "5", "1900", "6.4015", "0",
                            "3.11",      "55.57", "9", "T",    "DEMO"};
  const BirthData data = checked(typed);
  const ChartPositions positions = calculate_positions(chart_request(data, {true, true, true}));
  const RecordBytes bytes = encode_chart(chart_record(data, positions));
  auto at = [&](int offset, int width) {
    return std::string(bytes.begin() + offset, bytes.begin() + offset + width);
  };
  // Numbers are stored in Microsoft's binary format, not in the IEEE format of the machine, so the
  // expected bytes have to be converted as well.
  auto single = [](float value) {
    const auto b = mbf_single(value);
    return std::string(b.begin(), b.end());
  };
  auto real8 = [](double value) {
    const auto b = mbf_double(value);
    return std::string(b.begin(), b.end());
  };
  EXPECT_EQ(at(0, 30), "edinburgh" + std::string(21, ' '));          // the form writes the capitals
  // Integers take two bytes, low byte first: 1900 is 0x076C, stored as 6c 07. The length is given
  // because the text contains zero bytes and would otherwise end at the first of them.
  EXPECT_EQ(at(30, 6), std::string("\x6c\x07\x03\x00\x05\x00", 6));  // 1900, 3, 5
  EXPECT_EQ(at(36, 4), single(6.6708333f));                          // 6 + 40/60 + 15/3600 hours
  // The place is stored as it was typed: 3 degrees 11 minutes stays 3.11 and does not become 3.18.
  EXPECT_EQ(at(40, 4), single(3.11f));
  EXPECT_EQ(at(44, 4), single(55.57f));
  EXPECT_EQ(at(48, 1), "G");
  EXPECT_EQ(at(49, 15), "Placidus       ");
  EXPECT_EQ(at(64, 4), std::string(4, '\0'));  // zone 0
  // Julian day of 1900 March 5, 6:40:15 UT.
  const double julian_day = 2415083.5 + (6 + 40 / 60.0 + 15 / 3600.0) / 24;
  // The 32 placements end at 68 + 128 = 196, where the Julian day begins. A Julian day changes at
  // noon, so midnight ends in .5; 6:40:15 adds 6.6708333 / 24 = 0.27795 to it.
  EXPECT_EQ(at(196, 8), real8(julian_day));
  // The speeds fill bytes 204 to 299 and the flags 300 to 323. Bodies count from 1 and bytes from
  // 0, hence body - 1. The flag has to agree with the sign of the speed, also for bodies that move
  // direct.
  for (int body = 1; body <= 24; ++body) {
    EXPECT_EQ(at(204 + 4 * (body - 1), 4), single(static_cast<float>(positions.speed[body])));
    EXPECT_EQ(bytes[300 + body - 1], positions.speed[body] < 0 ? 'R' : ' ') << body;
  }
  EXPECT_EQ(at(324, 8), std::string(8, '\0'));  // tropical
  // After the ayanamsa at 324 and the ARMC at 332, sixty blanks fill the record up to 400 bytes.
  EXPECT_EQ(at(332, 8), real8(positions.armc));
  EXPECT_EQ(at(340, 60), std::string(60, ' '));
  // The node's mean motion is retrograde: about 0.053 degrees a day.
  EXPECT_EQ(bytes[300 + 10], 'R');
  // Offset 40 is the eleventh speed, 4 * (11 - 1), and so belongs to the same body as the flag at
  // 300 + 10.
  EXPECT_NEAR(mbf_single_value(bytes.data() + 204 + 40), -0.053, 0.001);
}

TEST(SixChartTest, SiderealChartsCarryTheAyanamsa) {
  FormValues typed = {"J2000", "1", "1", "2000", "12", "0", "0", "51.29", "9", "S", "DEMO"};
  const ChartRecord sidereal = calculated_chart(typed);
  // Field numbers count from 1 and the array from 0. Only the zodiac changes, so any difference
  // between the two charts comes from it.
  typed[kZodiacField - 1] = "T";
  const ChartRecord tropical = calculated_chart(typed);
  EXPECT_NEAR(sidereal.Aux2, 23.85, 0.02);  // the listing marks it "S"
  EXPECT_EQ(tropical.Aux2, 0);              // and this one "T"
  for (int placement : {1, 10, 25, 32}) {
    // The difference is brought into the circle, since the subtraction can cross 0: a tropical 10
    // and a sidereal 346.15 give -336.15, which becomes 23.85.
    const double difference = reduce360(
        static_cast<double>(tropical.Placement[placement] - sidereal.Placement[placement]));
    EXPECT_NEAR(difference, sidereal.Aux2, 0.01) << placement;
  }
}

TEST(SixChartTest, SwitchesLeaveTheirPlacementsAbsent) {
  const FormValues typed = {"J2000", "1", "1", "2000", "12", "0", "0", "51.29", "9", "T", "DEMO"};
  const ChartRecord chart = calculated_chart(typed, {false, false, false});
  for (int placement = 1; placement <= 32; ++placement) {
    // The asteroids and Uranians are 12 to 24, the cusps 26 to 30. Placement 25 lies between them
    // and stays, as do 31 and 32.
    const bool off = (placement >= 12 && placement <= 24) || (placement >= 26 && placement <= 30);
    // In a record 0 means absent, so a calculated placement has to be greater than 0.
    EXPECT_EQ(chart.Placement[placement] > 0, !off) << placement;
    if (off && placement <= 24) {
      EXPECT_EQ(chart.BodyAux[placement], 0);
      // The flags are a string counted from 0, while placements and speeds count from 1.
      EXPECT_EQ(chart.RetroFlag[placement - 1], ' ');
    }
  }
  const ChartRecord all = calculated_chart(typed, {true, true, true});
  for (int placement = 1; placement <= 32; ++placement) EXPECT_GT(all.Placement[placement], 0);
}

TEST(SixChartTest, ALongitudeOfZeroIsStoredAsPresent) {
  // Filled in by hand instead of through the form and the ephemeris, because the test needs
  // longitudes at the very edge of the circle.
  BirthData data;
  data.year = 2000;
  data.month = 1;
  data.day = 1;
  // The clock counts seconds from midnight, so noon is 43200.
  data.clock = 12 * 3600;
  data.name = "ZERO";
  ChartPositions positions;
  positions.outcome = ChartPositions::Outcome::calculated;
  positions.placement[1] = 0;
  positions.calculated[1] = true;
  positions.placement[2] = 359.9999999;  // rounds to 360 as a single
  positions.calculated[2] = true;
  positions.placement[3] = 12.5;  // not calculated: stays absent
  const ChartRecord chart = chart_record(data, positions);
  // A true 0 would read as absent, so a tiny longitude stands in for it. The second value takes
  // the same way: once it has become 360 it is the 0 of the next turn.
  EXPECT_FLOAT_EQ(chart.Placement[1], 0.00001f);
  EXPECT_FLOAT_EQ(chart.Placement[2], 0.00001f);
  // The flag in calculated decides and not the value: 12.5 without its flag is left out.
  EXPECT_EQ(chart.Placement[3], 0);
}

TEST(SixChartTest, MidnightIsStoredAs24OfTheDayBefore) {
  // Midnight is typed as hour 0 of 1 January 1960. The record names the same moment as hour 24 of
  // 31 December 1959, so month and year change with the day.
  const FormValues typed = {"MIDNIGHT", "1",     "1", "1960", "0",   "-1",
                            "-18.04",   "59.20", "9", "T",    "DEMO"};
  const ChartRecord chart = calculated_chart(typed);
  EXPECT_EQ(chart.Year, 1959);
  EXPECT_EQ(chart.Month, 12);
  EXPECT_EQ(chart.Day, 31);
  EXPECT_EQ(chart.Time, 24);
  // The same chart as the demo's Stockholm midnight.
  const std::string table = source_file("demo/DEMO.DAT");
  // Two records of 400 bytes are passed over, so this is chart 3.
  const auto* stockholm = reinterpret_cast<const std::uint8_t*>(table.data()) + 2 * 400;
  // Offset 36 is 4 * (10 - 1), the Moon. It moves some 13 degrees a day, about 0.009 in a minute,
  // so a wrong day or even a wrong minute would exceed the tolerance.
  EXPECT_NEAR(chart.Placement[10], mbf_single_value(stockholm + 68 + 36), 0.001);
}

TEST(SixChartTest, CalculationsThatGiveNoChartAreLaidAtAField) {
  ChartPositions positions;
  positions.outcome = ChartPositions::Outcome::ephemeris_missing;
  auto refusal = calculation_refusal(positions);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, "The Ephemeris Files Were Not Found.");
  positions.outcome = ChartPositions::Outcome::outside_ephemeris;
  EXPECT_EQ(calculation_refusal(positions)->field, kYearField);
  positions.outcome = ChartPositions::Outcome::essential_failed;
  // Placement 25 is the Ascendant. Its failure leads to the house field, where another system can
  // be chosen, as some have no cusps at high latitudes.
  positions.failed = {25};
  EXPECT_EQ(calculation_refusal(positions)->field, kHouseField);
  // Placement 1 is the Sun. With it among the failed ones the general message is given, though an
  // asteroid stands first in the list.
  positions.failed = {12, 1};
  EXPECT_EQ(calculation_refusal(positions)->message, std::string(kEssentialFailed));
  positions.outcome = ChartPositions::Outcome::calculated;
  // A calculated chart gives no refusal, even though the list of failed placements is not empty
  // here.
  EXPECT_FALSE(calculation_refusal(positions));
}

TEST(SixTextTest, ResultHeadingAndCells) {
  FormValues typed = {"PARIS 9:15:45 AM",
                      "2",
                      "14",
                      "1965",
                      "9.1545",
                      "EUROPE/PARIS",
                      "-2.20",
                      "48.52",
                      "4",
                      "S",
                      "DEMO"};
  const BirthData data = checked(typed);
  const auto heading = result_heading(data);
  EXPECT_EQ(heading[0], "PARIS 9:15:45 AM");
  // Month and day are padded to two places with a blank, the clock with a zero. The zone name has
  // been turned into hours West of Greenwich: Paris in winter is one hour ahead, so -1.00.
  EXPECT_EQ(heading[1], " 2/14/1965  09:15:45  Zone  -1.00 (Europe/Paris)");
  EXPECT_EQ(heading[2], "Longitude   -2.20  Latitude  48.52  Equal (Fixed)  Sidereal (Lahiri)");

  ChartRecord chart = blank_chart();
  chart.Placement[1] = 280.51437f;
  chart.Placement[6] = 169.43555f;
  chart.RetroFlag[5] = 'R';
  // 280.51437 less nine signs of 30 leaves 10.51437 degrees of CP; 0.51437 * 60 = 30.86 rounds to
  // 31 minutes.
  EXPECT_EQ(placement_cell(chart, 1), "Sun 280.51 10CP31  ");
  EXPECT_EQ(placement_cell(chart, 6), "Sat 169.44 19VI26 R");
  // Placement 12 is 0 in a blank chart, so only its name is shown. The blanks bring the cell to
  // the same 19 characters, which keeps the columns in line.
  EXPECT_EQ(placement_cell(chart, 12), "Jun" + std::string(16, ' '));
  EXPECT_EQ(placement_cell(chart, 6).size(), placement_cell(chart, 12).size());

  ChartPositions positions;
  // With nothing failed the line is empty and not a heading without names.
  EXPECT_EQ(failure_line(positions), "");
  positions.failed = {12, 16};
  EXPECT_EQ(failure_line(positions), "Not Calculated: Jun Chi");
}

TEST(SixDefaultsTest, UserDefFillsThePlaceZoneAndHouses) {
  const auto defaults = parse_user_defaults(
      "\"51.30\"\r\n\"0.07\"\r\n\"0\"\r\n\"2\"\r\n\"N\"\r\n"
      "\"Y\"\r\n\"Y\"\r\n");
  ASSERT_TRUE(defaults);
  const FormValues values = start_values(*defaults, "DEMO");
  EXPECT_EQ(values[kLatitudeField - 1], "51.30");
  EXPECT_EQ(values[kLongitudeField - 1], "0.07");
  EXPECT_EQ(values[kZoneField - 1], "0");
  EXPECT_EQ(values[kHouseField - 1], "2");
  // The file has no item for the zodiac, so the form starts with tropical. The name is left empty
  // for the user.
  EXPECT_EQ(values[kZodiacField - 1], "T");
  EXPECT_EQ(values[kTableField - 1], "DEMO");
  EXPECT_EQ(values[kNameField - 1], "");
  // The last three items in their order are asteroids, cusps and Uranians; "N", "Y", "Y" therefore
  // turns off the asteroids alone.
  const Switches switches = switches_of(*defaults);
  EXPECT_FALSE(switches.asteroids);
  EXPECT_TRUE(switches.cusps);
  EXPECT_TRUE(switches.uranians);

  // The first-run line, and too few items.
  const auto first_run = parse_user_defaults("\"\",\"\",\"\",\"9\",\"Y\",\"Y\",\"N\"\r\n");
  ASSERT_TRUE(first_run);
  EXPECT_EQ(*first_run, kFirstRunDefaults);
  // Three items of the seven give no defaults at all, rather than a partly filled set.
  EXPECT_FALSE(parse_user_defaults("\"1\",\"2\",\"3\""));
  // A house number PERSET stored unchecked starts as Placidus.
  UserDefaults odd = kFirstRunDefaults;
  odd[3] = "0";
  EXPECT_EQ(start_values(odd, "")[kHouseField - 1], "9");
}

TEST(SixDefaultsTest, MissingOrShortUserDefGivesTheFirstRunValues) {
  testing::Session session;
  // No path is passed: the file is looked for in the directory of the session.
  EXPECT_EQ(read_user_defaults(), kFirstRunDefaults);
  EXPECT_FALSE(session.has_file("user.def"));  // only read, never made
  // A file with too few items counts as no file, so neither the 10 nor the 20 may show up in the
  // result.
  session.write_file("USER.DEF", "\"10\",\"20\"");
  EXPECT_EQ(read_user_defaults(), kFirstRunDefaults);
  session.write_file("USER.DEF", "\"60.10\",\"-24.56\",\"-2\",\"7\",\"Y\",\"N\",\"Y\"");
  const UserDefaults read = read_user_defaults();
  EXPECT_EQ(read[0], "60.10");
  EXPECT_EQ(read[3], "7");
}

// The chart to append needs only a name and one placement; blank_chart() gives the rest of the
// record defined contents. bytes() is what the end of the table must look like after a successful
// save.
class AppendTest : public ::testing::Test {
 protected:
  testing::Session session;
  ChartRecord chart = [] {
    ChartRecord record = blank_chart();
    record.Name = "NEW";
    record.Placement[1] = 100;
    return record;
  }();
  std::string bytes() const {
    const RecordBytes encoded = encode_chart(chart);
    return std::string(encoded.begin(), encoded.end());
  }
};

TEST_F(AppendTest, AMissingTableIsCreatedWithTheChart) {
  const SaveResult result = append_chart("NATAL.DAT", chart);
  EXPECT_TRUE(result.saved) << result.reason;
  EXPECT_EQ(result.number, 1);
  EXPECT_EQ(session.read_file("NATAL.DAT"), bytes());
}

TEST_F(AppendTest, AnEmptyTableIsMadeAnew) {
  // A table of length 0 holds no chart, so it is treated like a missing one and the chart becomes
  // number 1.
  session.write_file("NATAL.DAT", "");
  const SaveResult result = append_chart("NATAL.DAT", chart);
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(result.number, 1);
  EXPECT_EQ(session.read_file("NATAL.DAT"), bytes());
}

TEST_F(AppendTest, ChartsAreAppendedAfterTheLast) {
  const std::string demo = source_file("demo/DEMO.DAT");
  // The file is written in small letters and appended to in capitals: the existing table has to be
  // found, or the chart would go into a second one as number 1.
  session.write_file("demo.dat", demo);
  const SaveResult result = append_chart("DEMO.DAT", chart);
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(result.number, 17);
  EXPECT_EQ(session.read_file("demo.dat"), demo + bytes());
  EXPECT_FALSE(session.has_file("DEMO.DAT") && !session.has_file("demo.dat"));
}

TEST_F(AppendTest, AnUnusableTableIsLeftAlone) {
  // 100 bytes are no whole record of 400. A chart put behind them would not start at a multiple of
  // 400, where readers look for it, so the save is refused.
  session.write_file("SHORT.DAT", std::string(100, 'x'));
  EXPECT_FALSE(append_chart("SHORT.DAT", chart).saved);
  EXPECT_EQ(session.read_file("SHORT.DAT"), std::string(100, 'x'));

  const std::string demo = source_file("demo/DEMO.DAT");
  session.write_file("LOCKED.DAT", demo);
  ::chmod((session.directory() / "LOCKED.DAT").c_str(), 0444);
  // Root may write in spite of the file mode, so the refusal can be tested only as another user.
  if (::geteuid() != 0) {
    EXPECT_FALSE(append_chart("LOCKED.DAT", chart).saved);
    EXPECT_EQ(session.read_file("LOCKED.DAT"), demo);
  }
}

TEST_F(AppendTest, AFailedWriteLeavesNoPartOfTheRecord) {
  const std::string demo = source_file("demo/DEMO.DAT");
  session.write_file("DEMO.DAT", demo);
  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  struct rlimit limited = previous;
  limited.rlim_cur = demo.size() + 100;  // room for a quarter of the record
  // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that append_chart can report. It has to be set before the limit.
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const SaveResult appended = append_chart("DEMO.DAT", chart);
  // 300 bytes are less than one record, so the new table fails on its very first chart.
  limited.rlim_cur = 300;
  setrlimit(RLIMIT_FSIZE, &limited);
  const SaveResult created = append_chart("NEW.DAT", chart);
  // Limit and handler are put back before the expectations, since a failing one writes output and
  // the limit applies to the whole process.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_FALSE(appended.saved);
  // The 100 bytes that still fitted have to be gone again, or the next chart would be misplaced.
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);
  EXPECT_FALSE(created.saved);
  EXPECT_FALSE(session.has_file("NEW.DAT"));
}

}  // namespace
}  // namespace quor::six
