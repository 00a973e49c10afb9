// The import of an export: the ".ASC" file NINE writes read back into a
// table, appended. Every field is read as NINE writes it, so an export and
// its import give the table back byte for byte (the reserved bytes, which
// the export leaves out, as blanks). Nothing is imported unless every line
// reads; the lines that do not are reported by number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "seven/table_tasks.h"

namespace quor::seven {

struct LineFault {
  std::int64_t line = 0;
  std::string what;
};

// How a file of lines or rows was read.
struct ReadingOutcome : TaskOutcome {
  std::int64_t lines = 0;                // lines (or rows) read
  std::vector<LineFault> faults;         // the first kMostFaultsListed
  std::int64_t fault_count = 0;          // all of them
  ChartNumber imported = 0;
  ChartNumber first_number = 0;          // the first imported chart's number
};

// Reads the export file `export_file` (a DOS name) into the table `table`
// (made when missing). When a line does not read, nothing is imported: the
// outcome is failed with the faults listed, and the report `report_file`
// (when not empty) lists every one, a line each.
ReadingOutcome import_export(const std::string& export_file, const std::string& table,
                             const std::string& report_file = {},
                             const TaskProgress& progress = {});

// One line of an export (without its line end) as a record; the empty text
// when it reads, else what is wrong ("Field 5 Is Not A 4-Byte Real.").
std::string read_export_line(std::string_view line, RecordBytes& record);

// The name of the report beside an input file: its name with the
// extension ".ERR" in place of its own ("DATA/CLIENTS.CSV" gives
// "DATA/CLIENTS.ERR").
std::string report_name(std::string_view input_file);

// The report's text for the faults: "Line 12: Field 5 Is Not A 4-Byte
// Real." a line each, CR LF, and a last line for those not listed.
std::string report_text(const std::vector<LineFault>& faults, std::int64_t fault_count);

}  // namespace quor::seven
