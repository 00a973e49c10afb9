// The chart record SIX builds, against the demo table's independently
// calculated charts and the record layout byte by byte; the defaults it
// starts from; appending to a table.
#include "six/six.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>

#include "calculation/time_zone.h"
#include "common/data_table.h"
#include "lib/picture.h"
#include "tests/support/session.h"
#include "tests/support/source_files.h"
#include "tests/two/table_bytes.h"

namespace quor::six {
namespace {

using calculation::kZoneDatabase;
using testing::mbf_single_value;
using testing::source_file;

// Starts with one empty part, so an empty line gives one part and a trailing separator a trailing
// empty one. Carriage returns are dropped wherever they stand, which keeps them out of the last
// CSV column. Quotes get no special treatment.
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
  return clock.substr(0, 2) + "." + clock.substr(3, 2) + clock.substr(6, 2);
}

// Decimal hours as the zone field takes them, hours and minutes: "-5.5" is
// typed "-5.30".
std::string typed_zone(const std::string& decimal_hours) {
  const double hours = std::stod(decimal_hours);
  // Rounding comes before the split into hours and minutes, so a binary fraction just under a
  // whole minute does not lose it. The sign is taken from hours, since minutes is of the absolute
  // value. 5.05 gives 303 minutes, 5 and 3, typed "5.03" with the padding zero.
  const int minutes = static_cast<int>(std::lround(std::fabs(hours) * 60));
  std::string text = (hours < 0 ? "-" : "") + std::to_string(minutes / 60);
  if (minutes % 60 != 0)
    text += "." + std::string(minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
  return text;
}

// A refusal fails the test but does not stop it: ASSERT cannot be used in a function that returns
// a value, so the caller goes on with a default BirthData instead of reading an empty optional.
BirthData checked(const FormValues& values) {
  const Checked result = check_birth_data(values, kZoneDatabase);
  EXPECT_TRUE(result.data) << result.refusal.message;
  return result.data.value_or(BirthData{});
}

// The record is built even when the outcome is not calculated, so mismatches reported later may
// follow from that first failure.
ChartRecord calculated_chart(const FormValues& values, Switches switches = {true, true, true}) {
  const BirthData data = checked(values);
  const ChartPositions positions = calculate_positions(chart_request(data, switches));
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
    // Passes over short lines, such as the single empty part after a last line break; 9 is the
    // highest column used.
    if (csv.size() < 10) continue;
    const int record = std::stoi(csv[0]);
    // Records are numbered from 1: record 3 starts at byte 800.
    const auto* stored = reinterpret_cast<const std::uint8_t*>(table.data()) + (record - 1) * 400;
    // In the form's order: month and day come before the year, which the CSV has first of the
    // three. House "9" and zodiac "T" are the same for all the charts.
    const FormValues typed = {
        csv[1], csv[3], csv[4], csv[2], typed_time(csv[5]), typed_zone(csv[7]), csv[8],
        csv[9], "9",    "T",    "DEMO"};
    const ChartRecord chart = calculated_chart(typed);
    const RecordBytes bytes = encode_chart(chart);
    SCOPED_TRACE(csv[1]);
    // Date, time, place and zone as the demo stores them, byte for byte.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 68),
              std::string(reinterpret_cast<const char*>(stored), 68));
    // The placements are four-byte singles, 1 at byte 68 and 32 at byte 192. They are compared
    // with a tolerance because two different programs calculated them.
    for (int placement = 1; placement <= 32; ++placement) {
      EXPECT_NEAR(chart.Placement[placement], mbf_single_value(stored + 68 + 4 * (placement - 1)),
                  0.001)
          << kPlacementNames[placement];
    }
    EXPECT_EQ(chart.RetroFlag, std::string(reinterpret_cast<const char*>(stored) + 300, 24));
    ++charts;
  }
  // Catches a CSV whose lines were passed over, which would otherwise leave charts unchecked.
  EXPECT_EQ(charts, 16);
}

