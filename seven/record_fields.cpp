/*
 * Lays out the 93 export fields over the first 340 bytes of a chart record, in a table built at
 * compile time. The import walks that table to place each value, and the names word its faults.
 * Both follow the same export order, so a field moved in one must move in the other.
 */
#include "seven/record_fields.h"

namespace quor::seven {

namespace {

constexpr std::array<RecordField, kExportFields> make_fields() {
  std::array<RecordField, kExportFields> fields{};
  int n = 0;
  fields[n++] = {FieldKind::text, 0, 30};      // Name
  fields[n++] = {FieldKind::integer, 30, 2};   // Year
  fields[n++] = {FieldKind::integer, 32, 2};   // Month
  fields[n++] = {FieldKind::integer, 34, 2};   // Day
  fields[n++] = {FieldKind::single, 36, 4};    // Time
  fields[n++] = {FieldKind::single, 40, 4};    // Longitude
  fields[n++] = {FieldKind::single, 44, 4};    // Latitude
  fields[n++] = {FieldKind::text, 48, 1};      // ChartType
  fields[n++] = {FieldKind::text, 49, 15};     // HouseSystem
  fields[n++] = {FieldKind::single, 64, 4};    // Zone
  // Placements fill bytes 68 to 195, which takes a count of 32; any other count would overlap Aux1
  // or leave a gap.
  for (int k = 0; k < kPlacementCount; ++k) fields[n++] = {FieldKind::single, 68 + 4 * k, 4};
  fields[n++] = {FieldKind::double_, 196, 8};  // Aux1
  for (int k = 0; k < kBodyCount; ++k) fields[n++] = {FieldKind::single, 204 + 4 * k, 4};
  for (int k = 0; k < kBodyCount; ++k) fields[n++] = {FieldKind::text, 300 + k, 1};
  fields[n++] = {FieldKind::double_, 324, 8};  // Aux2
  fields[n++] = {FieldKind::double_, 332, 8};  // Aux3
  return fields;
}

constexpr std::array<RecordField, kExportFields> kFields = make_fields();
// One field too few leaves the last entry zeroed and fails here.
static_assert(kFields[kExportFields - 1].offset + 8 == kReservedOffset);

constexpr std::string_view kLeadingNames[] = {"Name",      "Year",      "Month", "Day",
                                               "Time",      "Longitude", "Latitude",
                                               "ChartType", "HouseSystem", "Zone"};

}  // namespace

const std::array<RecordField, kExportFields>& export_fields() { return kFields; }

std::string field_name(int export_field) {
  const int index = export_field - 1;
  if (index < 0 || index >= kExportFields) return {};
  if (index < 10) return std::string(kLeadingNames[index]);
  // The names are taken from entry 1 on: field 11 has index 10 and gets entry 1.
  if (index < 10 + kPlacementCount) return std::string(kPlacementNames[index - 9]);
  if (index == 42) return "Aux1";
  if (index < 43 + kBodyCount) return "BodyAux " + std::string(kPlacementNames[index - 42]);
  if (index < 43 + 2 * kBodyCount) {
    // The first flag, index 67, gives 67 - 42 - 24 = 1, the same name as the first BodyAux.
    return "RetroFlag " + std::string(kPlacementNames[index - 42 - kBodyCount]);
  }
  return index == 91 ? "Aux2" : "Aux3";
}

// Reads bytes 68 to 71, so the record must reach that far; a Sun of exactly 0 counts as empty.
bool holds_chart(const std::uint8_t* record) {
  return mbf_single_to_float(record + kSunOffset) > 0;
}

}  // namespace quor::seven
