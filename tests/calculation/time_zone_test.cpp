// Zones of the system's database against published clock changes and
// offsets.
#include "calculation/time_zone.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quor::calculation {
namespace {

// Offsets in these tests are seconds East of Greenwich, positive to the East, so a zone's offset
// is a signed multiple or fraction of this hour.
constexpr std::int64_t kHour = 3600;

TEST(TimeZoneTest, CivilSecondsCountFromTheUnixEpoch) {
  EXPECT_EQ(civil_seconds(1970, 1, 1, 0), 0);
  EXPECT_EQ(civil_seconds(2000, 1, 1, 0), 946684800);  // published value
  EXPECT_EQ(civil_seconds(1969, 12, 31, 0), -86400);
  // The century rule: 2000 divides by 400 and has a 29 February, so 28 February to 1 March is two
  // days; 1900 does not, and the same step is one day.
  EXPECT_EQ(civil_seconds(2000, 3, 1, 0) - civil_seconds(2000, 2, 28, 0), 2 * 86400);
  EXPECT_EQ(civil_seconds(1900, 3, 1, 0) - civil_seconds(1900, 2, 28, 0), 86400);
  // 24.00 is midnight at the end of the day.
  EXPECT_EQ(civil_seconds(1959, 12, 31, 24 * kHour), civil_seconds(1960, 1, 1, 0));
}

// POSIX rules count offsets positive to the West, so the parser has to turn the sign: CET-1
// becomes +3600. In M3.5.0 week 5 means the last one of the month and day 0 is Sunday. What the
// text leaves out takes the standard's defaults: daylight time one hour ahead of standard time,
// and a change at 02.00, which is why only the end carries its own /3.
TEST(TimeZoneTest, PosixRuleOfCentralEurope) {
  const auto rule = parse_zone_rule("CET-1CEST,M3.5.0,M10.5.0/3");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->standard_offset, kHour);
  EXPECT_TRUE(rule->has_daylight);
  EXPECT_EQ(rule->daylight_offset, 2 * kHour);
  EXPECT_EQ(rule->start.month, 3);
  EXPECT_EQ(rule->start.week, 5);
  EXPECT_EQ(rule->start.time, 2 * kHour);
  EXPECT_EQ(rule->end.month, 10);
  EXPECT_EQ(rule->end.time, 3 * kHour);

  const auto india = parse_zone_rule("IST-5:30");
  ASSERT_TRUE(india);
  EXPECT_EQ(india->standard_offset, 5 * kHour + 30 * 60);
  EXPECT_FALSE(india->has_daylight);

  // A name in angle brackets may hold signs and digits. The offset is the 3 after the bracket,
  // West in POSIX terms and so -3 hours here, not the -03 inside the name.
  const auto quoted = parse_zone_rule("<-03>3");
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->standard_offset, -3 * kHour);

  // In turn: nothing at all, a name shorter than three letters, a name without an offset, a month
  // 13, and a start of daylight time without its end.
  for (const char* bad : {"", "C-1", "CET", "CET-1CEST,M13.1.0,M10.5.0", "CET-1CEST,M3.5.0"}) {
    EXPECT_FALSE(parse_zone_rule(bad)) << bad;
  }
}

// The name that comes back has the database's spelling, not the caller's.
TEST(TimeZoneTest, ZoneNamesAreFoundWithoutRegardToCase) {
  const auto paris = find_zone("EUROPE/PARIS");
  ASSERT_TRUE(paris);
  EXPECT_EQ(paris->name, "Europe/Paris");
  const auto port = find_zone("america/port_of_spain");
  ASSERT_TRUE(port);
  EXPECT_EQ(port->name, "America/Port_of_Spain");
  const auto gmt = find_zone("ETC/GMT+5");
  ASSERT_TRUE(gmt);
  EXPECT_EQ(gmt->name, "Etc/GMT+5");
}

TEST(TimeZoneTest, NamesOutsideTheZonesFindNothing) {
  // Directories, tables and paths that climb or double a slash are refused even where they would
  // lead to a real file, as Europe/../Europe/Paris does.
  for (const char* name :
       {"", "NOWHERE/CITY", "../../etc/passwd", "Europe/../Europe/Paris", "EUROPE//PARIS",
        "RIGHT/EUROPE/PARIS", "LOCALTIME", "ZONE.TAB", "EUROPE", "/etc/passwd"}) {
    EXPECT_FALSE(find_zone(name)) << name;
  }
}

