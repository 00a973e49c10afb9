// The fields of a chart record in the order the export writes them: where
// each lies in the 400 bytes and how it is encoded. The import of an export
// reads a line into a record by this table, and the table check walks the
// same fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/chart_record.h"

namespace quor::seven {

enum class FieldKind : std::uint8_t {
  text,     // blank-padded characters, quoted in the export
  integer,  // 2 bytes, signed
  single,   // 4-byte MBF real
  double_,  // 8-byte MBF real
};

struct RecordField {
  FieldKind kind;
  int offset;  // in the record
  int width;   // bytes; for a text its characters
};

// Fields 1 to 93 of an export line (index 0 is field 1). The 60 reserved
// bytes at offset 340 are no field: the export leaves them out.
inline constexpr int kExportFields = 93;
const std::array<RecordField, kExportFields>& export_fields();

inline constexpr int kReservedOffset = 340;
inline constexpr int kReservedWidth = 60;
inline constexpr int kSunOffset = 68;
inline constexpr int kPlacementOffset = 68;  // placement k at 68 + 4 (k - 1)

// The field's name as a user reads it in a report: "Name", "Year",
// "Sun", "Aux1", "BodyAux Mer", "RetroFlag Sun", ...
std::string field_name(int export_field);

// A record holds a chart when its Sun is above 0; otherwise it is an empty
// slot.
bool holds_chart(const std::uint8_t* record);

}  // namespace quor::seven
