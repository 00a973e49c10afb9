// Data tables: files of 400-byte chart records, chart n at record n.
//
// Two programs may write one table at the same time (the F10 shell, a
// second terminal). Every write therefore holds the table's lock, the
// file's own advisory lock: an append (DataTable::append, AppendChart), a
// record rewritten in place (DataTable::write) and a save that replaces the
// file (LockTable, held from copying what follows the saved records to the
// rename). The lock is taken on the file the name names when it is granted:
// a writer that waited for a save that replaced the table finds the name
// naming the new file and locks that one instead, so every writer locks
// the same file, no lock file is left beside a table, and no write goes to
// a file that is no longer the table. Readers take no lock. Waiting for the
// lock is bounded: a table that stays locked is reported as in use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"
#include "lib/files.h"
#include "lib/open_files.h"

namespace quor {

struct TableOpening;

// A chart's number in its table, and a table's count: 64 bits, so that a
// table of more than 2^31 records (a sparse file can be one) is counted and
// walked without overflow. The numbers a user types stay as the fields
// allow.
using ChartNumber = std::int64_t;

// How long a writer waits for another program's write to the table to end,
// in seconds (a save of a large table to a slow disk takes seconds).
inline constexpr double kTableLockWait = 10;

// Data path (blanks and zero bytes removed) + name + ".DAT", joined without
// a separator: "C:\DATA\" + "NATAL" is "C:\DATA\NATAL.DAT", "C:\DATA" +
// "NATAL" is "C:\DATANATAL.DAT". The result is a DOS name; OpenTable finds
// its file.
std::string TableFileName(std::string_view data_path, std::string_view table_name);

// How an append ended.
struct Appending {
  enum class Result {
    appended,  // the chart is in the table as `number`
    in_use,    // another program held the table's lock too long: nothing written
    failed     // read-only, no complete chart, not a file, a write error: nothing written
  } result = Result::failed;
  ChartNumber number = 0;
  std::string reason;  // for in_use and failed
  bool ok() const { return result == Result::appended; }
};

// An open table. While open it is registered with the program's open files,
// so close_all_files() closes it.
class DataTable {
 public:
  DataTable() = default;
  ~DataTable();
  DataTable(DataTable&& other) noexcept;
  DataTable& operator=(DataTable&& other) noexcept;
  DataTable(const DataTable&) = delete;
  DataTable& operator=(const DataTable&) = delete;

  bool is_open() const { return file_.is_open(); }
  // False when the file could only be opened for reading.
  bool writable() const { return file_.writable(); }
  // The file actually opened (after DOS name conversion and case matching).
  const std::string& file_name() const { return file_name_; }
  // Length / 400, rounded down: as the file was opened, and after each
  // write of this table as the file was then.
  ChartNumber count() const { return count_; }
  std::uintmax_t length() const { return length_; }
  // The file as it stood when it was opened.
  const FileStamp& opened_stamp() const { return opened_; }

  // Chart `number` (1 to count); nothing outside that range (without any
  // read) or when the read fails.
  std::optional<ChartRecord> read(ChartNumber number);
  // The 400 bytes of chart `number`, undecoded.
  std::optional<RecordBytes> read_bytes(ChartNumber number);
  // The 400 bytes of chart `number` where the read cache holds them, valid
  // until the next read or write of the table: a pass over every record
  // copies nothing. Nothing (nullptr) as read_bytes gives nothing.
  const std::uint8_t* view_bytes(ChartNumber number);
  // Only the label of chart `number` (its first 30 bytes, as stored).
  std::optional<std::string> read_label(ChartNumber number);
  // Up to `size` bytes from `offset` straight into `data` (a whole table,
  // the partial record at its end); the number read.
  std::size_t read_raw(std::uintmax_t offset, std::uint8_t* data, std::size_t size);

  // Appends the chart at the end the table has when it is written (charts
  // other programs appended since the open come first), over a partial
  // record there, with the lock held. A table replaced since the open is
  // appended to as it is now, and one removed since is made anew.
  Appending append(const ChartRecord& chart);
  Appending append_bytes(const RecordBytes& bytes);
  // Writes chart `number`: 1 to count rewrites it in place, count + 1
  // appends (as append does: at the end as it is then). On failure (disk
  // full, read-only file, number out of range, the table in use) the file
  // is left as it was and false is returned.
  bool write(ChartNumber number, const ChartRecord& chart);
  bool write_bytes(ChartNumber number, const RecordBytes& bytes);
  void close();

 private:
  friend TableOpening OpenTable(const std::string& file_name);
  void register_with_open_files();
  // After a write: the count and length as the file stands, the cached
  // copy of record `number` (0: none) replaced or, when the file is another
  // one now, dropped.
  void written(ChartNumber number, const RecordBytes& bytes, bool same_file);
  // Pointer to the cached bytes of record `number`, reading ahead when the
  // records are read one after another; nullptr when it cannot be read.
  const std::uint8_t* cached_record(ChartNumber number);

  RecordFile file_;
  std::string file_name_;
  ChartNumber count_ = 0;
  std::uintmax_t length_ = 0;
  FileStamp opened_;
  // Read cache: records cache_first_ .. cache_first_ + cache_records_ - 1.
  std::vector<std::uint8_t> cache_;
  ChartNumber cache_first_ = 0;
  ChartNumber cache_records_ = 0;
  ChartNumber last_read_ = 0;
};

// How an open ended.
struct TableOpening {
  enum class Result {
    opened,         // the table is open and holds at least one chart
    missing,        // no file of that name (none is created)
    empty_deleted,  // the file had length 0 and was deleted (reason set if it could not be)
    too_short,      // 1 to 399 bytes: no complete chart; the file is untouched
    unreadable      // not a readable file (a directory, no permission); untouched
  } result = Result::missing;
  DataTable table;
  // Why an unreadable file could not be opened, or why an empty one stayed.
  std::string reason;
  bool ok() const { return result == Result::opened; }
};

// Opens the table file `file_name` (a DOS name such as TableFileName gives).
// A missing table is reported and no file is left behind; a table of length
// 0 is reported and deleted; a file of 1 to 399 bytes stays untouched and is
// reported as holding no chart. Only `opened` leaves the table open. A file
// that cannot be opened for writing is opened for reading. A name holding a
// zero byte names no file: it is missing.
TableOpening OpenTable(const std::string& file_name);
ChartNumber ChartCount(const DataTable& table);
std::optional<ChartRecord> ReadChart(DataTable& table, ChartNumber number);
bool WriteChart(DataTable& table, ChartNumber number, const ChartRecord& chart);
void CloseTable(DataTable& table);

// Appends the chart to the table file `file_name` (a DOS name), as
// DataTable::append does; a missing or empty table is made holding this
// chart alone (a new file appears complete or not at all). A file of 1 to
// 399 bytes is left alone.
Appending AppendChart(const std::string& file_name, const ChartRecord& chart);

// The lock of the table `file_name`, for a writer that replaces the file
// (GRIDLY's save): held from reading what the file holds now to the rename
// of the new file over it, so an append waits for it or lands before.
struct TableLock {
  enum class Result {
    locked,   // `file` is the file the name names, locked until it is closed
    in_use,   // another program held the lock too long
    missing,  // the name names no file
    failed    // not a readable file
  } result = Result::missing;
  RecordFile file;
  std::string reason;  // for in_use and failed
  bool ok() const { return result == Result::locked; }
};
TableLock LockTable(const std::string& file_name);

}  // namespace quor
