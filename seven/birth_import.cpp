/*
 * Checks rows of birth data and turns them into chart records at the end of a table. Both passes
 * read through BirthRowReader and birth_data_of, so they accept the same rows: check_birth_rows
 * gathers the faults, while import_birth_rows passes over such rows without listing them. The
 * import works in batches: the calling thread reads the rows, several threads calculate them into
 * slots of their own, and the calling thread writes the slots in file order. The table is
 * committed once, after the last batch, and every early return comes before that commit.
 */
#include "seven/birth_import.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "calculation/ephemeris.h"
#include "calculation/time_zone.h"
#include "common/user_defaults.h"
#include "lib/files.h"
#include "lib/machine.h"
#include "lib/picture.h"
#include "seven/table_writer.h"

namespace quor::seven {

namespace {

// Rows calculated between two writes to the new table, on all workers.
constexpr std::size_t kRowsPerWorker = 512;
// The check reports at line counts 0, 256, 512 and so on; the import reports once a batch instead.
constexpr std::int64_t kRowsBetweenProgress = 256;

// Degrees as DDD.MMmm: the minutes' hundredths rounded.
std::string degrees_minutes_text(double degrees) {
  // A degree has 6000 hundredths of a minute, so 13.405 gives 80430, split into 13 and 2430.
  // Rounding before the split lets a carry reach the degrees: 13.99999 gives 84000 and so 14.0000,
  // not 13 degrees with 60 minutes.
  const auto hundredths = static_cast<long long>(std::llround(std::fabs(degrees) * 6000));
  const long long whole = hundredths / 6000;
  const long long minutes = hundredths % 6000;
  char text[32];
  // The digits come from the absolute value, so the sign is added here. A value that rounds to
  // zero gets none: -0.00001 becomes 0.0000.
  std::snprintf(text, sizeof text, "%s%lld.%04lld", degrees < 0 && hundredths > 0 ? "-" : "", whole,
                minutes);
  return text;
}

double part_of(const BirthRowReader& reader) {
  // An empty file counts as read to its end, which avoids dividing zero by zero.
  return reader.size() == 0 ? 1.0
                            : static_cast<double>(reader.consumed()) / static_cast<double>(reader.size());
}

// The count goes on when the list is full, so fault_count can be larger than the number of faults
// listed.
void add_fault(ReadingOutcome& outcome, std::int64_t line, std::string what) {
  ++outcome.fault_count;
  if (outcome.faults.size() < kMostFaultsListed) outcome.faults.push_back({line, std::move(what)});
}

struct Calculated {
  RecordBytes bytes{};
  std::string fault;
};

// Runs on several threads at once, so it must not write to anything shared. An outcome added to
// the library needs a case here: without one the fault stays empty and the importer would write an
// empty record.
Calculated calculate_row(const calculation::BirthData& data, const RowDefaults& defaults) {
  using calculation::Outcome;
  Calculated out;
  const calculation::ChartPositions positions =
      calculation::calculate_positions(calculation::chart_request(data, defaults.switches));
  switch (positions.outcome) {
    case Outcome::calculated:
      out.bytes = encode_chart(calculation::chart_record(data, positions));
      break;
    case Outcome::ephemeris_missing:
      out.fault = "The Ephemeris Files Are Missing.";
      break;
    case Outcome::outside_ephemeris:
      out.fault = "The Ephemeris Files Do Not Reach That Date.";
      break;
    case Outcome::essential_failed:
      out.fault = "The Chart Could Not Be Calculated.";
      break;
  }
  return out;
}

// Opens the file and reads its header; false, with the outcome saying why,
// when it cannot be read.
bool open_rows(BirthRowReader& reader, const std::string& csv_file, ReadingOutcome& outcome) {
  const std::string opened = reader.open(csv_file);
  if (opened.empty()) return true;
  outcome.result = TaskResult::no_file;
  outcome.reason = opened;
  return false;
}

}  // namespace

RowDefaults user_row_defaults() {
  const UserDefaults defaults = read_user_defaults().value_or(kFirstRunDefaults);
  RowDefaults row;
  const std::string& house = defaults[3];
  // Only a single digit from 1 to 9 is taken; an empty text or one like 12 falls back to 9.
  row.house_system = house.size() == 1 && house[0] >= '1' && house[0] <= '9' ? house[0] - '0' : 9;
  row.switches = calculation::switches_of(defaults);
  return row;
}

// Rows count East as positive and the typed form West, hence the change of sign: 13.405 East
// becomes -13.2430.
std::string longitude_text(double east_longitude) { return degrees_minutes_text(-east_longitude); }
std::string latitude_text(double latitude) { return degrees_minutes_text(latitude); }

// The date and clock are copied unchecked, so the row must have been read without a fault.
std::optional<calculation::BirthData> birth_data_of(const BirthRow& row, const RowDefaults& defaults,
                                                    std::string& fault) {
  using namespace calculation;
  BirthData data;
  data.name = row.name;
  data.year = row.year;
  data.month = row.month;
  data.day = row.day;
  data.clock = row.clock;
  if (row.zone_name.empty()) {
    // The sign turns from East to West. Zero is handled apart because negating it would give a
    // minus zero.
    data.zone = row.zone_east == 0 ? 0 : -row.zone_east;
  } else {
    const TypedZone zone = read_zone(row.zone_name);
    if (!zone.zone) {
      fault = "The Zone " + row.zone_name + " Was Not Found.";
      return std::nullopt;
    }
    const LocalZone local = zone_at_local_time(*zone.zone, data.year, data.month, data.day, data.clock);
    // When clocks go forward some local times are skipped, and when they go back some come twice.
    // Neither has one offset to calculate with, so the row is refused rather than an offset chosen
    // for it.
    if (local.kind == LocalTime::Kind::missing) {
      fault = std::string(kTimeMissingStart) + zone.zone->name + ".";
      return std::nullopt;
    }
    if (local.kind == LocalTime::Kind::twice) {
      fault = "That Local Time Occurs Twice In " + zone.zone->name + ".";
      return std::nullopt;
    }
    data.zone = local.hours;
    data.zone_name = zone.zone->name;
  }
  // The place as SIX takes it typed: degrees and minutes.
  const std::string longitude = longitude_text(row.east_longitude);
  // The positions are read back from the rounded texts, not taken from the row, so that the chart
  // matches one typed in by hand: 13.40501 East is calculated as 13.405.
  const std::string latitude = latitude_text(row.latitude);
  const std::optional<double> west = degrees_minutes(longitude, kLongitudeLimit);
  const std::optional<double> north = degrees_minutes(latitude, kLatitudeLimit);
  if (!west || !north) {
    fault = !west ? "The Longitude Is Out Of Range." : "The Latitude Is Out Of Range.";
    return std::nullopt;
  }
  data.longitude_typed = static_cast<float>(numeric_value(longitude));
  data.east_longitude = -*west;
  data.latitude_typed = static_cast<float>(numeric_value(latitude));
  data.latitude = *north;
  data.house_system = row.house.value_or(defaults.house_system);
  // A house number in the row was already checked by the reader; this also covers a default
  // supplied by the caller.
  if (data.house_system < 1 || data.house_system > 9) {
    fault = std::string(kHouseRange);
    return std::nullopt;
  }
  data.sidereal = row.sidereal.value_or(defaults.sidereal);
  return data;
}

ReadingOutcome check_birth_rows(const std::string& csv_file, const RowDefaults& defaults,
                                const std::string& report_file, const TaskProgress& progress) {
  ReadingOutcome outcome;
  BirthRowReader reader;
  if (!open_rows(reader, csv_file, outcome)) return outcome;
  BirthRow row;
  std::string fault;
  while (reader.next(row, fault)) {
    if (outcome.lines % kRowsBetweenProgress == 0) {
      stop_if_pending();
      if (progress && !progress(outcome.lines, part_of(reader))) {
        outcome.result = TaskResult::stopped;
        return outcome;
      }
    }
    ++outcome.lines;
    // The returned data is dropped, since this pass needs only the fault. A row already faulty is
    // not checked further and so is counted once.
    if (fault.empty()) birth_data_of(row, defaults, fault);
    if (fault.empty()) {
      ++outcome.imported;
    } else {
      add_fault(outcome, row.line, fault);
    }
  }
  // Asked before the empty-file test, because reading also stops early on a failure and the lines
  // seen so far prove nothing.
  if (!reader.failure().empty()) {
    outcome.result = TaskResult::failed;
    outcome.reason = reader.failure();
    return outcome;
  }
  if (outcome.lines == 0) {
    outcome.result = TaskResult::empty_file;
    return outcome;
  }
  if (outcome.fault_count > 0 && !report_file.empty()) {
    // The reason takes what the writing of the report returns; the result below stays faulty
    // either way.
    outcome.reason = write_file_atomically(report_file, report_text(outcome.faults, outcome.fault_count));
  }
  outcome.result = outcome.fault_count > 0 ? TaskResult::faulty : TaskResult::done;
  return outcome;
}

ReadingOutcome import_birth_rows(const std::string& csv_file, const std::string& table,
                                 const RowDefaults& defaults, unsigned workers,
                                 const TaskProgress& progress) {
  ReadingOutcome outcome;
  BirthRowReader reader;
  if (!open_rows(reader, csv_file, outcome)) return outcome;
  // hardware_concurrency may return 0 when the number of cores is unknown, so at least one worker
  // is set.
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());

