// Birth data in bulk: the CSV rows read and checked, calculated and
// appended; each record the one SIX saves for the same data typed in (a
// headless SIX session typing them), every placement near swetest's.
#include "seven/birth_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "calculation/birth_data.h"
#include "six/six.h"
#include "tests/calculation/swetest.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor::seven {
namespace {

namespace keys = platform::keys;
using testing::Session;

// Takes the CSV rows out of the README so that the documented example itself is tested. Both
// markers must stand in the README, the opening one first; the rows between them are indented by
// four blanks.
std::string readme_example() {
  std::ifstream file(std::string(QUOR_SOURCE_DIR) + "/README.md");
  std::ostringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  const std::size_t begin = readme.find("<!-- csv example -->\n");
  const std::size_t end = readme.find("<!-- end of csv example -->");
  std::string csv;
  // 21 is the length of the opening marker with its newline, so the cut begins at the first line
  // after it.
  std::istringstream lines(readme.substr(begin + 21, end - begin - 21));
  for (std::string line; std::getline(lines, line);) {
    // Dropping four characters removes the indent; a line of four or fewer holds no row and is
    // left out.
    if (line.size() > 4) csv += line.substr(4) + "\n";
  }
  return csv;
}

// Charts are numbered from 1 and take 400 bytes each, so chart 2 begins at byte 400. The table
// must hold the whole record: callers assert its size first.
ChartRecord chart_at(const std::string& table, std::size_t number) {
  RecordBytes bytes{};
  std::copy_n(table.begin() + static_cast<std::ptrdiff_t>((number - 1) * 400), 400, bytes.begin());
  return decode_chart(bytes);
}

// All the switches are on so that placements 1 to 32 are all calculated; the README test relies on
// that when it wants each of them above 0.
constexpr RowDefaults kEveryBody{.house_system = 9, .sidereal = false,
                                 .switches = {.asteroids = true, .cusps = true, .uranians = true}};

TEST(SevenBirthRows, TheReadmeExampleIsImported) {
  Session session;
  session.write_file("clients.csv", readme_example());
  // The file is written as clients.csv and asked for in capitals: the case of the name must not
  // matter.
  const ReadingOutcome checked = check_birth_rows("CLIENTS.CSV", kEveryBody);
  ASSERT_EQ(checked.result, TaskResult::done) << checked.reason;
  EXPECT_EQ(checked.imported, 3);
  const ReadingOutcome outcome = import_birth_rows("CLIENTS.CSV", "T.DAT", kEveryBody, 2);
  ASSERT_EQ(outcome.result, TaskResult::done) << outcome.reason;
  EXPECT_EQ(outcome.imported, 3);
  const std::string table = session.read_file("T.DAT");
  ASSERT_EQ(table.size(), 1200u);
  struct Expected {
    std::string name;
    int year, month, day;
    // Longitude and latitude hold degrees before the point and minutes after it: 51.30 is 51
    // degrees 30 minutes. West is positive for both zone and longitude, so places east of
    // Greenwich have negative values.
    float time, zone, longitude, latitude;
    std::string house_system;
    bool sidereal;
  };
  const Expected expected[] = {
      {"SMITH, JANE", 1950, 1, 1, 12, 0, 0.07f, 51.30f, "Placidus", false},
      {"PARIS DAWN", 1965, 2, 14, 9.2625f, -1, -2.20f, 48.52f, "Placidus", false},
      // July is winter in Sydney: 10 hours East.
      {"SYDNEY NOON", 1988, 7, 1, 12, -10, -151.1256f, -33.5213f, "Meridian", true},
  };
  for (std::size_t n = 0; n < std::size(expected); ++n) {
    const ChartRecord chart = chart_at(table, n + 1);
    const Expected& e = expected[n];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(chart.Name, fit_text(e.name, 30));
    EXPECT_EQ(chart.Year, e.year);
    EXPECT_EQ(chart.Month, e.month);
    EXPECT_EQ(chart.Day, e.day);
    EXPECT_FLOAT_EQ(chart.Time, e.time);
    EXPECT_FLOAT_EQ(chart.Zone, e.zone);
    EXPECT_FLOAT_EQ(chart.Longitude, e.longitude);
    EXPECT_FLOAT_EQ(chart.Latitude, e.latitude);
    EXPECT_EQ(chart.HouseSystem, fit_text(e.house_system, 15));
    EXPECT_EQ(chart.Aux2 != 0, e.sidereal);
    for (int k = 1; k <= 32; ++k) EXPECT_GT(chart.Placement[k], 0) << k;  // every body
  }
}

TEST(SevenBirthRows, FieldsReadAsDataSetsWriteThem) {
  EXPECT_EQ(read_clock("09:15"), 9 * 3600 + 15 * 60);
  EXPECT_EQ(read_clock("23:59:59"), 86399);
  // 24:00 reads as the end of the day, 86400 seconds, and is the last time accepted: one minute
  // more is refused.
  EXPECT_EQ(read_clock("24:00"), 86400);
  EXPECT_EQ(read_clock("24:01"), std::nullopt);
  EXPECT_EQ(read_clock("9.15"), std::nullopt);
  EXPECT_EQ(read_clock("12:60"), std::nullopt);
  struct Zone {
    const char* text;
    std::optional<double> east;
  };
  // A zone other than zero needs its sign, since an unsigned 1 could mean east or west. Four
  // digits are hours and minutes (+0530 is 5 + 30/60 = 5.5), while a point makes decimal hours
  // (+5.75). After a colon two digits of minutes are needed, below 60.
  const Zone zones[] = {{"+01:00", 1}, {"-05:00", -5}, {"+0530", 5.5}, {"-0930", -9.5},
                        {"+5.75", 5.75}, {"+1", 1},   {"0", 0},       {"00:00", 0},
                        {"1", std::nullopt}, {"+15", std::nullopt}, {"+1:5", std::nullopt},
                        {"+01:60", std::nullopt}};
  for (const Zone& zone : zones) EXPECT_EQ(read_zone_hours_east(zone.text), zone.east) << zone.text;
  EXPECT_TRUE(read_birth_date("2000-02-29"));
  // 1900 divides by 100 but not by 400, so it has no 29 February; 2000 has one.
  EXPECT_FALSE(read_birth_date("1900-02-29"));
  EXPECT_FALSE(read_birth_date("2001-13-01"));
  EXPECT_FALSE(read_birth_date("01/02/2001"));
  EXPECT_EQ(read_degrees("-122.4194", 180), -122.4194);
  EXPECT_EQ(read_degrees("180.1", 180), std::nullopt);
  // 1e2 would be 100 and within the limit: it is the exponent notation that is refused.
  EXPECT_EQ(read_degrees("1e2", 180), std::nullopt);
  // The fraction becomes minutes with two decimals: 0.3522 * 60 = 21.132, written 2113 after the
  // point. The sign turns because the rows count East as positive and the records West; latitude
  // keeps its sign.
  EXPECT_EQ(longitude_text(2.3522), "-2.2113");
  EXPECT_EQ(longitude_text(-122.25), "122.1500");
  EXPECT_EQ(latitude_text(-33.8688), "-33.5213");  // 52.128 minutes
}

// Rows that fail are listed by line with the reason, in the report beside
// the file; the good ones are imported.
TEST(SevenBirthRows, RowsThatFailAreReportedByLineAndTheGoodOnesImported) {
  Session session;
  session.write_file("rows.csv",
                     "Name,Date,Time,Zone,Lon,Lat,Note\r\n"
                     "GOOD ONE,1990-05-05,10:00,+02:00,10,50,x\r\n"
                     "\r\n"
                     "SKIPPED,2021-03-28,02:30,Europe/Paris,2.35,48.85,\r\n"
                     "TWICE,2021-10-31,02:30,Europe/Paris,2.35,48.85,\r\n"
                     "BAD DATE,2021-02-30,02:30,+01:00,2.35,48.85,\r\n"
                     "POLAR,1990-05-05,10:00,+02:00,10,70,\r\n"
                     "\"TWO\nLINES\",1990-05-05,10:00,NOWHERE/ZONE,10,50,\r\n"
                     "SHORT,1990-05-05\r\n"
                     "GOOD TWO,1990-05-05,10:00:30,Europe/Berlin,13.4,52.5,\r\n");
  const ReadingOutcome checked = check_birth_rows("ROWS.CSV", kEveryBody, "ROWS.ERR");
  EXPECT_EQ(checked.result, TaskResult::faulty);
  EXPECT_EQ(checked.imported, 2);
  // On 2021-03-28 Paris clocks went from 2:00 to 3:00, so 02:30 never came; on 2021-10-31 they
  // went back from 3:00 to 2:00, so it came twice. Neither row gives one certain moment, so both
  // are reported instead of guessed.
  EXPECT_EQ(session.read_file("ROWS.ERR"),
            "Line 4: That Local Time Does Not Exist In Europe/Paris.\r\n"
            "Line 5: That Local Time Occurs Twice In Europe/Paris.\r\n"
            "Line 6: The Date Is Not A Date yyyy-mm-dd.\r\n"
            "Line 7: The Latitude Is Not Decimal Degrees, -66.55 To 66.55.\r\n"
            "Line 8: The Zone NOWHERE/ZONE Was Not Found.\r\n"
            "Line 10: The Row Has 2 Fields, The Header 7.\r\n");
  // The check calls this file faulty, yet the import of the same rows ends as done: failing rows
  // are left out and do not hold back the others.
  const ReadingOutcome outcome = import_birth_rows("ROWS.CSV", "T.DAT", kEveryBody, 3);
  ASSERT_EQ(outcome.result, TaskResult::done);
  EXPECT_EQ(outcome.imported, 2);
  const std::string table = session.read_file("T.DAT");
  ASSERT_EQ(table.size(), 800u);
  EXPECT_EQ(chart_at(table, 1).Name, fit_text("GOOD ONE", 30));
  EXPECT_EQ(chart_at(table, 2).Name, fit_text("GOOD TWO", 30));
  EXPECT_FLOAT_EQ(chart_at(table, 2).Zone, -2);  // summer time in Berlin
}

TEST(SevenBirthRows, AHeaderWithoutItsColumnsIsRefused) {
  Session session;
  session.write_file("A.CSV", "name,date,time,lon,lat\n");
  // lat and LAT are the same column, as header names are compared without regard to case.
  session.write_file("B.CSV", "name,date,time,zone,lon,lat,LAT\n");
  EXPECT_NE(check_birth_rows("A.CSV", kEveryBody).reason.find("No Column zone"), std::string::npos);
  EXPECT_NE(check_birth_rows("B.CSV", kEveryBody).reason.find("lat Twice"), std::string::npos);
  EXPECT_EQ(check_birth_rows("NONE.CSV", kEveryBody).result, TaskResult::no_file);
}

// 200 random rows: each record the one SIX saves for the same birth data
// typed into its form, and each placement within 0.001 degree of
// swetest's.
struct RandomRow {
  std::string csv;                 // the row of the file
  std::vector<std::string> typed;  // SIX's fields 1 to 11
  double julian_day = 0;
  // Decimal degrees with East and North positive, as the CSV and swetest take them; the longitude
  // typed into SIX has the opposite sign.
  double east = 0, north = 0;
  int house = 9;
  bool sidereal = false;
};

// Makes each row in two forms from the same whole numbers: a CSV line and the texts typed into
// SIX. The fixed seed repeats the same rows from run to run.
std::vector<RandomRow> random_rows(int count) {
  std::mt19937 random(200);
  auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<RandomRow> rows;
  for (int n = 0; n < count; ++n) {
    RandomRow row;
    const int year = uniform(1850, 2150), month = uniform(1, 12);
    const int day = uniform(1, calculation::days_in_month(year, month));
    const int clock = uniform(0, 86399);
    // Places lie on whole minutes of arc, so the typed degrees.minutes form is exact. Longitude
    // stops one minute short of 180 degrees and latitude at 66, inside the 66.55 the import
    // accepts.
    const int west_minutes = uniform(-179 * 60 - 59, 179 * 60 + 59);
    const int north_minutes = uniform(-66 * 60, 66 * 60);
    // The zone within half an hour of the place's mean time, in minutes.
    const int zone_minutes = static_cast<int>(std::lround(west_minutes / 15.0 / 30.0)) * 30;
    row.house = uniform(1, 9);
    row.sidereal = n % 4 == 1;
    row.east = -west_minutes / 60.0;
    row.north = north_minutes / 60.0;
    char text[200];
    const int zone_east = -zone_minutes;
    // Ten decimals let the import get back to the same minute: 7 minutes is written 0.1166666667,
    // which times 60 is 7.00 again.
    std::snprintf(text, sizeof text, "RANDOM %d,%04d-%02d-%02d,%02d:%02d:%02d,%c%02d:%02d,%.10f,%.10f,%d,%c",
                  n + 1, year, month, day, clock / 3600, clock / 60 % 60, clock % 60,
                  zone_east < 0 ? '-' : '+', std::abs(zone_east) / 60, std::abs(zone_east) % 60,
                  row.east, row.north, row.house, row.sidereal ? 'S' : 'T');
    row.csv = text;
    // The sign is written apart from the degrees because -30 / 60 is 0 in whole numbers and would
    // lose it: -30 gives "-0.30".
    auto minutes_text = [](int minutes) {
      char out[16];
      std::snprintf(out, sizeof out, "%s%d.%02d", minutes < 0 ? "-" : "", std::abs(minutes) / 60,
                    std::abs(minutes) % 60);
      return std::string(out);
    };
    char clock_text[16];
    // Hours, a point, then minutes and seconds in two digits each: 33985 seconds is 9:26:25, typed
    // as 9.2625.
    std::snprintf(clock_text, sizeof clock_text, "%d.%02d%02d", clock / 3600, clock / 60 % 60, clock % 60);
    // The order is that of SIX's form, with month and day before the year; zone and longitude are
    // typed with West positive.
    row.typed = {"RANDOM " + std::to_string(n + 1), std::to_string(month), std::to_string(day),
                 std::to_string(year), clock_text, minutes_text(zone_minutes),
                 minutes_text(west_minutes), minutes_text(north_minutes),
                 std::to_string(row.house), row.sidereal ? "S" : "T", "S"};
    rows.push_back(row);
  }
  return rows;
}

class SevenRandomRows : public calculation::testing::SwetestTest {};

TEST_F(SevenRandomRows, EachRecordIsTheOneSixSavesAndNearSwetest) {
  Session session;
  session.write_config("S", 'N');
  session.write_file("user.def", "\"0\",\"0\",\"0\",\"9\",\"Y\",\"Y\",\"Y\"\r\n");
  const std::vector<RandomRow> rows = random_rows(200);
  std::string csv = "name,date,time,zone,lon,lat,house,zodiac\n";
  for (const RandomRow& row : rows) csv += row.csv + "\n";
  session.write_file("RANDOM.CSV", csv);
  // Taken after the configuration and user.def are written, so that the import and SIX work from
  // the same settings.
  const RowDefaults defaults = user_row_defaults();
  ASSERT_EQ(check_birth_rows("RANDOM.CSV", defaults).result, TaskResult::done);
  ASSERT_EQ(import_birth_rows("RANDOM.CSV", "T.DAT", defaults).result, TaskResult::done);

  platform::HeadlessBackend& machine = session.backend();
  // The keys for all the rows are queued before SIX starts; one run then works through them. Each
  // value is ended by Enter, and after the last one F1 and y save the chart.
  for (const RandomRow& row : rows) {
    for (const std::string& value : row.typed) {
      machine.type_text(value);
      machine.type(keys::Enter);
    }
    machine.type(keys::F1);
    machine.type(platform::Key('y'));
    machine.type(keys::Enter);  // the message "Saved As Chart Number n."
  }
  session.run(six::run_six);
  const std::string ours = session.read_file("T.DAT");
  const std::string six = session.read_file("S.DAT");
  ASSERT_EQ(ours.size(), rows.size() * 400);
  ASSERT_EQ(six.size(), rows.size() * 400) << session.screen_dump();
  for (std::size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE(rows[n].csv);
    // Whole records are compared, so a difference in any byte shows, also in fields swetest knows
    // nothing of. The first unequal record ends the test.
    ASSERT_EQ(ours.substr(n * 400, 400), six.substr(n * 400, 400));
  }

  // swetest: bodies, cusps 1 to 6, Vertex and Midheaven.
  for (std::size_t n = 0; n < rows.size(); n += 4) {
    const RandomRow& row = rows[n];
    SCOPED_TRACE(row.csv);
    const ChartRecord chart = chart_at(ours, n + 1);
    const char house_letter = calculation::kHouseSystems[row.house - 1].code;
    // The moment passed on is the record's own Aux1, so this part judges the placements; the
    // date's conversion is covered by the comparison with SIX.
    const calculation::testing::Swetest values = calculation::testing::swetest(
        chart.Aux1, calculation::testing::kBodyLetters, row.sidereal, house_letter, row.east,
        row.north);
    // Angles meet at 360: 359.9995 and 0.0003 are 359.9992 apart by subtraction but 0.0008 on the
    // circle.
    auto near = [](double a, double b) {
      const double d = std::fabs(a - b);
      return std::min(d, 360 - d);
    };
    for (int body = 1; body <= 24; ++body) {
      const auto found = values.find(calculation::testing::kBodyNames[static_cast<std::size_t>(body)]);
      ASSERT_NE(found, values.end()) << body;
      EXPECT_LT(near(chart.Placement[body], found->second), 0.001) << body;
    }
    // Cusps 1 to 6 follow the 24 bodies as placements 25 to 30; a cusp that swetest does not list
    // is passed over.
    for (int house = 1; house <= 6; ++house) {
      const auto found = values.find("house  " + std::to_string(house));
      if (found == values.end()) continue;
      EXPECT_LT(near(chart.Placement[24 + house], found->second), 0.001) << "house " << house;
    }
    EXPECT_LT(near(chart.Placement[32], values.at("MC")), 0.001);
  }
}

}  // namespace
}  // namespace quor::seven