TEST(TimeZoneTest, ShortOrForeignBytesAreNoZone) {
  EXPECT_FALSE(parse_zone_file("", "X"));
  EXPECT_FALSE(parse_zone_file("TZif2", "X"));
  EXPECT_FALSE(parse_zone_file(std::string(100, 'x'), "X"));
  // A version 2 header claiming more data than the file holds.
  std::string header = "TZif2" + std::string(15, '\0');
  // The length 24 is passed because the literal holds zero bytes, and a constructor without it
  // would stop at the first. With the 20 bytes before, the header has its full 44, so it is not
  // refused for being cut short.
  header += std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x10\0\0\0\x01\0\0\0\x04", 24);
  EXPECT_FALSE(parse_zone_file(header, "X"));
}

// Each result is only the part after the last slash typed, and a region keeps a closing slash to
// show that more follows.
TEST(TimeZoneTest, NameContinuationsListWhatFindZoneFinds) {
  const auto london = zone_name_continuations("EUROPE/LO");
  EXPECT_EQ(london, (std::vector<std::string>{"London"}));
  const auto regions = zone_name_continuations("");
  for (const char* region : {"Africa/", "America/", "Asia/", "Australia/", "Europe/", "Etc/"}) {
    EXPECT_NE(std::find(regions.begin(), regions.end(), region), regions.end()) << region;
  }
  for (const std::string& name : regions) {
    // No copies under other rules, no files that are not zones.
    EXPECT_NE(name, "right/");
    EXPECT_NE(name, "posix/");
    EXPECT_NE(name, "localtime");
    EXPECT_NE(name, "zone.tab");
    EXPECT_NE(name, "tzdata.zi");
  }
  const auto argentina = zone_name_continuations("america/argentina/b");
  EXPECT_EQ(argentina, (std::vector<std::string>{"Buenos_Aires"}));
  // Joined to its region again, every continuation offered must be a name that find_zone accepts.
  for (const std::string& name : zone_name_continuations("EUROPE/")) {
    EXPECT_TRUE(find_zone("Europe/" + name)) << name;
  }
  EXPECT_TRUE(zone_name_continuations("NOWHERE/").empty());
  EXPECT_TRUE(zone_name_continuations("../").empty());
  EXPECT_TRUE(zone_name_continuations("RIGHT/").empty());
}

TEST(TimeZoneTest, CivilTimeIsTheInverseOfCivilSeconds) {
  // The values lie on both sides of 1970, on a leap day (951782400 is 29 February 2000) and at far
  // ends of the calendar.
  for (const std::int64_t seconds :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{951782400}, civil_seconds(1800, 1, 1, 0),
        civil_seconds(2399, 12, 31, 86399)}) {
    const CivilTime time = civil_time(seconds);
    EXPECT_EQ(civil_seconds(time.year, time.month, time.day, time.seconds_of_day), seconds);
  }
  const CivilTime leap = civil_time(civil_seconds(2000, 2, 29, 12 * 3600));
  EXPECT_EQ(leap.year, 2000);
  EXPECT_EQ(leap.month, 2);
  EXPECT_EQ(leap.day, 29);
  EXPECT_EQ(leap.seconds_of_day, 12 * 3600);
  // The round trip alone would also pass for 1 January 1970 with -1 seconds of the day. These
  // fields require the day to be rounded down, so that seconds_of_day stays within 0 to 86399.
  const CivilTime before = civil_time(-1);
  EXPECT_EQ(before.year, 1969);
  EXPECT_EQ(before.day, 31);
  EXPECT_EQ(before.seconds_of_day, 86399);
}

// A clock reading in a zone and how it should resolve. Where the kind is missing or twice no
// single offset holds, and offset is expected to be 0.
struct LocalCase {
  const char* zone;
  int year, month, day, hour, minute;
  LocalTime::Kind kind;
  std::int64_t offset;  // seconds East of Greenwich
};