// One ChartPositions goes through the outcomes in turn and keeps what earlier steps set: failed
// still holds 12 and 1 when the outcome becomes calculated, and even so there must be no refusal.
TEST(SixChartTest, CalculationsThatGiveNoChartAreLaidAtAField) {
  ChartPositions positions;
  positions.outcome = ChartPositions::Outcome::ephemeris_missing;
  auto refusal = calculation_refusal(positions);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, "The Ephemeris Files Were Not Found.");
  positions.outcome = ChartPositions::Outcome::outside_ephemeris;
  EXPECT_EQ(calculation_refusal(positions)->field, kYearField);
  positions.outcome = ChartPositions::Outcome::essential_failed;
  // Placement 25, the ascendant, failing alone sends the user to the house field.
  positions.failed = {25};
  EXPECT_EQ(calculation_refusal(positions)->field, kHouseField);
  positions.failed = {12, 1};
  EXPECT_EQ(calculation_refusal(positions)->message, std::string(kEssentialFailed));
  positions.outcome = ChartPositions::Outcome::calculated;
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
  EXPECT_EQ(heading[1], " 2/14/1965  09:15:45  Europe/Paris");
  EXPECT_EQ(heading[2], "Zone 1h00m East, UT 08:15:45");
  EXPECT_EQ(heading[3], "Longitude   -2.20  Latitude  48.52  Equal (Fixed)  Sidereal (Lahiri)");

  // The zone typed as a number: in words, and the Universal Time it gives,
  // which may fall on another day.
  struct ZoneCase {
    const char* time;
    const char* zone;
    const char* line;
  };
  // Zones west of Greenwich are positive, so the typed number is added to the clock time: 4:45:10
  // with -5.30 gives 23:15:10 a day earlier, and 22:10 with 10 gives 32:10, which is 08:10 a day
  // later.
  const ZoneCase zones[] = {
      {"9.1545", "-5.30", "Zone 5h30m East, UT 03:45:45"},
      {"9.1545", "5", "Zone 5h00m West, UT 14:15:45"},
      {"9.1545", "0", "Zone 0h00m, UT 09:15:45"},
      {"4.4510", "-5.30", "Zone 5h30m East, UT 23:15:10 The Day Before"},
      {"22.10", "10", "Zone 10h00m West, UT 08:10:00 The Day After"},
  };
  for (const ZoneCase& zone : zones) {
    // Field numbers count from 1 and FormValues from 0, hence the - 1.
    typed[kTimeField - 1] = zone.time;
    typed[kZoneField - 1] = zone.zone;
    const BirthData numbered = checked(typed);
    const auto lines = result_heading(numbered);
    EXPECT_EQ(lines[1].size(), 20u) << lines[1];  // date and time, no zone name
    EXPECT_EQ(lines[2], zone.line) << zone.zone;
  }

  ChartRecord chart = blank_chart();
  // 280.51437 is 10.51437 degrees into Capricorn, which starts at 270; the fraction times 60 is
  // 30.86, shown rounded as 31 minutes.
  chart.Placement[1] = 280.51437f;
  chart.Placement[6] = 169.43555f;
  // The flags count from 0, so index 5 belongs to placement 6.
  chart.RetroFlag[5] = 'R';
  EXPECT_EQ(placement_cell(chart, 1), "Sun 280.51 10CP31  ");
  EXPECT_EQ(placement_cell(chart, 6), "Sat 169.44 19VI26 R");
  // A placement left as blank_chart made it still shows its name, padded to the 19 characters of a
  // full cell so that columns line up.
  EXPECT_EQ(placement_cell(chart, 12), "Jun" + std::string(16, ' '));
  EXPECT_EQ(placement_cell(chart, 6).size(), placement_cell(chart, 12).size());

  ChartPositions positions;
  EXPECT_EQ(failure_line(positions), "");
  positions.failed = {12, 16};
  EXPECT_EQ(failure_line(positions), "Not Calculated: Jun Chi");
}

