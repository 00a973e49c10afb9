#include "common/data_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "lib/machine.h"

namespace quor {

namespace {

// Records fetched at once while a program reads a table from front to back
// (the label search reads every label of tables of 100,000 charts).
constexpr ChartNumber kReadAhead = 128;

// How often a writer looks again while another one holds the lock.
constexpr double kLockRetry = 0.02;

// Tries to make the name a table again, should it keep changing between
// looking and locking (a bound for the pathological case only).
constexpr int kLockAttempts = 100;

std::uintmax_t record_offset(ChartNumber number) {
  return static_cast<std::uintmax_t>(number - 1) * kRecordLength;
}

// Locks `file`, the table opened by the name `path`, or when it is not
// open the file the name names. Another writer's lock is waited for, at
// most kTableLockWait. Once the lock is granted the name is looked at
// again: a file it no longer names (a save replaced the table meanwhile,
// or it was deleted) is of no use, since whatever is written to it is lost
// with it. Such a file is closed, and the one the name names now is locked
// instead.
TableLock::Result lock_by_name(const std::string& path, RecordFile& file, std::string& reason) {
  // The clock is asked only once the lock is found taken.
  double deadline = -1;
  auto out_of_time = [&] {
    if (deadline < 0) deadline = steady_now() + kTableLockWait;
    if (steady_now() < deadline) return false;
    reason = path + " is in use by another program";
    return true;
  };
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    if (!file.is_open()) {
      const RecordFile::Opening opening = file.open(path);
      if (opening.result == RecordFile::Opening::Result::missing) return TableLock::Result::missing;
      if (opening.result != RecordFile::Opening::Result::opened) {
        reason = opening.reason;
        return TableLock::Result::failed;
      }
    }
    while (!file.try_lock()) {
      if (out_of_time()) return TableLock::Result::in_use;
      wait_elapsed(kLockRetry);
    }
    const std::optional<FileStamp> named = file_stamp(path);
    const std::optional<FileStamp> held = file.stamp();
    if (named && held && named->same_file(*held)) return TableLock::Result::locked;
    file.close();
    if (!named) return TableLock::Result::missing;
    if (out_of_time()) return TableLock::Result::in_use;
  }
  reason = path + " keeps changing";
  return TableLock::Result::in_use;
}

std::string_view as_text(const RecordBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Writes `bytes` at `offset` of the locked file, whose length is `length`.
// A write that fails (a full disk) puts back what it covered and cuts the
// file back to its length: no part of a record stays behind.
bool write_record(RecordFile& file, std::uintmax_t offset, std::uintmax_t length,
                  const RecordBytes& bytes) {
  std::vector<std::uint8_t> previous(static_cast<std::size_t>(
      std::min<std::uintmax_t>(length > offset ? length - offset : 0, kRecordLength)));
  if (file.read_at(offset, previous.data(), previous.size()) != previous.size()) return false;
  if (file.write_at(offset, bytes.data(), bytes.size()) == bytes.size()) return true;
  file.write_at(offset, previous.data(), previous.size());
  if (!file.truncate(length)) {
    // Nothing more can be done; the count stays as it was.
  }
  return false;
}

// The append every program makes: `file` is the table opened by `path` or
// not open. With the lock held, the chart goes at the end the file has
// then (over a partial record there). A name that names no table is given
// a new one holding this chart alone, unless another program makes one
// first: that one is appended to. `length` is the file's length after a
// successful append.
Appending append_by_name(const std::string& path, RecordFile& file, const RecordBytes& bytes,
                         std::uintmax_t& length) {
  Appending appending;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    switch (lock_by_name(path, file, appending.reason)) {
      case TableLock::Result::locked:
        break;
      case TableLock::Result::in_use:
        appending.result = Appending::Result::in_use;
        return appending;
      case TableLock::Result::failed:
        return appending;
      case TableLock::Result::missing: {
        const NewFile created = create_file_whole(path, as_text(bytes));
        if (created.result == NewFile::Result::exists) continue;
        if (created.result == NewFile::Result::failed) {
          appending.reason = created.reason;
          return appending;
        }
        file.open(path);
        length = kRecordLength;
        appending.result = Appending::Result::appended;
        appending.number = 1;
        return appending;
      }
    }
    const std::optional<FileStamp> stamp = file.stamp();
    const std::uintmax_t now = stamp ? stamp->length : 0;
    if (!file.writable()) {
      appending.reason = path + " is read-only";
    } else if (!stamp || (now > 0 && now < kRecordLength)) {
      appending.reason = "no complete chart in " + path;
    } else {
      const ChartNumber number = static_cast<ChartNumber>(now / kRecordLength) + 1;
      if (write_record(file, record_offset(number), now, bytes)) {
        length = std::max(now, record_offset(number) + kRecordLength);
        appending.result = Appending::Result::appended;
        appending.number = number;
      } else {
        appending.reason = "the write to " + path + " failed";
      }
    }
    file.unlock();
    return appending;
  }
  appending.result = Appending::Result::in_use;
  appending.reason = path + " keeps changing";
  return appending;
}

}  // namespace

