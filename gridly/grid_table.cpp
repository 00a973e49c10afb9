#include "gridly/grid_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/data_table.h"
#include "lib/machine.h"
#include "lib/picture.h"

namespace quor::gridly {

namespace {

constexpr std::string_view kReadOnly = "The Table Is Read-Only.";
constexpr std::string_view kChangedElsewhere = "the table was changed by another program";

constexpr int kSunAt = 68;  // the first of the 32 placements
// Records handled between two updates of the running number, and the
// largest piece read or written at once.
constexpr int kProgressRecords = 256;
constexpr std::size_t kPieceBytes = static_cast<std::size_t>(kProgressRecords) * kRecordLength;
constexpr ChartNumber kLargestTable = 999999;

std::size_t record_offset(int number) {
  return static_cast<std::size_t>(number - 1) * kRecordLength;
}

bool holds_chart(const std::uint8_t* record) { return mbf_single_to_float(record + kSunAt) > 0; }

}  // namespace

ChartRecord GridTable::chart(int row) const {
  RecordBytes bytes_of_record;
  std::memcpy(bytes_of_record.data(), bytes.data() + record_offset(record_number(row)),
              kRecordLength);
  return decode_chart(bytes_of_record);
}

void GridTable::store(int row, const ChartRecord& chart) {
  std::uint8_t* record = bytes.data() + record_offset(record_number(row));
  const auto [before, first_edit] = records_before_edits.try_emplace(record_number(row));
  if (first_edit) std::memcpy(before->second.data(), record, kRecordLength);
  const RecordBytes encoded = encode_chart(chart);
  std::memcpy(record, encoded.data(), kRecordLength);
}

LoadResult load_table(const std::string& dos_name, const Progress& progress) {
  LoadResult result;
  TableOpening opening = OpenTable(dos_name);
  switch (opening.result) {
    case TableOpening::Result::opened:
      break;
    case TableOpening::Result::unreadable:
      result.outcome = LoadResult::Outcome::unreadable;
      result.reason = opening.reason;
      return result;
    case TableOpening::Result::missing:
    case TableOpening::Result::empty_deleted:
    case TableOpening::Result::too_short:
      result.outcome = LoadResult::Outcome::missing;
      return result;
  }
  DataTable& file = opening.table;
  // The whole table is held in memory, and a chart's number has six places
  // on the screen at most: a larger file (a sparse one can claim billions of
  // records) is refused before anything is read.
  if (file.count() > kLargestTable) {
    result.outcome = LoadResult::Outcome::too_large;
    return result;
  }
  if (progress) progress(0);

  GridTable& table = result.table;
  table.title = dos_name;
  table.file_name = file.file_name();
  table.writable = file.writable();
  table.records = static_cast<int>(file.count());
  table.stamp = file.opened_stamp();
  // The records and a partial record after them (no chart, but part of the
  // file, which goes back with it), read straight into the table's bytes.
  const auto total = static_cast<std::size_t>(file.length());
  table.bytes.reserve(total);
  prefer_large_pages(table.bytes.data(), total);
  table.bytes.resize(total);
  table.charts.reserve(static_cast<std::size_t>(table.records));

  for (std::size_t offset = 0; offset < total; offset += kPieceBytes) {
    const std::size_t size = std::min(kPieceBytes, total - offset);
    if (file.read_raw(offset, table.bytes.data() + offset, size) != size) {
      result.outcome = LoadResult::Outcome::unreadable;
      result.reason = table.file_name + ": the file could not be read";
      result.table = {};
      return result;
    }
    const int first = static_cast<int>(offset / kRecordLength) + 1;
    const int last = std::min(table.records, static_cast<int>((offset + size) / kRecordLength));
    for (int number = first; number <= last; ++number) {
      // A signal that ends the program is taken between records.
      stop_if_pending();
      if (holds_chart(table.bytes.data() + record_offset(number))) table.charts.push_back(number);
      if (progress && (number % kProgressRecords == 0 || number == table.records)) {
        progress(number);
      }
    }
  }
  CloseTable(file);
  table.charts.shrink_to_fit();
  result.outcome =
      table.charts.empty() ? LoadResult::Outcome::no_charts : LoadResult::Outcome::loaded;
  return result;
}

namespace {

// Whether the locked file still holds what was loaded: the same file,
// written by nobody since, or one whose loaded records are byte for byte
// as they were (what an append leaves). A file cut short, removed or
// replaced by other records was changed.
bool changed_elsewhere(const GridTable& table, const TableLock& lock) {
  if (!lock.ok()) return true;
  const std::optional<FileStamp> now = lock.file.stamp();
  if (!now) return true;
  if (*now == table.stamp) return false;
  const std::size_t loaded = static_cast<std::size_t>(table.records) * kRecordLength;
  if (now->length < loaded) return true;
  std::vector<std::uint8_t> piece(kPieceBytes);
  for (std::size_t offset = 0; offset < loaded; offset += kPieceBytes) {
    const std::size_t size = std::min(kPieceBytes, loaded - offset);
    if (lock.file.read_at(offset, piece.data(), size) != size) return true;
    if (std::memcmp(piece.data(), table.bytes.data() + offset, size) == 0) continue;
    // Records the user edited differ by those edits: they are compared
    // with what they were.
    for (std::size_t at = 0; at < size; at += kRecordLength) {
      const int number = static_cast<int>((offset + at) / kRecordLength) + 1;
      const auto before = table.records_before_edits.find(number);
      const std::uint8_t* expected = before != table.records_before_edits.end()
                                         ? before->second.data()
                                         : table.bytes.data() + offset + at;
      if (std::memcmp(piece.data() + at, expected, kRecordLength) != 0) return true;
    }
  }
  return false;
}

std::string write_bytes(ReplacingFile& file, const std::uint8_t* data, std::size_t size) {
  return file.write(std::string_view(reinterpret_cast<const char*>(data), size));
}

// What lies beyond the loaded records goes back as the locked file holds it
// now, not as it was at loading: a chart appended since stays, and so does
// a trailing partial record. Only where there is no file any more does the
// tail read at loading stand in.
std::string write_what_follows(const GridTable& table, const TableLock& lock, ReplacingFile& file) {
  const std::size_t loaded = static_cast<std::size_t>(table.records) * kRecordLength;
  if (!lock.ok()) {
    if (table.bytes.size() <= loaded) return {};
    return write_bytes(file, table.bytes.data() + loaded, table.bytes.size() - loaded);
  }
  const std::optional<FileStamp> now = lock.file.stamp();
  const std::uintmax_t length = now ? now->length : 0;
  std::vector<std::uint8_t> piece(kPieceBytes);
  for (std::uintmax_t offset = loaded; offset < length;) {
    stop_if_pending();
    const auto size =
        static_cast<std::size_t>(std::min<std::uintmax_t>(kPieceBytes, length - offset));
    if (lock.file.read_at(offset, piece.data(), size) != size) {
      return table.file_name + ": the end of the file could not be read";
    }
    std::string reason = write_bytes(file, piece.data(), size);
    if (!reason.empty()) return reason;
    offset += size;
  }
  return {};
}

SaveOutcome failed(std::string reason) { return {SaveOutcome::Result::failed, std::move(reason)}; }

}  // namespace

SaveOutcome save_table(GridTable& table, const SaveSteps& steps) {
  if (!table.writable) return failed(std::string(kReadOnly));
  // A table reached through a symbolic link is replaced where it lies, so
  // the link stays.
  ReplacingFile file;
  std::string reason = file.open(table.file_name);
  if (!reason.empty()) return failed(reason);
  int done = 0;
  while (done < table.records) {
    // A signal that ends the program is taken between pieces: the
    // temporary file goes, the old table stays.
    stop_if_pending();
    const int count = std::min(kProgressRecords, table.records - done);
    reason = write_bytes(file, table.bytes.data() + record_offset(done + 1),
                         static_cast<std::size_t>(count) * kRecordLength);
    if (!reason.empty()) return failed(reason);
    done += count;
    if (steps.progress) steps.progress(done);
  }

  // From here to the rename no other program writes the table. The user is
  // asked with the lock given up, so nobody waits for the answer.
  bool save_over = false;
  for (;;) {
    TableLock lock = LockTable(table.file_name);
    if (lock.result == TableLock::Result::in_use) return {SaveOutcome::Result::in_use, lock.reason};
    if (lock.result == TableLock::Result::failed) return failed(lock.reason);
    if (!save_over && changed_elsewhere(table, lock)) {
      lock.file.close();
      if (!steps.save_over_change || !steps.save_over_change()) {
        return {SaveOutcome::Result::kept, std::string(kChangedElsewhere)};
      }
      save_over = true;
      continue;
    }
    reason = write_what_follows(table, lock, file);
    if (!reason.empty()) return failed(reason);
    stop_if_pending();
    if (steps.before_replacing) steps.before_replacing();
    const std::optional<FileStamp> saved = file.stamp();
    reason = file.commit();
    if (!reason.empty()) return failed(reason);
    if (saved) table.stamp = *saved;
    table.records_before_edits.clear();
    return {SaveOutcome::Result::saved, {}};
  }
}

std::string save_table(GridTable& table, const Progress& progress) {
  SaveOutcome outcome = save_table(table, SaveSteps{.progress = progress});
  return outcome.result == SaveOutcome::Result::saved ? std::string() : outcome.reason;
}

}  // namespace quor::gridly
