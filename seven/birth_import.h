// Birth rows calculated in bulk: each row of a CSV file of birth data
// (seven/birth_rows.h) checked as SIX checks a typed chart, calculated with
// the calculation library as SIX calculates it, and appended in the rows'
// order. The record of a row is the one SIX saves for the same birth data
// typed in: the row's place as degrees and minutes, its zone as hours West.
#pragma once

#include <optional>
#include <string>

#include "calculation/birth_data.h"
#include "calculation/chart.h"
#include "seven/birth_rows.h"
#include "seven/export_import.h"

namespace quor::seven {

// What a row leaves to the user's defaults: the house system (user.def's)
// and the zodiac (tropical), and which placements are calculated.
struct RowDefaults {
  int house_system = 9;
  bool sidereal = false;
  calculation::Switches switches{};
};
// The defaults of user.def in the current directory (its first-run values
// when there is none), as SIX starts its form with them.
RowDefaults user_row_defaults();

// The texts SIX's form would be typed with for the row's place: degrees
// and minutes (to a hundredth of a minute) West and North positive.
std::string longitude_text(double east_longitude);
std::string latitude_text(double latitude);

// The row as checked birth data; nothing, with `fault` set, when the zone
// name is not found or the local time does not exist or occurs twice there.
std::optional<calculation::BirthData> birth_data_of(const BirthRow& row, const RowDefaults& defaults,
                                                    std::string& fault);

// The first pass: every row read and checked, the faults listed (and in the
// report `report_file` when there are any). `imported` holds the good rows.
ReadingOutcome check_birth_rows(const std::string& csv_file, const RowDefaults& defaults,
                                const std::string& report_file = {},
                                const TaskProgress& progress = {});

// The second pass: the good rows calculated on `workers` threads (0: one
// a core) and appended to `table` (made when missing) in the rows' order;
// the rows that do not read are left out. Nothing is appended when a row
// cannot be calculated.
ReadingOutcome import_birth_rows(const std::string& csv_file, const std::string& table,
                                 const RowDefaults& defaults, unsigned workers = 0,
                                 const TaskProgress& progress = {});

}  // namespace quor::seven
