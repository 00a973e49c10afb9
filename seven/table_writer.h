// A table written anew by one of SEVEN's tasks: the old file locked from
// the first read of what the new one keeps to the rename, the new file
// written beside it in large pieces and renamed over it only when it is
// complete. Abandoned (a stop, a failed write, a kill), the old table stays
// as it was; a table made for the task and abandoned is removed again.
#pragma once

#include <cstdint>
#include <string>

#include "lib/files.h"
#include "seven/task_outcome.h"

namespace quor::seven {

// Records read or written at once, and between two calls of the progress.
inline constexpr std::size_t kPieceRecords = 2048;

class TableRewrite {
 public:
  TableRewrite() = default;
  TableRewrite(const TableRewrite&) = delete;
  TableRewrite& operator=(const TableRewrite&) = delete;
  ~TableRewrite();

  // Locks the table `path` and opens its new file. A missing table is
  // made (empty) when `create` is true, else reported as no_table; a file
  // of 1 to 399 bytes is no_table either way.
  TaskOutcome begin(const std::string& path, bool create);

  // begin(path, true), then the old table's charts written to the new
  // file: what follows goes after them (over a partial record there, as
  // every append does).
  TaskOutcome begin_appending(const std::string& path);

  // The locked old table as it is now.
  RecordFile& old_file() { return lock_.file; }
  std::uintmax_t old_length() const { return old_length_; }
  ChartNumber old_count() const {
    return static_cast<ChartNumber>(old_length_ / kRecordLength);
  }
  // Whether the old table was made by begin.
  bool created() const { return created_; }

  // Bytes for the new file (kept until a piece is full); the empty text on
  // success, else the reason.
  std::string write(const std::uint8_t* data, std::size_t size);
  // The old table's bytes from `from` to `to` (offsets) as they stand.
  std::string copy_old(std::uintmax_t from, std::uintmax_t to);
  // Writes what is pending and renames the new file over the old one.
  std::string commit();

 private:
  std::string flush();

  std::string path_;
  TableLock lock_;
  ReplacingFile file_;
  std::string pending_;
  std::uintmax_t old_length_ = 0;
  bool created_ = false;
  bool committed_ = false;
};

// Reads `size` bytes at `offset` of the file; false when short.
bool read_exactly(const RecordFile& file, std::uintmax_t offset, std::uint8_t* data,
                  std::size_t size);

}  // namespace quor::seven
