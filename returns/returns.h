// RETURNS: the solar or lunar return of a chart of a data table, at the
// natal place or another, shown in the chart display, printed and appended
// to the table as a calculated chart.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/birth_data.h"
#include "calculation/chart.h"
#include "calculation/ephemeris.h"
#include "calculation/returns.h"
#include "common/chart_record.h"
#include "common/runner.h"

namespace quor::returns {

void run_returns();

// The form's fields, in their order on the screen.
enum Field : int {
  kChartField = 1,
  kBodyField,
  kYearField,
  kMonthField,
  kZoneField,
  kLongitudeField,
  kLatitudeField,
  kHouseField,
  kTableField,
  kPrinterField,
};
inline constexpr int kFieldCount = 10;
using FormValues = std::array<std::string, kFieldCount>;  // field n at index n - 1

// A field the user must correct, and why.
using quor::Refusal;

// The form's values checked in field order, before the table is read.
struct ReturnForm {
  int chart = 0;
  bool lunar = false;
  int year = 0, month = 1;                        // the month of a lunar return
  std::optional<double> zone_hours;               // a zone typed as hours West...
  std::optional<calculation::TimeZone> zone;      // ...or by its name
  float longitude_typed = 0, latitude_typed = 0;  // DDD.MM and DD.MM as typed
  double east_longitude = 0, latitude = 0;        // decimal degrees
  int house_system = 9;
  std::string table;
  bool print = false;
};
struct CheckedForm {
  std::optional<ReturnForm> form;
  Refusal refusal;
};
CheckedForm check_return_form(const FormValues& values,
                              std::string_view zone_database = calculation::kZoneDatabase);

// The place fields as a natal chart gives them: its zone as hours and
// minutes ("5.30", "-1", "0.0921"), its longitude and latitude as stored
// (DDD.MM), and its house system's number when the house list has its
// name, else the default.
struct NatalPlace {
  std::string zone, longitude, latitude, house;
};
NatalPlace natal_place(const ChartRecord& natal, std::string_view default_house);
// Hours West as the zone field takes them: hours and minutes, seconds
// where there are any.
std::string zone_field_text(double hours_west);

// "SR 2025 " or "LR 03/2025 " and the natal label without its trailing
// blanks, as the record's label stores it (30 characters, cut or padded).
std::string return_label(bool lunar, int year, int month, std::string_view natal_label);

// A return found and calculated: its moment, the zone its local time is
// shown in (a zone name's offset at that moment), the chart's birth data
// and positions, and its record as every calculated chart is stored.
struct ReturnChart {
  double julian_day = 0;  // UT
  double zone_hours = 0;  // West
  calculation::BirthData data;
  calculation::ChartPositions positions;
  ChartRecord record;
};
// The return's moment (refused: the natal chart lacks the body, the
// ephemeris does not reach it or the natal date, the return does not come
// after the birth).
struct FoundReturn {
  std::optional<calculation::ReturnMoment> moment;
  double zone_hours = 0;
  Refusal refusal;
};
FoundReturn find_return_moment(const ChartRecord& natal, const ReturnForm& form);
// The chart of the moment at the form's place (refused where the ephemeris
// or the houses fail).
struct CalculatedReturn {
  std::optional<ReturnChart> chart;
  Refusal refusal;
};
CalculatedReturn calculate_return_chart(const ChartRecord& natal, const ReturnForm& form,
                                        const FoundReturn& found,
                                        const calculation::Switches& switches);

// The display's heading: what return of which chart; the local moment
// with its zone; the moment in UT with the place, houses and zodiac.
std::array<std::string, 3> return_heading(const ReturnForm& form, const ChartRecord& natal,
                                          const ReturnChart& chart);
// The lines the printer receives: the heading, then the chart display's.
std::vector<std::string> report_lines(const ReturnForm& form, const ChartRecord& natal,
                                      const ReturnChart& chart);

// Messages of RETURNS beyond the birth-data checks.
inline constexpr std::string_view kNoSun = "That Chart Has No Sun Placement.";
inline constexpr std::string_view kNoMoon = "That Chart Has No Moon Placement.";
inline constexpr std::string_view kNotAfterBirth = "The Return Must Come After The Birth.";
// The calculation library's messages (calculation/ephemeris.h).
using calculation::kEphemerisMissing;
using calculation::kEssentialFailed;
using calculation::kHousesFailed;
using calculation::kOutsideEphemeris;
inline constexpr std::string_view kNotSaved = "The Return Could Not Be Saved.";

}  // namespace quor::returns
