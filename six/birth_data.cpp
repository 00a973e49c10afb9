/*
 * Turns the chart form's texts into birth data, or into a refusal naming the first field at fault.
 * Values gather in a local record that reaches the result only when every check has passed. The
 * order of the checks matters: a named zone is resolved with the date and clock time read before
 * it.
 */
#include "six/birth_data.h"

#include "lib/picture.h"

namespace quor::six {

namespace {

using namespace calculation;

// Strips spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string trimmed(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace

Checked check_birth_data(const FormValues& values, std::string_view zone_database,
                         Reading reading) {
  auto value = [&](int field) -> const std::string& { return values[field - 1]; };
  Checked checked;
  auto refused = [&](int field, std::string_view message) {
    checked.refusal = {field, std::string(message)};
    return checked;
  };
  BirthData data;

  // The name is stored as typed, outer spaces included; trimming serves only the test for a blank
  // one.
  data.name = value(kNameField);
  if (trimmed(data.name).empty()) return refused(kNameField, kNameRequired);

  const TypedDate date = read_date(value(kMonthField), value(kDayField), value(kYearField));
  if (date.refused != TypedDate::Part::none) {
    return refused(refused_field(date, {kMonthField, kDayField, kYearField}), date.message);
  }
  data.month = date.month;
  data.day = date.day;
  data.year = date.year;

  const auto clock = clock_seconds(value(kTimeField));
  if (!clock) return refused(kTimeField, kTimeForm);
  data.clock = *clock;

  const TypedZone zone = read_zone(trimmed(value(kZoneField)), zone_database);
  if (zone.hours) {
    data.zone = *zone.hours;
  } else if (zone.zone) {
    // The offset depends on the moment, so year, month, day and clock must already be set in data.
    const LocalZone local =
        zone_at_local_time(*zone.zone, data.year, data.month, data.day, data.clock);
    switch (local.kind) {
      case LocalTime::Kind::missing:
        return refused(kTimeField, std::string(kTimeMissingStart) + zone.zone->name + ".");
      case LocalTime::Kind::twice:
        if (reading == Reading::ask) {
          checked.occurs_twice = true;
          // No message is set here: the caller tells this case by occurs_twice and can call again
          // with a definite reading.
          checked.refusal.field = kTimeField;
          return checked;
        }
        data.zone = reading == Reading::daylight ? local.daylight_hours : local.standard_hours;
        break;
      case LocalTime::Kind::unique:
        data.zone = local.hours;
        break;
    }
    data.zone_name = zone.zone->name;
  } else {
    return refused(kZoneField, zone.refusal);
  }

  const std::string longitude_text = trimmed(value(kLongitudeField));
  const auto longitude = degrees_minutes(longitude_text, kLongitudeLimit);
  if (!longitude) return refused(kLongitudeField, kLongitudeForm);
  data.longitude_typed = static_cast<float>(numeric_value(longitude_text));
  // The sign is turned because the form counts west as positive: a longitude read as 75.5 is
  // stored as -75.5.
  data.east_longitude = -*longitude;

  const std::string latitude_text = trimmed(value(kLatitudeField));
  const auto latitude = degrees_minutes(latitude_text, kLatitudeLimit);
  if (!latitude) return refused(kLatitudeField, kLatitudeForm);
  data.latitude_typed = static_cast<float>(numeric_value(latitude_text));
  data.latitude = *latitude;

  const std::string& house = value(kHouseField);
  // The text is not trimmed, so " 3" is refused for its length, while "3" gives 3 below.
  if (house.size() != 1 || house[0] < '1' || house[0] > '9') {
    return refused(kHouseField, kHouseRange);
  }
  data.house_system = house[0] - '0';

  const std::string& zodiac = value(kZodiacField);
  if (zodiac != "T" && zodiac != "S" && zodiac != "t" && zodiac != "s") {
    return refused(kZodiacField, kZodiacChoice);
  }
  data.sidereal = zodiac == "S" || zodiac == "s";

  data.table = trimmed(value(kTableField));
  if (data.table.empty()) return refused(kTableField, kTableRequired);

  // The only place data is filled, so its presence means that all fields passed.
  checked.data = std::move(data);
  return checked;
}

}  // namespace quor::six
