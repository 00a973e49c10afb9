// Data tables: files of 400-byte chart records, chart n at record n.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"
#include "lib/open_files.h"

namespace quor {

struct TableOpening;

// A chart's number in its table, and a table's count: 64 bits, so that a
// table of more than 2^31 records (a sparse file can be one) is counted and
// walked without overflow. The numbers a user types stay as the fields
// allow.
using ChartNumber = std::int64_t;

// Data path (blanks and zero bytes removed) + name + ".DAT", joined without
// a separator: "C:\DATA\" + "NATAL" is "C:\DATA\NATAL.DAT", "C:\DATA" +
// "NATAL" is "C:\DATANATAL.DAT". The result is a DOS name; OpenTable finds
// its file.
std::string TableFileName(std::string_view data_path, std::string_view table_name);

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

  bool is_open() const { return fd_ >= 0; }
  // False when the file could only be opened for reading.
  bool writable() const { return writable_; }
  // The file actually opened (after DOS name conversion and case matching).
  const std::string& file_name() const { return file_name_; }
  // Length / 400, rounded down.
  ChartNumber count() const { return count_; }
  std::uintmax_t length() const { return length_; }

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
  // Writes chart `number` (1 to count + 1; count + 1 appends and the count
  // grows). On failure (disk full, read-only file, number out of range) the
  // file is left as it was and false is returned.
  bool write(ChartNumber number, const ChartRecord& chart);
  bool write_bytes(ChartNumber number, const RecordBytes& bytes);
  void close();

 private:
  friend TableOpening OpenTable(const std::string& file_name);
  void register_with_open_files();
  // Pointer to the cached bytes of record `number`, reading ahead when the
  // records are read one after another; nullptr when it cannot be read.
  const std::uint8_t* cached_record(ChartNumber number);

  int fd_ = -1;
  bool writable_ = false;
  std::string file_name_;
  ChartNumber count_ = 0;
  std::uintmax_t length_ = 0;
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

}  // namespace quor
