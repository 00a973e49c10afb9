/*
 * Carries out the jobs on table files: copying, removing, compacting, sorting and checking charts.
 * Records are walked in pieces by for_each_piece, which reads through a TableReader and reports
 * progress. The jobs that write send their records to a TableRewrite and call commit last, so a
 * failure or a stop returns before the new table takes the old one's place. The check only reads,
 * gathering what record_faults finds in each record. Every job answers with an outcome built on
 * TaskOutcome and shows nothing itself.
 */
#include "seven/table_tasks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "lib/machine.h"
#include "lib/picture.h"
#include "seven/record_fields.h"
#include "seven/table_writer.h"

namespace quor::seven {

namespace {

constexpr std::size_t kPieceBytes = kPieceRecords * kRecordLength;

// Chart numbers start at 1, so chart 1 lies at offset 0. With the number count + 1 this gives the
// end of the last whole record, which is how the jobs find trailing bytes. The cast comes before
// the product so that it is worked out in the wide type.
std::uintmax_t offset_of(ChartNumber number) {
  return static_cast<std::uintmax_t>(number - 1) * kRecordLength;
}

// An empty callback means nobody is watching, and the job goes on. A total of 0 counts as
// complete, which avoids a division by zero.
bool go_on(const TaskProgress& progress, std::int64_t done, std::int64_t total) {
  return !progress || progress(done, total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
}

template <typename Outcome>
Outcome outcome_of(TaskResult result, std::string reason = {}) {
  Outcome outcome;
  outcome.result = result;
  outcome.reason = std::move(reason);
  return outcome;
}

// Copies just the TaskOutcome part into a larger outcome; the fields that the larger type adds
// keep their starting values.
template <typename Outcome>
Outcome outcome_of(const TaskOutcome& from) {
  Outcome outcome;
  static_cast<TaskOutcome&>(outcome) = from;
  return outcome;
}

// The count goes along because the message to the user names how many charts the table has.
template <typename Outcome>
Outcome beyond(ChartNumber count) {
  Outcome outcome;
  outcome.result = TaskResult::beyond_count;
  outcome.count = count;
  return outcome;
}

// Only a table that exists but cannot be read is a failure with a reason. The other results, a
// file too short for one record among them, count as no table.
TaskOutcome opening_failure(const TableOpening& opening) {
  if (opening.result == TableOpening::Result::unreadable) {
    return {TaskResult::failed, opening.reason};
  }
  return {TaskResult::no_table, {}};
}

// Reads bytes at an offset of a table; false when short.
using TableReader = std::function<bool(std::uintmax_t offset, std::uint8_t* data, std::size_t size)>;

// The reader keeps a reference, so the file must stay open and in place for as long as it is used;
// the same goes for the table below.
TableReader reader_of(const RecordFile& file) {
  return [&file](std::uintmax_t offset, std::uint8_t* data, std::size_t size) {
    return read_exactly(file, offset, data, size);
  };
}
TableReader reader_of(DataTable& table) {
  return [&table](std::uintmax_t offset, std::uint8_t* data, std::size_t size) {
    return table.read_raw(offset, data, size) == size;
  };
}

// Whether two names name one file.
bool same_file(const std::string& one, const std::string& other) {
  // Compares the files themselves and not the names, so two paths to one file count as the same.
  // If either file does not exist the answer is false, as with a target still to be made.
  const std::optional<FileStamp> a = file_stamp(resolve(one));
  const std::optional<FileStamp> b = file_stamp(resolve(other));
  return a && b && a->same_file(*b);
}

// Walks records first to last of a file in pieces, handing each piece to
// `each` (its first record's number, the bytes, the records in it).
template <typename Each>
std::string for_each_piece(const TableReader& read, const std::string& name, ChartNumber first,
                           ChartNumber last, const TaskProgress& progress, bool& stopped,
                           Each each) {
  // One buffer serves every piece, so `each` must use or copy the bytes before it returns; it may
  // also change them in place, as remove_charts does. An empty answer means no failure, but
  // callers must then look at stopped too. When last is below first nothing is read.
  std::vector<std::uint8_t> piece(kPieceBytes);
  const std::int64_t total = last - first + 1;
  for (ChartNumber number = first; number <= last;) {
    stop_if_pending();
    // The last piece may be shorter: ten records in pieces of four go as 4, 4 and 2.
    const auto records =
        static_cast<std::size_t>(std::min<ChartNumber>(kPieceRecords, last - number + 1));
    if (!read(offset_of(number), piece.data(), records * kRecordLength)) {
      return name + ": the table could not be read";
    }
    std::string reason = each(number, piece.data(), records);
    if (!reason.empty()) return reason;
    // Moved on before the report, so that number - first is the count of records done. A stop at
    // the last piece still counts as a stop, although every record has been handled.
    number += static_cast<ChartNumber>(records);
    if (!go_on(progress, number - first, total)) {
      stopped = true;
      return {};
    }
  }
  return {};
}

}  // namespace

// --- Copy ----------------------------------------------------------------------

CopyOutcome copy_charts(const std::string& from, ChartNumber first, ChartNumber last,
                        const std::string& to, const TaskProgress& progress) {
  TableOpening source = OpenTable(from);
  if (!source.ok()) return outcome_of<CopyOutcome>(opening_failure(source));
  // Tested before the target is touched, so a wrong range leaves no trace there.
  if (first < 1 || last < first || last > source.table.count()) {
    return beyond<CopyOutcome>(source.table.count());
  }
  TableRewrite rewrite;
  const TaskOutcome begun = rewrite.begin_appending(to);
  if (!begun.ok()) return outcome_of<CopyOutcome>(begun);
  const ChartNumber count = rewrite.old_count();
  std::string reason;
  // Copied within one table, the charts are read from the locked file: the
  // table as it is now.
  const bool within = same_file(from, to);
  const TableReader read_from = within ? reader_of(rewrite.old_file()) : reader_of(source.table);
  bool stopped = false;
  reason = for_each_piece(read_from, source.table.file_name(), first, last, progress, stopped,
                          [&](ChartNumber, const std::uint8_t* data, std::size_t records) {
                            return rewrite.write(data, records * kRecordLength);
                          });
  if (!reason.empty()) return outcome_of<CopyOutcome>(TaskResult::failed, reason);
  if (stopped) return outcome_of<CopyOutcome>(TaskResult::stopped);
  reason = rewrite.commit();
  if (!reason.empty()) return outcome_of<CopyOutcome>(TaskResult::failed, reason);
  CopyOutcome outcome = outcome_of<CopyOutcome>(TaskResult::done);
  // The new charts follow the old ones in the target: if it held 12, the first copy is number 13.
  outcome.copied = last - first + 1;
  outcome.first_number = count + 1;
  return outcome;
}

// --- Remove --------------------------------------------------------------------

TaskOutcome remove_charts(const std::string& table, ChartNumber first, ChartNumber last,
                          const TaskProgress& progress) {
  TableRewrite rewrite;
  const TaskOutcome begun = rewrite.begin(table, false);
  if (!begun.ok()) return begun;
  // The range is tested against the count of the file opened for rewriting, not the count the user
  // was shown earlier.
  const ChartNumber count = rewrite.old_count();
  if (first < 1 || last < first || last > count) {
    TaskOutcome outcome{TaskResult::beyond_count, {}};
    outcome.count = count;
    return outcome;
  }
  bool stopped = false;
  // All the records are walked, not just the range, because the table is written anew as a whole.
  std::string reason = for_each_piece(
      reader_of(rewrite.old_file()), table, 1, count, progress, stopped,
      [&](ChartNumber number, std::uint8_t* data, std::size_t records) {
        for (std::size_t r = 0; r < records; ++r) {
          const ChartNumber at = number + static_cast<ChartNumber>(r);
          if (at >= first && at <= last) {
            // Only the placements are zeroed; the label and the date stay in the record. The
            // record keeps its length and place, so after removing 3 and 4 of six charts, 5 and 6
            // have the same numbers as before.
            std::memset(data + r * kRecordLength + kPlacementOffset, 0, 4 * kPlacementCount);
          }
        }
        return rewrite.write(data, records * kRecordLength);
      });
  if (!reason.empty()) return {TaskResult::failed, reason};
  if (stopped) return {TaskResult::stopped, {}};
  // A partial record at the end stays: it is not a chart, but it is not
  // this task's to drop.
  reason = rewrite.copy_old(offset_of(count + 1), rewrite.old_length());
  // The commit is made only when the tail has been copied, so a failure there leaves the old table
  // in place.
  if (reason.empty()) reason = rewrite.commit();
  if (!reason.empty()) return {TaskResult::failed, reason};
  return {TaskResult::done, {}};
}

// --- Compact -------------------------------------------------------------------

CompactOutcome compact_table(const std::string& table, const TaskProgress& progress) {
  TableRewrite rewrite;
  const TaskOutcome begun = rewrite.begin(table, false);
  if (!begun.ok()) return outcome_of<CompactOutcome>(begun);
  const ChartNumber count = rewrite.old_count();
  CompactOutcome outcome = outcome_of<CompactOutcome>(TaskResult::done);
  // What the file holds beyond its whole records. These bytes are never written to the new table,
  // and that is how they are dropped.
  outcome.trailing_bytes = rewrite.old_length() - offset_of(count + 1);
  bool stopped = false;
  std::string reason = for_each_piece(
      reader_of(rewrite.old_file()), table, 1, count, progress, stopped,
      [&](ChartNumber number, const std::uint8_t* data, std::size_t records) -> std::string {
        // Runs of charts go out as one write.
        std::size_t run = 0;
        // Writes the records from run up to but not including end, and nothing when the run is
        // empty, as between two empty slots. For chart, chart, empty, chart it writes records 0
        // and 1 at the empty slot and record 3 at the end of the piece.
        auto flush_run = [&](std::size_t end) -> std::string {
          if (run == end) return {};
          return rewrite.write(data + run * kRecordLength, (end - run) * kRecordLength);
        };
        for (std::size_t r = 0; r < records; ++r) {
          if (holds_chart(data + r * kRecordLength)) {
            ++outcome.kept;
            // kept has just been raised, so it is the chart's new number; a chart moved if its old
            // number differs. With slot 2 empty, chart 3 becomes the second kept and counts as
            // moved.
            if (number + static_cast<ChartNumber>(r) != outcome.kept) ++outcome.moved;
            continue;
          }
          ++outcome.slots_removed;
          std::string failure = flush_run(r);
          if (!failure.empty()) return failure;
          run = r + 1;
        }
        // The last run must go out now, since the next piece overwrites the buffer.
        return flush_run(records);
      });
  if (!reason.empty()) return outcome_of<CompactOutcome>(TaskResult::failed, reason);
  if (stopped) return outcome_of<CompactOutcome>(TaskResult::stopped);
  // Nothing was dropped, so the new file would equal the old one. Leaving without a commit keeps
  // the old table, and rewritten stays false to tell the caller.
  if (outcome.slots_removed == 0 && outcome.trailing_bytes == 0) return outcome;
  reason = rewrite.commit();
  if (!reason.empty()) return outcome_of<CompactOutcome>(TaskResult::failed, reason);
  outcome.rewritten = true;
  return outcome;
}

// --- Sort ----------------------------------------------------------------------

SortOutcome sort_table(const std::string& from, SortKey key, const std::string& to, bool replace,
                       const TaskProgress& progress) {
  TableOpening source = OpenTable(from);
  if (!source.ok()) return outcome_of<SortOutcome>(opening_failure(source));
  // The source is never overwritten by its own sorted copy, even when the user has agreed to a
  // replacement.
  if (same_file(from, to)) return outcome_of<SortOutcome>(TaskResult::same_table);
  if (!replace && file_exists(to)) return outcome_of<SortOutcome>(TaskResult::exists);

  // The whole table is read: the order is known only once every key is.
  const ChartNumber count = source.table.count();
  std::vector<std::uint8_t> bytes;
  const std::size_t total = static_cast<std::size_t>(count) * kRecordLength;
  // The order of these steps matters: reserve gets the memory, the request for large pages
  // follows, and resize then writes to it for the first time. As the capacity is already there,
  // resize does not move the block.
  bytes.reserve(total);
  prefer_large_pages(bytes.data(), total);
  bytes.resize(total);
  bool stopped = false;
  // Reading is the first half of the job, so its share is halved: when all is read, the bar stands
  // at 0.5.
  std::string reason = for_each_piece(
      reader_of(source.table), source.table.file_name(), 1, count,
      [&](std::int64_t done, double part) { return !progress || progress(done, part / 2); },
      stopped, [&](ChartNumber number, const std::uint8_t* data, std::size_t records) {
        std::memcpy(bytes.data() + offset_of(number), data, records * kRecordLength);
        return std::string();
      });
  if (!reason.empty()) return outcome_of<SortOutcome>(TaskResult::failed, reason);
  if (stopped) return outcome_of<SortOutcome>(TaskResult::stopped);
  // Everything needed is in memory from here on.
  source.table.close();

  std::vector<std::uint32_t> order(static_cast<std::size_t>(count));
  // Indexes from 0 are sorted in place of the records, which are large; the records are not moved
  // until they are written.
  std::iota(order.begin(), order.end(), 0u);
  auto record = [&](std::uint32_t index) { return bytes.data() + std::size_t{index} * kRecordLength; };
  if (key == SortKey::label) {
    // The labels side by side, as four words compared in order (each read
    // high byte first, so that the words order as the bytes do): the
    // comparisons stay in a tenth of the memory the records take.
    using Label = std::array<std::uint64_t, 4>;
    std::vector<Label> labels(order.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
      // The bytes after the name are zero, so the four words are always full. This needs
      // kNameWidth to be at most 32.
      std::uint8_t padded[32] = {};
      std::memcpy(padded, record(i), kNameWidth);
      for (int w = 0; w < 4; ++w) {
        std::uint64_t word = 0;
        // The first byte ends up highest: 41 42 hex at the start gives a word beginning 4142,
        // which is below one beginning 4143, just as the bytes compare.
        for (int b = 0; b < 8; ++b) word = word << 8 | padded[8 * w + b];
        labels[i][static_cast<std::size_t>(w)] = word;
      }
    }
    // Stable, so that charts with equal labels keep the order they had in the table; the sort by
    // date does the same.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return labels[a] < labels[b]; });
  } else {
    // The order of the members is the order of comparison: year, then month, day and time. Charts
    // without a date, all zeros, come before those of any positive year.
    struct DateKey {
      std::int16_t year, month, day;
      float time;
      auto operator<=>(const DateKey&) const = default;
    };
    auto date_of = [&](std::uint32_t index) {
      const std::uint8_t* r = record(index);
      auto whole = [&](int offset) {
        // Low byte first: D0 07 hex is 07D0, or 2000. The cast brings back the sign of a negative
        // number.
        return static_cast<std::int16_t>(r[offset] | (r[offset + 1] << 8));
      };
      return DateKey{whole(30), whole(32), whole(34), mbf_single_to_float(r + 36)};
    };
    std::vector<DateKey> keys(order.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) keys[i] = date_of(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  }

  // Begun only when the order is known, so a failure or stop while reading does not touch the
  // target.
  TableRewrite rewrite;
  const TaskOutcome begun = rewrite.begin(to, true);
  if (!begun.ok()) return outcome_of<SortOutcome>(begun);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i % kPieceRecords == 0) {
      stop_if_pending();
      // Writing is the second half: with half of the records written, the part is 0.5 + 0.25 =
      // 0.75.
      if (progress && !progress(static_cast<std::int64_t>(i),
                                0.5 + static_cast<double>(i) / static_cast<double>(2 * count))) {
        return outcome_of<SortOutcome>(TaskResult::stopped);
      }
    }
    reason = rewrite.write(record(order[i]), kRecordLength);
    if (!reason.empty()) return outcome_of<SortOutcome>(TaskResult::failed, reason);
  }
  reason = rewrite.commit();
  if (!reason.empty()) return outcome_of<SortOutcome>(TaskResult::failed, reason);
  SortOutcome outcome = outcome_of<SortOutcome>(TaskResult::done);
  outcome.sorted = count;
  // The answer is ignored, since the table is already in place and a stop could no longer undo it.
  go_on(progress, count, count);
  return outcome;
}

// --- Check ---------------------------------------------------------------------

namespace {

// The last byte is the exponent of a number in Microsoft Binary Format, where 0 makes the whole
// value zero. So 00 00 00 00 is a plain zero, 01 00 00 00 is reported, and 00 00 00 81, which is
// 1.0, passes.
bool impossible_zero(const std::uint8_t* bytes, int width) {
  if (bytes[width - 1] != 0) return false;
  for (int i = 0; i < width - 1; ++i) {
    if (bytes[i] != 0) return true;
  }
  return false;
}

std::int16_t whole_at(const std::uint8_t* record, int offset) {
  return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}

void add(std::vector<Fault>& faults, ChartNumber number, int field, std::string what) {
  faults.push_back({number, field_name(field), std::move(what)});
}

// Field numbers count from 1, as field_name takes them, while the array from export_fields starts
// at 0; hence the - 1 wherever it is indexed.
constexpr int kYearField = 2, kMonthField = 3, kDayField = 4, kTimeField = 5,
              kLongitudeField = 6, kLatitudeField = 7, kFirstPlacementField = 11;
constexpr int kFirstYear = 1800, kLastYear = 2399;

}  // namespace

// Adds to the list without clearing it, so the caller must empty it between records. One record
// can bring several faults, and a test that fails does not end the others.
void record_faults(const std::uint8_t* record, ChartNumber number, std::vector<Fault>& faults) {
  const auto& fields = export_fields();
  for (int field = 1; field <= kExportFields; ++field) {
    const RecordField& f = fields[static_cast<std::size_t>(field - 1)];
    if ((f.kind == FieldKind::single || f.kind == FieldKind::double_) &&
        impossible_zero(record + f.offset, f.width)) {
      add(faults, number, field, "a zero exponent with other bits set");
    }
  }
  // A composite chart has no date: 0, 0, 0.
  const int year = whole_at(record, 30), month = whole_at(record, 32), day = whole_at(record, 34);
  // Only all three zeros count as no date. If just the day is set, the year and month are tested
  // as well and both are reported.
  if (year != 0 || month != 0 || day != 0) {
    if (year < kFirstYear || year > kLastYear) {
      add(faults, number, kYearField, "year" + number_text(year) + " outside 1800 to 2399");
    }
    if (month < 1 || month > 12) {
      add(faults, number, kMonthField, "month" + number_text(month) + " outside 1 to 12");
    }
    if (day < 1 || day > 31) {
      add(faults, number, kDayField, "day" + number_text(day) + " outside 1 to 31");
    }
  }
  struct Range {
    int field;
    double low, high;
    const char* text;
  };
  constexpr Range kRanges[] = {
      {kTimeField, 0, 24, " outside 0 to 24"},
      {kLongitudeField, -180, 180, " outside -180 to 180"},
      {kLatitudeField, -90, 90, " outside -90 to 90"},
  };
  for (const Range& range : kRanges) {
    const float value = mbf_single_to_float(record + fields[range.field - 1].offset);
    // The limits themselves are allowed: a time of 24 or a longitude of -180 is no fault.
    if (value < range.low || value > range.high) {
      add(faults, number, range.field, shortest_real_text(value) + range.text);
    }
  }
  for (int k = 0; k < kPlacementCount; ++k) {
    const float value = mbf_single_to_float(record + kPlacementOffset + 4 * k);
    // Both 0 and 360 pass, so the zeroed placements of a removed chart are not reported here.
    if (value < 0 || value > 360) {
      add(faults, number, kFirstPlacementField + k, shortest_real_text(value) + " outside 0 to 360");
    }
  }
}

CheckOutcome check_table(const std::string& table, const TaskProgress& progress) {
  TableOpening opening = OpenTable(table);
  if (!opening.ok()) {
    CheckOutcome outcome = outcome_of<CheckOutcome>(opening_failure(opening));
    if (opening.result == TableOpening::Result::too_short) {
      // No chart, but the bytes are worth saying.
      outcome.trailing_bytes = file_length(table).value_or(0);
    }
    return outcome;
  }
  CheckOutcome outcome = outcome_of<CheckOutcome>(TaskResult::done);
  const ChartNumber count = opening.table.count();
  outcome.records = count;
  outcome.trailing_bytes = opening.table.length() - offset_of(count + 1);
  std::vector<Fault> found;
  bool stopped = false;
  std::string reason = for_each_piece(
      reader_of(opening.table), opening.table.file_name(), 1, count, progress, stopped,
      [&](ChartNumber number, const std::uint8_t* data, std::size_t records) {
        for (std::size_t r = 0; r < records; ++r) {
          const std::uint8_t* record = data + r * kRecordLength;
          if (holds_chart(record)) {
            ++outcome.charts;
          } else {
            ++outcome.empty_slots;
          }
          // The list is used again for each record, and without this the earlier faults would be
          // counted twice.
          found.clear();
          record_faults(record, number + static_cast<ChartNumber>(r), found);
          // Every fault is counted, but only the first kMostFaultsListed are kept, so a badly
          // damaged table cannot fill the memory with texts. The difference tells the caller how
          // many are not listed.
          outcome.fault_count += static_cast<std::int64_t>(found.size());
          for (Fault& fault : found) {
            if (outcome.faults.size() < kMostFaultsListed) outcome.faults.push_back(std::move(fault));
          }
        }
        return std::string();
      });
  // A failed or stopped check answers with a fresh outcome, so half-made counts are not taken for
  // findings.
  if (!reason.empty()) return outcome_of<CheckOutcome>(TaskResult::failed, reason);
  if (stopped) return outcome_of<CheckOutcome>(TaskResult::stopped);
  return outcome;
}

}  // namespace quor::seven
