// Time zones of the system's time-zone database: a zone named by the user
// ("EUROPE/PARIS" is Europe/Paris) and the offset from Greenwich that was in
// force at a chart's local date and time, daylight saving included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor::calculation {

inline constexpr std::string_view kZoneDatabase = "/usr/share/zoneinfo";

// Seconds from 1 January 1970 00:00 of a date and time of the Gregorian
// calendar (hours beyond 24 run into the next day). Local times are counted
// the same way, as if they were Greenwich times.
std::int64_t civil_seconds(int year, int month, int day, std::int64_t seconds_of_day);

// The date and time of the day of such seconds.
struct CivilTime {
  int year, month, day;
  int seconds_of_day;  // 0 to 86399
};
CivilTime civil_time(std::int64_t seconds);

bool leap_year(std::int64_t year);
// 28 to 31; 0 for a month outside 1 to 12.
int days_in_month(std::int64_t year, int month);

// The rule a zone follows after its last listed change, as a POSIX TZ text
// ("CET-1CEST,M3.5.0,M10.5.0/3"). Offsets are seconds East of Greenwich.
struct ZoneRule {
  struct Change {
    enum class Kind { julian_no_leap, julian_zero, month_week_day } kind = Kind::month_week_day;
    int day = 0, week = 0, month = 0;  // Jn / n / Mm.w.d
    std::int64_t time = 7200;          // local seconds after midnight
  };
  std::int64_t standard_offset = 0;
  bool has_daylight = false;
  std::int64_t daylight_offset = 0;
  Change start, end;
};
std::optional<ZoneRule> parse_zone_rule(std::string_view text);

// A zone as its database file describes it.
struct TimeZone {
  std::string name;  // as the database spells it
  struct Type {
    std::int64_t offset;  // seconds East of Greenwich
    bool daylight;
  };
  std::vector<std::int64_t> changes;     // Greenwich seconds, ascending
  std::vector<std::uint8_t> type_after;  // type in force from each change on
  std::vector<Type> types;               // at least one
  std::optional<ZoneRule> rule;          // after the last change
  // Seconds East of Greenwich in force at a Greenwich time.
  std::int64_t offset_at(std::int64_t greenwich_seconds) const;
};

// The zone from the bytes of a database file ("TZif", versions 1 to 4).
std::optional<TimeZone> parse_zone_file(std::string_view bytes, std::string name);

// The database zone a typed name means: each part of the name is matched
// to an entry of the database without regard to case (an exact match
// first). Parts "." and "..", the leap-second copy "right/" and the
// machine's own "localtime" name no zone, and only files that are zone
// files count.
std::optional<TimeZone> find_zone(std::string_view typed,
                                  std::string_view database = kZoneDatabase);

// A local time in a zone.
struct LocalTime {
  enum class Kind { unique, missing, twice } kind = Kind::missing;
  std::int64_t offset = 0;  // seconds East of Greenwich (unique only)
  // twice: the offset of the first reading, before the clocks were set
  // back, and of the second (the smaller).
  std::int64_t earlier_offset = 0, later_offset = 0;
};
// missing: the clocks jumped over that time; twice: they were set back and
// it occurred twice (with two offsets).
LocalTime resolve_local_time(const TimeZone& zone, std::int64_t local_seconds);

// What may follow a typed beginning of a zone name: the next part of each
// zone name of the database that begins with it (without regard to case),
// as the database spells it, a region with "/" after it ("Europe/",
// "Africa/"), sorted, each once. The same names find_zone finds.
std::vector<std::string> zone_name_continuations(std::string_view typed,
                                                 std::string_view database = kZoneDatabase);

}  // namespace quor::calculation