std::string TableFileName(std::string_view data_path, std::string_view table_name) {
  std::string name;
  // The zero bytes of a missing or short configuration are padding, not a
  // part of the path.
  for (char c : data_path) {
    if (c != ' ' && c != '\0') name += c;
  }
  name += table_name;
  name += ".DAT";
  return name;
}

DataTable::~DataTable() { close(); }

DataTable::DataTable(DataTable&& other) noexcept { *this = std::move(other); }

DataTable& DataTable::operator=(DataTable&& other) noexcept {
  if (this == &other) return *this;
  close();
  const bool was_open = other.is_open();
  if (was_open) unregister_open_file(&other);
  file_ = std::move(other.file_);
  file_name_ = std::move(other.file_name_);
  count_ = std::exchange(other.count_, 0);
  length_ = std::exchange(other.length_, 0);
  opened_ = std::exchange(other.opened_, {});
  cache_ = std::move(other.cache_);
  cache_first_ = std::exchange(other.cache_first_, 0);
  cache_records_ = std::exchange(other.cache_records_, 0);
  last_read_ = std::exchange(other.last_read_, 0);
  if (was_open) register_with_open_files();
  return *this;
}

void DataTable::register_with_open_files() {
  register_open_file(this, [this] { close(); });
}

void DataTable::close() {
  // Registered while open. A write that found the table gone has closed the
  // file already and comes here to forget it all the same.
  if (!is_open() && length_ == 0 && cache_.empty()) return;
  file_.close();
  unregister_open_file(this);
  count_ = 0;
  length_ = 0;
  cache_.clear();
  cache_first_ = cache_records_ = last_read_ = 0;
}

const std::uint8_t* DataTable::cached_record(ChartNumber number) {
  const bool in_cache = number >= cache_first_ && number < cache_first_ + cache_records_;
  if (!in_cache) {
    const ChartNumber wanted =
        std::min<ChartNumber>(number == last_read_ + 1 ? kReadAhead : 1, count_ - number + 1);
    cache_.resize(static_cast<std::size_t>(wanted) * kRecordLength);
    const std::size_t got = file_.read_at(record_offset(number), cache_.data(), cache_.size());
    cache_first_ = number;
    cache_records_ = static_cast<ChartNumber>(got / kRecordLength);
    if (cache_records_ == 0) return nullptr;
  }
  last_read_ = number;
  return cache_.data() + static_cast<std::size_t>(number - cache_first_) * kRecordLength;
}

const std::uint8_t* DataTable::view_bytes(ChartNumber number) {
  if (!is_open() || number < 1 || number > count_) return nullptr;
  return cached_record(number);
}

std::optional<RecordBytes> DataTable::read_bytes(ChartNumber number) {
  const std::uint8_t* record = view_bytes(number);
  if (record == nullptr) return std::nullopt;
  RecordBytes bytes;
  std::memcpy(bytes.data(), record, kRecordLength);
  return bytes;
}

std::optional<ChartRecord> DataTable::read(ChartNumber number) {
  auto bytes = read_bytes(number);
  if (!bytes) return std::nullopt;
  return decode_chart(*bytes);
}

std::optional<std::string> DataTable::read_label(ChartNumber number) {
  if (!is_open() || number < 1 || number > count_) return std::nullopt;
  const std::uint8_t* record = cached_record(number);
  if (record == nullptr) return std::nullopt;
  return chart_label(record);
}

std::size_t DataTable::read_raw(std::uintmax_t offset, std::uint8_t* data, std::size_t size) {
  if (!is_open()) return 0;
  return file_.read_at(offset, data, size);
}

void DataTable::written(ChartNumber number, const RecordBytes& bytes, bool same_file) {
  count_ = static_cast<ChartNumber>(length_ / kRecordLength);
  if (!same_file) {
    cache_records_ = 0;
  } else if (number >= cache_first_ && number < cache_first_ + cache_records_) {
    std::memcpy(cache_.data() + static_cast<std::size_t>(number - cache_first_) * kRecordLength,
                bytes.data(), kRecordLength);
  }
}

Appending DataTable::append(const ChartRecord& chart) { return append_bytes(encode_chart(chart)); }

