// SIX's chart form: its fields, and the birth data they give, checked in
// field order with the calculation library's checks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calculation/birth_data.h"
#include "common/form.h"

namespace quor::six {

using calculation::BirthData;
using calculation::Reading;
using calculation::RecordDate;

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

// A field the user must correct, and why, is the form's Refusal
// (common/form.h).

// The form's texts checked in field order; the first fault is refused.
// zone_database is where zone names are looked up. A local time that
// occurred twice in the zone named is read as `reading` says; with
// Reading::ask it gives no data and `occurs_twice`.
struct Checked {
  std::optional<BirthData> data;
  Refusal refusal;
  bool occurs_twice = false;
};
Checked check_birth_data(const FormValues& values, std::string_view zone_database,
                         Reading reading = Reading::ask);

}  // namespace quor::six