  TableRewrite rewrite;
  const TaskOutcome begun = rewrite.begin_appending(table);
  if (!begun.ok()) {
    static_cast<TaskOutcome&>(outcome) = begun;
    return outcome;
  }
  const ChartNumber count = rewrite.old_count();
  std::string reason;
  auto failed = [&](std::string why) {
    outcome.result = TaskResult::failed;
    outcome.reason = std::move(why);
    return outcome;
  };

  // A batch of good rows at a time: calculated side by side, written in
  // their order.
  const std::size_t batch_size = kRowsPerWorker * workers;
  std::vector<calculation::BirthData> batch;
  std::vector<std::int64_t> lines;
  std::vector<Calculated> results;
  BirthRow row;
  std::string fault;
  bool more = true;
  while (more) {
    batch.clear();
    lines.clear();
    // The size is tested first, so a full batch leaves `more` true and no row is read and lost.
    // With 4 workers a batch holds up to 2048 good rows.
    while (batch.size() < batch_size && (more = reader.next(row, fault))) {
      ++outcome.lines;
      if (!fault.empty()) continue;
      std::optional<calculation::BirthData> data = birth_data_of(row, defaults, fault);
      if (!data) continue;
      batch.push_back(std::move(*data));
      lines.push_back(row.line);
    }
    stop_if_pending();
    if (progress && !progress(outcome.imported, part_of(reader))) {
      outcome.result = TaskResult::stopped;
      return outcome;
    }
    // Every slot exists before the threads start, so each thread writes its own elements and the
    // vector never grows under them.
    results.assign(batch.size(), Calculated{});
    // Each worker takes the next row not yet taken, so that a core the
    // machine gives less time holds up no others.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      // The atomic increment hands each index to one thread only.
      for (std::size_t i = next++; i < batch.size(); i = next++) {
        results[i] = calculate_row(batch[i], defaults);
      }
      // The library's files and buffers are the thread's own.
      calculation::close_ephemeris();
    };
    std::vector<std::thread> threads;
    // The calling thread is a worker too, so one thread fewer is started, and never more than
    // there are rows: 8 workers with 3 rows start 2 threads.
    for (unsigned w = 1; w < workers && w < batch.size(); ++w) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    // All threads have been joined, so the slots can be read without a lock. The first row that
    // could not be calculated ends the import before the commit, which is why the rows counted so
    // far are set back to 0.
    for (std::size_t i = 0; i < results.size(); ++i) {
      if (!results[i].fault.empty()) {
        add_fault(outcome, lines[i], results[i].fault);
        outcome.result = TaskResult::faulty;
        outcome.imported = 0;
        return outcome;
      }
      reason = rewrite.write(results[i].bytes.data(), kRecordLength);
      if (!reason.empty()) return failed(reason);
      ++outcome.imported;
    }
  }
  // The loop ends alike at the end of the file and on a read failure; without this test a file
  // read in part would be committed.
  if (!reader.failure().empty()) return failed(reader.failure());
  reason = rewrite.commit();
  if (!reason.empty()) return failed(reason);
  outcome.result = TaskResult::done;
  // With 40 charts in the table before, the first new one is number 41.
  outcome.first_number = count + 1;
  if (progress) progress(outcome.imported, 1.0);
  return outcome;
}

}  // namespace quor::seven