TEST(SixDefaultsTest, UserDefFillsThePlaceZoneAndHouses) {
  // Seven items, here one to a line. Latitude comes before longitude, the other way round from the
  // form; then zone, house and three Y or N switches.
  const auto defaults = parse_user_defaults(
      "\"51.30\"\r\n\"0.07\"\r\n\"0\"\r\n\"2\"\r\n\"N\"\r\n"
      "\"Y\"\r\n\"Y\"\r\n");
  ASSERT_TRUE(defaults);
  const FormValues values = start_values(*defaults, "DEMO");
  EXPECT_EQ(values[kLatitudeField - 1], "51.30");
  EXPECT_EQ(values[kLongitudeField - 1], "0.07");
  EXPECT_EQ(values[kZoneField - 1], "0");
  EXPECT_EQ(values[kHouseField - 1], "2");
  EXPECT_EQ(values[kZodiacField - 1], "T");
  EXPECT_EQ(values[kTableField - 1], "DEMO");
  EXPECT_EQ(values[kNameField - 1], "");
  const Switches switches = switches_of(*defaults);
  EXPECT_FALSE(switches.asteroids);
  EXPECT_TRUE(switches.cusps);
  EXPECT_TRUE(switches.uranians);

  // The first-run line, and too few items.
  const auto first_run = parse_user_defaults("\"\",\"\",\"\",\"9\",\"Y\",\"Y\",\"N\"\r\n");
  ASSERT_TRUE(first_run);
  EXPECT_EQ(*first_run, kFirstRunDefaults);
  EXPECT_FALSE(parse_user_defaults("\"1\",\"2\",\"3\""));
  // A house number PERSET stored unchecked starts as Placidus.
  UserDefaults odd = kFirstRunDefaults;
  odd[3] = "0";
  EXPECT_EQ(start_values(odd, "")[kHouseField - 1], "9");
}

TEST(SixDefaultsTest, MissingOrShortUserDefGivesTheFirstRunValues) {
  testing::Session session;
  EXPECT_EQ(read_user_defaults(), kFirstRunDefaults);
  EXPECT_FALSE(session.has_file("user.def"));  // only read, never made
  session.write_file("USER.DEF", "\"10\",\"20\"");
  // Two items are too few, and neither is kept: the result is the whole first-run set.
  EXPECT_EQ(read_user_defaults(), kFirstRunDefaults);
  session.write_file("USER.DEF", "\"60.10\",\"-24.56\",\"-2\",\"7\",\"Y\",\"N\",\"Y\"");
  const UserDefaults read = read_user_defaults();
  EXPECT_EQ(read[0], "60.10");
  EXPECT_EQ(read[3], "7");
}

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
  session.write_file("NATAL.DAT", "");
  const SaveResult result = append_chart("NATAL.DAT", chart);
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(result.number, 1);
  EXPECT_EQ(session.read_file("NATAL.DAT"), bytes());
}

TEST_F(AppendTest, ChartsAreAppendedAfterTheLast) {
  const std::string demo = source_file("demo/DEMO.DAT");
  session.write_file("demo.dat", demo);
  const SaveResult result = append_chart("DEMO.DAT", chart);
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(result.number, 17);
  // The table was written under a name in small letters and appended to in capitals; that this
  // file grew shows the name is matched whatever its case.
  EXPECT_EQ(session.read_file("demo.dat"), demo + bytes());
  EXPECT_FALSE(session.has_file("DEMO.DAT") && !session.has_file("demo.dat"));
}

TEST_F(AppendTest, AnUnusableTableIsLeftAlone) {
  // 100 bytes are not a whole number of 400-byte records.
  session.write_file("SHORT.DAT", std::string(100, 'x'));
  EXPECT_FALSE(append_chart("SHORT.DAT", chart).saved);
  EXPECT_EQ(session.read_file("SHORT.DAT"), std::string(100, 'x'));

  const std::string demo = source_file("demo/DEMO.DAT");
  session.write_file("LOCKED.DAT", demo);
  ::chmod((session.directory() / "LOCKED.DAT").c_str(), 0444);
  // Root may write to a file whatever its mode, so the refusal can only be seen as another user.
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
  struct rlimit limited = previous;
  limited.rlim_cur = demo.size() + 100;  // room for a quarter of the record
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error instead, so this has to come before the limit is set.
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered, so it can be raised again without privileges.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const SaveResult appended = append_chart("DEMO.DAT", chart);
  // Less than one record, so the first write to a new table fails too, and the file made for it
  // must not stay behind.
  limited.rlim_cur = 300;
  setrlimit(RLIMIT_FSIZE, &limited);
  const SaveResult created = append_chart("NEW.DAT", chart);
  // Put back before the checks, because the limit holds for every file the process writes, a
  // redirected test log included.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_FALSE(appended.saved);
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);
  EXPECT_FALSE(created.saved);
  EXPECT_FALSE(session.has_file("NEW.DAT"));
}

}  // namespace
}  // namespace quor::six
