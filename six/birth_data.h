// The birth data of the chart form: each typed text read and checked, the
// local time turned into Greenwich time with the zone typed or named.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "six/time_zone.h"

namespace quor::six {

// The form's fields, in their order on the screen.
enum Field : int {
  kNameField = 1,
  kMonthField,
  kDayField,
  kYearField,
  kTimeField,
  kZoneField,
  kLongitudeField,
  kLatitudeField,
  kHouseField,
  kZodiacField,
  kTableField,
};
inline constexpr int kFieldCount = 11;
using FormValues = std::array<std::string, kFieldCount>;  // field n at index n - 1

// A plain number as the number fields take it: an optional "-" (or, in the
// zone field, "+"), digits and at most one "."; at least one digit.
std::optional<double> plain_number(std::string_view text, bool plus_allowed = false);

// "HH.MMSS" in seconds of the day: "9.15" is 9:15:00, "9.1545" 9:15:45,
// "9.1" 9:10:00 (the digits after the point are minutes and seconds, two
// each). Minutes and seconds below 60, at most 24.00.
std::optional<int> clock_seconds(std::string_view text);

// "DDD.MM" (or "DD.MM") in decimal degrees of the same sign, within
// -limit to limit as written; the two decimals are minutes, below 60
// (further decimals are fractions of a minute).
std::optional<double> degrees_minutes(std::string_view text, double limit);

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

// A field the user must correct, and why.
struct Refusal {
  int field = 0;
  std::string message;
};

// The form's texts checked in field order; the first fault is refused.
// zone_database is where zone names are looked up.
struct Checked {
  std::optional<BirthData> data;
  Refusal refusal;
};
Checked check_birth_data(const FormValues& values, std::string_view zone_database);

// The record's date and time: the date as typed and the time in decimal
// hours, except that a chart at 00.00 is the day before at 24.00.
struct RecordDate {
  int year, month, day;
  double hours;
};
RecordDate record_date(const BirthData& data);

// Messages of the checks.
inline constexpr std::string_view kNameRequired = "The Chart Name Must Not Be Empty.";
inline constexpr std::string_view kMonthRange = "The Month Must Be From 1 To 12.";
inline constexpr std::string_view kDayRangeStart = "The Day Must Be From 1 To";  // + days + "."
inline constexpr std::string_view kYearRange = "The Year Must Be From 1800 To 2399.";
inline constexpr std::string_view kTimeForm = "The Local Time Must Be HH.MMSS To 24.00.";
inline constexpr std::string_view kZoneForm = "The Time Zone Must Be -14 To 14 Or A Name.";
inline constexpr std::string_view kZoneNotFound = "That Time Zone Name Was Not Found.";
inline constexpr std::string_view kTimeMissingStart = "That Local Time Does Not Exist In ";
inline constexpr std::string_view kTimeTwice =
    "That Local Time Occurs Twice; Type The Zone As A Number.";
inline constexpr std::string_view kLongitudeForm = "The Longitude Must Be DDD.MM, -180 To 180.";
inline constexpr std::string_view kLatitudeForm = "The Latitude Must Be DD.MM, -66.33 To 66.33.";
inline constexpr std::string_view kHouseRange = "The House System Must Be From 1 To 9.";
inline constexpr std::string_view kZodiacChoice = "The Zodiac Must Be T Or S.";
inline constexpr std::string_view kTableRequired = "The Data Table Name Must Not Be Empty.";

}  // namespace quor::six
