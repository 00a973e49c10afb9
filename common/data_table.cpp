#include "common/data_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "lib/files.h"

namespace quor {

namespace {

// Records fetched at once while a program reads a table from front to back
// (the label search reads every label of tables of 100,000 charts).
constexpr ChartNumber kReadAhead = 128;

off_t record_offset(ChartNumber number) { return static_cast<off_t>(number - 1) * kRecordLength; }

// Reads up to `size` bytes at `offset`; the number read, short only at the
// end of the file or on an error.
std::size_t read_at(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t write_at(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t put = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done;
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
  fd_ = std::exchange(other.fd_, -1);
  writable_ = std::exchange(other.writable_, false);
  file_name_ = std::move(other.file_name_);
  count_ = std::exchange(other.count_, 0);
  length_ = std::exchange(other.length_, 0);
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
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  unregister_open_file(this);
  writable_ = false;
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
    const std::size_t got = read_at(fd_, cache_.data(), cache_.size(), record_offset(number));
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

bool DataTable::write(ChartNumber number, const ChartRecord& chart) {
  return write_bytes(number, encode_chart(chart));
}

bool DataTable::write_bytes(ChartNumber number, const RecordBytes& bytes) {
  if (!is_open() || !writable_ || number < 1 || number > count_ + 1) return false;
  const off_t offset = record_offset(number);

  // What the write covers (a whole record, or the partial record at the end
  // of the file an append runs over), to put back if the write fails.
  const auto old_length = static_cast<off_t>(length_);
  std::vector<std::uint8_t> previous(
      static_cast<std::size_t>(std::clamp<off_t>(old_length - offset, 0, kRecordLength)));
  if (read_at(fd_, previous.data(), previous.size(), offset) != previous.size()) return false;

  if (write_at(fd_, bytes.data(), bytes.size(), offset) != bytes.size()) {
    // Disk full or a write error: no partial record may stay behind.
    write_at(fd_, previous.data(), previous.size(), offset);
    if (::ftruncate(fd_, old_length) != 0) {
      // Nothing more can be done; the count stays as it was.
    }
    cache_records_ = 0;
    return false;
  }

  length_ = std::max<std::uintmax_t>(length_, static_cast<std::uintmax_t>(offset) + kRecordLength);
  count_ = static_cast<ChartNumber>(length_ / kRecordLength);
  if (number >= cache_first_ && number < cache_first_ + cache_records_) {
    std::memcpy(cache_.data() + static_cast<std::size_t>(number - cache_first_) * kRecordLength,
                bytes.data(), kRecordLength);
  }
  return true;
}

TableOpening OpenTable(const std::string& file_name) {
  TableOpening opening;
  // A zero byte (the unfilled default table of a short configuration) ends
  // a name for the system: the file would be the name cut short there.
  if (file_name.find('\0') != std::string::npos) return opening;
  const std::string path = resolve(file_name);

  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    // A name that does not exist is a missing table. DOS created an empty
    // file when opening it and deleted it again; creating none is the same.
    if (errno == ENOENT || errno == ENOTDIR) {
      opening.result = TableOpening::Result::missing;
    } else {
      opening.result = TableOpening::Result::unreadable;
      opening.reason = path + ": " + std::strerror(errno);
    }
    return opening;
  }
  if (!S_ISREG(info.st_mode)) {
    opening.result = TableOpening::Result::unreadable;
    opening.reason = path + (S_ISDIR(info.st_mode) ? " is a directory" : " is not a file");
    return opening;
  }
  if (info.st_size == 0) {
    // Only an empty file of its own is deleted: a symbolic link to
    // something empty (another file, /proc) names no table and stays.
    struct stat entry;
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode)) {
      opening.result = TableOpening::Result::missing;
      return opening;
    }
    opening.result = TableOpening::Result::empty_deleted;
    if (::unlink(path.c_str()) != 0) {
      opening.reason = "Cannot delete " + path + ": " + std::strerror(errno);
    }
    return opening;
  }

  bool writable = true;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    writable = false;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    opening.result = TableOpening::Result::unreadable;
    opening.reason = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return opening;
  }
  if (info.st_size < kRecordLength) {
    ::close(fd);
    opening.result = TableOpening::Result::too_short;
    return opening;
  }

  DataTable& table = opening.table;
  table.fd_ = fd;
  table.writable_ = writable;
  table.file_name_ = path;
  table.length_ = static_cast<std::uintmax_t>(info.st_size);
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

}  // namespace quor
