/*
 * Writes a table anew beside the locked old one and puts it in place on commit. begin must come
 * first, since it takes the lock and opens the new file. write and copy_old then gather bytes in
 * pending_, which flush hands on in large pieces, and commit ends the sequence. Errors come back
 * as text, empty meaning success.
 */
#include "seven/table_writer.h"

#include <algorithm>
#include <vector>

#include "common/chart_record.h"
#include "lib/machine.h"

namespace quor::seven {

namespace {

constexpr std::size_t kPieceBytes = kPieceRecords * kRecordLength;

}  // namespace

bool read_exactly(const RecordFile& file, std::uintmax_t offset, std::uint8_t* data,
                  std::size_t size) {
  return file.read_at(offset, data, size) == size;
}

TableRewrite::~TableRewrite() {
  if (committed_) return;
  // The file made for the task goes again with the task; it holds nothing
  // (another program's chart would have had to wait for the lock).
  if (created_) {
    lock_.file.close();
    remove_empty_file(path_);
  }
}

TaskOutcome TableRewrite::begin(const std::string& path, bool create) {
  path_ = resolve(path);
  lock_ = LockTable(path_);
  if (lock_.result == TableLock::Result::missing && create) {
    // The lock is tried again whatever the creation gave, so the switch below judges the second
    // attempt.
    created_ = create_empty_file(path_);
    lock_ = LockTable(path_);
  }
  switch (lock_.result) {
    case TableLock::Result::locked:
      break;
    case TableLock::Result::missing:
      return {TaskResult::no_table, {}};
    case TableLock::Result::in_use:
      return {TaskResult::in_use, lock_.reason};
    case TableLock::Result::failed:
      return {TaskResult::failed, lock_.reason};
  }
  const std::optional<FileStamp> stamp = lock_.file.stamp();
  if (!stamp) return {TaskResult::failed, path_ + ": cannot be examined"};
  old_length_ = stamp->length;
  // Lengths 1 to 399 are refused even with create, so a file too short for one record is not
  // replaced.
  if (old_length_ > 0 && old_length_ < kRecordLength) return {TaskResult::no_table, {}};
  if (old_length_ == 0 && !create) return {TaskResult::no_table, {}};
  if (!lock_.file.writable()) return {TaskResult::failed, path_ + " is read-only"};
  std::string reason = file_.open(path_);
  if (!reason.empty()) return {TaskResult::failed, reason};
  pending_.reserve(kPieceBytes + kRecordLength);
  return {TaskResult::done, {}};
}

TaskOutcome TableRewrite::begin_appending(const std::string& path) {
  TaskOutcome begun = begin(path, true);
  if (!begun.ok()) return begun;
  // Whole records only: an old length of 1000 gives 2 charts, so bytes 0 to 799 are copied.
  std::string reason = copy_old(0, static_cast<std::uintmax_t>(old_count()) * kRecordLength);
  if (!reason.empty()) return {TaskResult::failed, reason};
  return begun;
}

std::string TableRewrite::flush() {
  if (pending_.empty()) return {};
  std::string reason = file_.write(pending_);
  // Dropped even when the write failed, so after a reason the rewrite must be abandoned, not
  // committed.
  pending_.clear();
  return reason;
}

std::string TableRewrite::write(const std::uint8_t* data, std::size_t size) {
  pending_.append(reinterpret_cast<const char*>(data), size);
  if (pending_.size() >= kPieceBytes) return flush();
  return {};
}

std::string TableRewrite::copy_old(std::uintmax_t from, std::uintmax_t to) {
  std::vector<std::uint8_t> piece(kPieceBytes);
  for (std::uintmax_t offset = from; offset < to;) {
    stop_if_pending();
    // The last piece may be short: 2,000,000 bytes go as 819,200, 819,200 and 361,600.
    const auto size = static_cast<std::size_t>(std::min<std::uintmax_t>(kPieceBytes, to - offset));
    if (!read_exactly(lock_.file, offset, piece.data(), size)) {
      return path_ + ": the table could not be read";
    }
    std::string reason = write(piece.data(), size);
    if (!reason.empty()) return reason;
    offset += size;
  }
  return {};
}

std::string TableRewrite::commit() {
  std::string reason = flush();
  if (!reason.empty()) return reason;
  // A signal that ends the program is taken before the rename, not after.
  stop_if_pending();
  reason = file_.commit();
  // Set only after success, so that a failed commit still lets the destructor remove a table made
  // by begin.
  if (reason.empty()) committed_ = true;
  return reason;
}

}  // namespace quor::seven
