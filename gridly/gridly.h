// GRIDLY: the charts of one data table edited in a seven-page grid and
// written back as a whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"
#include "common/config.h"

namespace quor {

// The program: first screen, loading, grid, and back to the first screen.
void run_gridly();

namespace gridly {

// A table as loaded. Every record is kept as the 400 bytes it was read as
// (placements, BodyAux, RetroFlag, the 8-byte values and Reserved alike),
// followed by the bytes of a trailing partial record, so that a save writes
// back exactly what it read except for the fields the user changed.
struct GridTable {
  std::string title;      // data path + name + ".DAT", as the user names it
  std::string file_name;  // the file that was opened
  bool writable = true;   // false when the file could only be opened for reading
  int records = 0;        // complete records of the file
  std::vector<std::uint8_t> bytes;
  // Record numbers of the charts (Sun above 0), in table order: grid row i
  // (1 to C) shows record charts[i - 1]. Empty slots have no grid row.
  std::vector<int> charts;

  int chart_count() const { return static_cast<int>(charts.size()); }
  int record_number(int row) const { return charts[static_cast<std::size_t>(row - 1)]; }
  // The chart of grid row `row`, decoded from its bytes.
  ChartRecord chart(int row) const;
  // Writes the chart back into the bytes of its record.
  void store(int row, const ChartRecord& chart);
};

// Told the number of records done so far, now and then (never once per
// record of a large table) and once at the end.
using Progress = std::function<void(int records_done)>;

struct LoadResult {
  enum class Outcome {
    loaded,      // the table holds at least one chart
    missing,     // no file, an empty one (deleted) or no complete record
    unreadable,  // a directory, no permission, a read error
    no_charts,   // records, but none whose Sun is above 0
    too_large    // more records than the editor holds (999,999)
  } outcome = Outcome::missing;
  GridTable table;
  std::string reason;  // for unreadable
};

// Reads the whole table `dos_name` (data path + name + ".DAT") into memory.
// The file is closed again once it has been read.
LoadResult load_table(const std::string& dos_name, const Progress& progress = {});

// Writes the whole table back: every loaded record from memory, then what
// the file now holds after them (charts appended since loading, a trailing
// partial record), to a temporary file beside the table that is flushed and
// renamed over it (the table keeps its permissions). Empty on success, else
// why the table was left as it was.
std::string save_table(const GridTable& table, const Progress& progress = {});

// Result of applying an entry to a cell.
enum class Commit { nothing, accepted, refused };

// Applies the typed text to the cell of grid row `row` shown on page `page`
// (1 to 7) in column `column` (1 to 7 on page 1, 1 to the page's placement
// count on the others). An empty entry does nothing; a value outside the
// cell's range is refused and leaves the chart as it was.
Commit commit_entry(GridTable& table, int row, int page, int column, std::string_view entry);

// The cell as the grid shows it, through its picture.
std::string cell_text(const ChartRecord& chart, int page, int column);

// Loading and the grid for the table `table_name`: true when the user left
// the grid (F2), false when the table could not be loaded (after the
// message box).
bool edit_table(const Settings& settings, const std::string& table_name);

}  // namespace gridly

}  // namespace quor
