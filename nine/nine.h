// NINE: a data table written out as comma-separated text, one line of 93
// fields per chart.
#pragma once

#include <string>

#include "common/data_table.h"

namespace quor {

void run_nine();

class RecordProgress;

// How an export ended.
struct ExportResult {
  enum class Outcome { written, no_table, not_written, stopped } outcome = Outcome::no_table;
  ChartNumber charts = 0;  // charts written
  std::string reason;  // why the output file could not be written
};

// Writes every chart of the open table to `output_file` (a DOS name). The
// file appears only complete: it is written beside its final name and
// renamed over it, so a failed export leaves an earlier file as it was, and
// so does one the user stops through `progress` (`stopped`).
ExportResult export_charts(DataTable& table, const std::string& output_file,
                           RecordProgress* progress = nullptr);

// Opens `table_file` (a DOS name) and exports it; `no_table` when it holds
// no complete chart.
ExportResult export_table(const std::string& table_file, const std::string& output_file);

// One chart as its line of the export, CR LF included, appended to `line`.
void append_export_line(const ChartRecord& chart, std::string& line);

}  // namespace quor
