// Birth data as the calculating programs' forms take it: each typed text of
// a date, a local time, a zone and a place read and checked, the zone
// resolved for the local date and time, and the moment and place they name.
// Every program that takes birth data takes it with these checks and
// refuses it with these messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calculation/time_zone.h"
#include "common/time_texts.h"

namespace quor::calculation {

// The years the ephemeris files cover.
inline constexpr int kFirstYear = 1800, kLastYear = 2399;
inline constexpr double kLongitudeLimit = 180;
inline constexpr double kLatitudeLimit = 66.33;  // 66 degrees 33 minutes, the polar circles

// A whole number of digits (".0" after it allowed); nothing for a sign,
// a fraction or no digit at all.
std::optional<int> whole_number(std::string_view text);

// A date typed as month, day and year, checked in that order: a month from
// 1 to 12, a day from 1 to the days of that month (of the year typed when it
// is one the ephemeris covers, else of a leap year), a year the ephemeris
// covers. Either the date or the part refused with its message.
struct TypedDate {
  enum class Part { none, month, day, year } refused = Part::none;
  std::string message;
  int year = 0, month = 0, day = 0;
};
TypedDate read_date(std::string_view month, std::string_view day, std::string_view year);
// The form fields a date is typed in, by their numbers on the form, and
// the one of the part refused (0: none).
struct DateFields {
  int month = 0, day = 0, year = 0;
};
int refused_field(const TypedDate& date, const DateFields& fields);

// "HH.MMSS" in seconds of the day: "9.15" is 9:15:00, "9.1545" 9:15:45,
// "9.1" 9:10:00 (the digits after the point are minutes and seconds, two
// each). Minutes and seconds below 60, at most 24.00.
std::optional<int> clock_seconds(std::string_view text);

// "DDD.MM" (or "DD.MM") in decimal degrees of the same sign, within
// -limit to limit as written; the two decimals are minutes, below 60
// (further decimals are fractions of a minute).
std::optional<double> degrees_minutes(std::string_view text, double limit);

// A zone typed as hours and minutes (common/time_texts.h, where the
// programs that keep a zone without calculating read it too).
using quor::kZoneLimit;
using quor::zone_hours;

// The zone field: hours and minutes, or the name of a zone of the database.
struct TypedZone {
  std::optional<double> hours;   // a number: hours West
  std::optional<TimeZone> zone;  // a name that was found
  std::string_view refusal;      // neither: why (kZoneForm or kZoneNotFound)
};
TypedZone read_zone(std::string_view text, std::string_view database = kZoneDatabase);

// Which reading of a local time that occurred twice is meant: daylight is
// the earlier one, before the clocks were set back (the larger offset East),
// standard the later one.
enum class Reading { ask, daylight, standard };

// A zone name's offset at a local date and time, in hours West.
struct LocalZone {
  LocalTime::Kind kind = LocalTime::Kind::missing;
  double hours = 0;                               // unique
  double daylight_hours = 0, standard_hours = 0;  // twice: the two readings
};
LocalZone zone_at_local_time(const TimeZone& zone, int year, int month, int day, int clock);

// More than 3 hours between a zone and the mean time of the longitude
// (longitude / 15, both West positive): a zone or a longitude whose minus
// sign was left out.
bool zone_far_from_longitude(double zone_hours_west, double west_longitude_degrees);

// Checked birth data.
struct BirthData {
  std::string name;
  int year = 0, month = 0, day = 0;  // the date as typed
  int clock = 0;                     // local seconds after midnight, 0 to 86400
  double zone = 0;                   // hours West of Greenwich, as resolved
  std::string zone_name;             // the database's name; empty for a number
  float longitude_typed = 0;         // DDD.MM, West positive
  float latitude_typed = 0;          // DD.MM, North positive
  double east_longitude = 0;         // decimal degrees, East positive
  double latitude = 0;               // decimal degrees, North positive
  int house_system = 9;              // 1 to 9 as the house list numbers them
  bool sidereal = false;
  std::string table;

  // Greenwich seconds from 1 January 1970 of the chart's moment.
  std::int64_t greenwich_seconds() const;
  // Julian day of that moment in Universal Time.
  double julian_day() const;
};

// Julian day (UT) of Greenwich seconds from 1 January 1970.
double julian_day_of_seconds(double greenwich_seconds);

// The record's date and time: the date as typed and the time in decimal
// hours, except that a chart at 00.00 is the day before at 24.00.
struct RecordDate {
  int year, month, day;
  double hours;
};
RecordDate record_date(const BirthData& data);

// --- Texts -----------------------------------------------------------------

// "09:15:45"; "03/14/2025"; a zone in words, "5h30m East"
// (common/time_texts.h).
using quor::clock_text;
using quor::date_text;
using quor::zone_words;
// The Universal Time of the birth data: "03:45:45", with " The Day Before"
// or " The Day After" when Greenwich has another date.
std::string universal_time_text(const BirthData& data);

// Messages of the checks.
inline constexpr std::string_view kNameRequired = "The Chart Name Must Not Be Empty.";
inline constexpr std::string_view kMonthRange = "The Month Must Be From 1 To 12.";
inline constexpr std::string_view kDayRangeStart = "The Day Must Be From 1 To";  // + days + "."
inline constexpr std::string_view kYearRange = "The Year Must Be From 1800 To 2399.";
inline constexpr std::string_view kTimeForm = "The Local Time Must Be HH.MMSS To 24.00.";
inline constexpr std::string_view kZoneForm =
    "The Time Zone Must Be HH.MM, -14.00 To 14.00, Or A Name.";
inline constexpr std::string_view kZoneNotFound =
    "That Zone Name Was Not Found: Try Europe/London, Or F3 For A List.";
inline constexpr std::string_view kTimeMissingStart = "That Local Time Does Not Exist In ";
inline constexpr std::string_view kLongitudeForm = "The Longitude Must Be DDD.MM, -180 To 180.";
inline constexpr std::string_view kLatitudeForm = "The Latitude Must Be DD.MM, -66.33 To 66.33.";
inline constexpr std::string_view kHouseRange = "The House System Must Be From 1 To 9.";
inline constexpr std::string_view kZodiacChoice = "The Zodiac Must Be T Or S.";
inline constexpr std::string_view kTableRequired = "The Data Table Name Must Not Be Empty.";

// The questions a form asks before it calculates.
inline constexpr std::string_view kZoneFarQuestion =
    "The Zone Is Far From The Longitude. Calculate Anyway? [y/N]";
inline constexpr std::string_view kDaylightQuestion = "Daylight Or Standard Time? [D/S]";

}  // namespace quor::calculation