TEST(TimeZoneTest, LocalTimesResolveAsTheClocksWereSet) {
  using Kind = LocalTime::Kind;
  // Readings on both sides of a change fix its edges: in March 01.59 still has the old offset and
  // 03.00 already the new one, and in October 03.00 is unique again though 02.30 came twice.
  const LocalCase cases[] = {
      // Central Europe in 2021: clocks forward at 02.00 on 28 March, back at
      // 03.00 on 31 October.
      {"Europe/Paris", 2021, 3, 28, 2, 30, Kind::missing, 0},
      {"Europe/Paris", 2021, 3, 28, 1, 59, Kind::unique, kHour},
      {"Europe/Paris", 2021, 3, 28, 3, 0, Kind::unique, 2 * kHour},
      {"Europe/Paris", 2021, 10, 31, 2, 30, Kind::twice, 0},
      {"Europe/Paris", 2021, 10, 31, 3, 0, Kind::unique, kHour},
      {"Europe/Paris", 2021, 7, 15, 12, 0, Kind::unique, 2 * kHour},
      {"Europe/Paris", 1965, 2, 14, 9, 15, Kind::unique, kHour},
      // Before standard time Paris kept its mean time, 0:09:21 East.
      {"Europe/Paris", 1850, 6, 1, 12, 0, Kind::unique, 561},
      // Beyond the listed changes the zone's rule carries on.
      {"Europe/Paris", 2300, 7, 1, 12, 0, Kind::unique, 2 * kHour},
      {"Europe/Paris", 2300, 12, 1, 12, 0, Kind::unique, kHour},
      {"Europe/Paris", 2300, 3, 25, 2, 30, Kind::missing, 0},  // last Sunday of March 2300
      // The southern summer spans the new year.
      {"Australia/Sydney", 2021, 1, 15, 12, 0, Kind::unique, 11 * kHour},
      {"Australia/Sydney", 2021, 7, 15, 12, 0, Kind::unique, 10 * kHour},
      {"Australia/Sydney", 2150, 1, 15, 12, 0, Kind::unique, 11 * kHour},
      {"America/New_York", 1931, 3, 3, 15, 47, Kind::unique, -5 * kHour},
      {"America/New_York", 2021, 11, 7, 1, 30, Kind::twice, 0},
      {"Europe/London", 2021, 10, 31, 1, 30, Kind::twice, 0},
      {"Asia/Kolkata", 1975, 11, 20, 4, 45, Kind::unique, 5 * kHour + 30 * 60},
      {"Etc/GMT+5", 2000, 1, 1, 0, 0, Kind::unique, -5 * kHour},
  };
  for (const LocalCase& c : cases) {
    const auto zone = find_zone(c.zone);
    ASSERT_TRUE(zone) << c.zone;
    // The clock reading is counted as if it were UTC; the offset found is what separates it from
    // the real moment. Noon in Paris in July, at +7200, is 10.00 UTC.
    const LocalTime local = resolve_local_time(
        *zone, civil_seconds(c.year, c.month, c.day, c.hour * kHour + c.minute * 60));
    EXPECT_EQ(local.kind, c.kind) << c.zone << " " << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(local.offset, c.offset) << c.zone << " " << c.year << "-" << c.month << "-" << c.day;
  }
  // A time that came twice: first with the offset before the clocks were
  // set back, then with the one after.
  const LocalTime london =
      resolve_local_time(*find_zone("Europe/London"), civil_seconds(2021, 10, 31, 5400));
  // 5400 seconds is 01.30. With the earlier offset that is 00.30 UTC in London, with the later one
  // 01.30 UTC, an hour apart.
  EXPECT_EQ(london.earlier_offset, kHour);
  EXPECT_EQ(london.later_offset, 0);
  const LocalTime new_york =
      resolve_local_time(*find_zone("America/New_York"), civil_seconds(2021, 11, 7, 5400));
  // West of Greenwich the order is the same: -4 hours gives 05.30 UTC and -5 hours 06.30 UTC, so
  // the earlier offset is the larger number here too.
  EXPECT_EQ(new_york.earlier_offset, -4 * kHour);
  EXPECT_EQ(new_york.later_offset, -5 * kHour);
}

}  // namespace
}  // namespace quor::calculation
