// GRIDLY's table in memory: read whole from the data table, and written
// back whole through a replacing file, keeping what other programs
// appended meanwhile and asking before it would undo any other change they
// made.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/chart_record.h"
#include "lib/files.h"

namespace quor::gridly {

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
  // What the table file held when it was loaded or last saved: its stamp,
  // and the bytes of each record edited since as they were then (the other
  // records are in `bytes` as they were). A save compares the file with
  // these to find changes other programs made.
  FileStamp stamp;
  std::map<int, RecordBytes> records_before_edits;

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

// Reads the whole table `dos_name` (data path + name + ".DAT") into memory,
// straight from the file into the table's bytes. The file is closed again
// once it has been read.
LoadResult load_table(const std::string& dos_name, const Progress& progress = {});

// What a save tells and asks on its way.
struct SaveSteps {
  Progress progress;
  // Asked when another program changed the table since it was loaded in a
  // way other than appending (its save replaced the table, a record was
  // rewritten, the table was cut short or removed): true saves over that
  // change. Unset, such a table is left as it is.
  std::function<bool()> save_over_change = {};
  // Told when the new table is complete, the table's lock held, just
  // before it replaces the old one.
  std::function<void()> before_replacing = {};
};

struct SaveOutcome {
  enum class Result {
    saved,
    kept,    // changed by another program, and not saved over
    in_use,  // another program kept the table locked
    failed   // read-only, a write error, no room
  } result = Result::failed;
  std::string reason;  // for failed and in_use
};

// Writes the whole table back: every loaded record from memory, then what
// the file holds after them at the time (charts appended since loading, a
// trailing partial record), to a temporary file beside the table that is
// flushed and renamed over it (the table keeps its permissions). The lock
// of the table is held from reading what follows the records to the
// rename, so a chart appended meanwhile either comes before and is copied,
// or waits and goes into the new table. After a save the table in memory
// is what the file holds.
SaveOutcome save_table(GridTable& table, const SaveSteps& steps);
// The same, asking nothing: empty on success, else why the table was left
// as it was.
std::string save_table(GridTable& table, const Progress& progress = {});

}  // namespace quor::gridly