Appending DataTable::append_bytes(const RecordBytes& bytes) {
  if (!is_open()) return {Appending::Result::failed, 0, "no table is open"};
  const std::optional<FileStamp> before = file_.stamp();
  std::uintmax_t length = length_;
  const Appending appending = append_by_name(file_name_, file_, bytes, length);
  if (!file_.is_open()) {
    close();
    return appending;
  }
  const std::optional<FileStamp> after = file_.stamp();
  const bool same_file = before && after && before->same_file(*after);
  if (appending.ok()) {
    length_ = length;
    written(appending.number, bytes, same_file);
  } else if (!same_file) {
    // Another file now: its count, not the old one's.
    length_ = after ? after->length : 0;
    written(0, bytes, false);
  }
  return appending;
}

bool DataTable::write(ChartNumber number, const ChartRecord& chart) {
  return write_bytes(number, encode_chart(chart));
}

bool DataTable::write_bytes(ChartNumber number, const RecordBytes& bytes) {
  if (!is_open() || !writable() || number < 1 || number > count_ + 1) return false;
  if (number == count_ + 1) return append_bytes(bytes).ok();

  // A record rewritten in place, in the file the name names, with the lock
  // held like any other write.
  const std::optional<FileStamp> before = file_.stamp();
  std::string reason;
  if (lock_by_name(file_name_, file_, reason) != TableLock::Result::locked) {
    if (!file_.is_open()) close();
    return false;
  }
  const std::optional<FileStamp> stamp = file_.stamp();
  const bool same_file = before && stamp && before->same_file(*stamp);
  const std::uintmax_t now = stamp ? stamp->length : 0;
  // The record must still be there: a table cut short since is not
  // lengthened by a rewrite.
  const bool written_there = file_.writable() && record_offset(number) + kRecordLength <= now &&
                             write_record(file_, record_offset(number), now, bytes);
  file_.unlock();
  length_ = now;
  written(written_there ? number : 0, bytes, same_file);
  return written_there;
}

TableOpening OpenTable(const std::string& file_name) {
  TableOpening opening;
  // A zero byte (the unfilled default table of a short configuration) ends
  // a name for the system: the file would be the name cut short there.
  if (file_name.find('\0') != std::string::npos) return opening;
  const std::string path = resolve(file_name);

  // A name that does not exist is a missing table. DOS created an empty
  // file when opening it and deleted it again; creating none is the same.
  RecordFile file;
  const RecordFile::Opening opened = file.open(path);
  if (opened.result != RecordFile::Opening::Result::opened) {
    opening.result = opened.result == RecordFile::Opening::Result::missing
                         ? TableOpening::Result::missing
                         : TableOpening::Result::unreadable;
    opening.reason = opened.reason;
    return opening;
  }
  const std::optional<FileStamp> stamp = file.stamp();
  if (!stamp) {
    opening.result = TableOpening::Result::unreadable;
    opening.reason = path + ": cannot be examined";
    return opening;
  }
  if (stamp->length == 0) {
    file.close();
    // Only an empty file of its own is deleted: a symbolic link to
    // something empty (another file, /proc) names no table and stays.
    std::string reason;
    if (remove_empty_file(path, &reason) || !reason.empty()) {
      opening.result = TableOpening::Result::empty_deleted;
      opening.reason = reason;
    } else {
      opening.result = TableOpening::Result::missing;
    }
    return opening;
  }
  if (stamp->length < kRecordLength) {
    opening.result = TableOpening::Result::too_short;
    return opening;
  }

  DataTable& table = opening.table;
  table.file_ = std::move(file);
  table.file_name_ = path;
  table.opened_ = *stamp;
  table.length_ = stamp->length;
  table.count_ = static_cast<ChartNumber>(table.length_ / kRecordLength);
  table.register_with_open_files();
  opening.result = TableOpening::Result::opened;
  return opening;
}

ChartNumber ChartCount(const DataTable& table) { return table.count(); }

std::optional<ChartRecord> ReadChart(DataTable& table, ChartNumber number) {
  return table.read(number);
}

bool WriteChart(DataTable& table, ChartNumber number, const ChartRecord& chart) {
  return table.write(number, chart);
}

void CloseTable(DataTable& table) { table.close(); }

Appending AppendChart(const std::string& file_name, const ChartRecord& chart) {
  if (file_name.find('\0') != std::string::npos) {
    return {Appending::Result::failed, 0, "no file name"};
  }
  RecordFile file;
  std::uintmax_t length = 0;
  return append_by_name(resolve(file_name), file, encode_chart(chart), length);
}

TableLock LockTable(const std::string& file_name) {
  TableLock lock;
  const std::string path = resolve(file_name);
  lock.result = lock_by_name(path, lock.file, lock.reason);
  if (!lock.ok()) lock.file.close();
  return lock;
}

}  // namespace quor
