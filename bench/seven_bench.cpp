// SEVEN's tasks on large tables, each beside the plain operation it should
// stay close to, measured in the same run:
//
//   copy, compact, sort of 1,000,000 charts   vs  cp TABLE COPY + fsync   (at most 3 x)
//   import of NINE's export of 1,000,000 charts  vs  cp EXPORT COPY + fsync  (at most 3 x)
//   memory a copy, a compact and an import add at their peak (at most 32 MB: flat in the
//     table's size; the sort holds the table)
//   import of 100,000 birth rows, every body and the Uranian points
//     calculated, on every core (at most 10 s), beside one chart on one core
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/bench_support.h"
#include "calculation/chart.h"
#include "calculation/ephemeris.h"
#include "nine/nine.h"
#include "seven/birth_import.h"
#include "seven/export_import.h"
#include "seven/table_tasks.h"

namespace {

namespace fs = std::filesystem;
using quor::bench::report;

constexpr int kCharts = 1000000;
constexpr int kBirthRows = 100000;
constexpr int kRuns = 3;
constexpr double kMegabyte = 1024.0 * 1024.0;

void must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed\n", what);
    std::abort();
  }
}

// The peak resident memory the action adds.
template <typename Action>
double added_memory(Action&& action) {
  quor::bench::reset_peak_memory();
  const double before = quor::bench::process_status_bytes("VmRSS");
  action();
  return quor::bench::process_status_bytes("VmHWM") - before;
}

void table_rows() {
  quor::bench::BenchDirectory directory;
  const std::string table = directory.file("BIG.DAT");
  const std::string copy = directory.file("COPY.DAT");
  quor::bench::write_demo_charts(table, kCharts);
  // Every tenth chart an empty slot, for the compact to leave out.
  {
    std::fstream file(table, std::ios::in | std::ios::out | std::ios::binary);
    const std::string zeros(4 * 32, '\0');
    for (int n = 9; n < kCharts; n += 10) {
      file.seekp(static_cast<std::streamoff>(n) * 400 + 68);
      file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
  }
  const std::string work = directory.file("WORK.DAT");
  const std::string sorted = directory.file("SORTED.DAT");

  const std::string exported = directory.file("BIG.ASC");
  must(quor::export_table(table, exported).outcome == quor::ExportResult::Outcome::written, "export");
  // Memory first, while the heap is fresh: what the tasks hold is all new.
  const double copy_memory = added_memory([&] {
    fs::remove(work);
    must(quor::seven::copy_charts(table, 1, kCharts, work).ok(), "copy");
  });
  report("seven-copy-memory", "SEVEN: memory a copy of 1,000,000 charts adds", copy_memory / kMegabyte,
         "MB", "<=32");
  const double compact_memory = added_memory([&] {
    quor::bench::copy_and_flush(table, work);
    must(quor::seven::compact_table(work).ok(), "compact");
  });
  report("seven-compact-memory", "SEVEN: memory a compact of 1,000,000 charts adds",
         compact_memory / kMegabyte, "MB", "<=32");
  const double import_memory = added_memory([&] {
    fs::remove(work);
    must(quor::seven::import_export(exported, work).ok(), "import");
  });
  report("seven-import-memory", "SEVEN: memory an import of 1,000,000 charts adds",
         import_memory / kMegabyte, "MB", "<=32");
  const quor::bench::Fastest copying = quor::bench::fastest_pair(
      kRuns,
      [&] {
        fs::remove(work);
        must(quor::seven::copy_charts(table, 1, kCharts, work).ok(), "copy");
      },
      [&] { quor::bench::copy_and_flush(table, copy); });
  report("seven-copy", "SEVEN: copy 1,000,000 charts to a new table", copying.figure, "s",
         "cp + fsync", copying.reference, "x<=3");

  const quor::bench::Fastest compacting = quor::bench::fastest_pair(
      kRuns,
      [&] {
        quor::bench::copy_and_flush(table, work);
        must(quor::seven::compact_table(work).ok(), "compact");
      },
      [&] {
        quor::bench::copy_and_flush(table, copy);
        quor::bench::copy_and_flush(table, copy);
      });
  // Both sides copy the table first: the reference is two copies, the
  // figure a copy and the compact.
  report("seven-compact", "SEVEN: compact 1,000,000 charts (after a cp)", compacting.figure, "s",
         "two cp + fsync", compacting.reference, "x<=2");

  const quor::bench::Fastest sorting = quor::bench::fastest_pair(
      kRuns,
      [&] {
        must(quor::seven::sort_table(table, quor::seven::SortKey::label, sorted, true).ok(), "sort");
      },
      [&] { quor::bench::copy_and_flush(table, copy); });
  report("seven-sort", "SEVEN: sort 1,000,000 charts by label", sorting.figure, "s", "cp + fsync",
         sorting.reference, "x<=3");

  const std::string exported_copy = directory.file("COPY.ASC");
  const quor::bench::Fastest importing = quor::bench::fastest_pair(
      kRuns,
      [&] {
        fs::remove(work);
        must(quor::seven::import_export(exported, work).ok(), "import");
      },
      [&] { quor::bench::copy_and_flush(exported, exported_copy); });
  report("seven-import", "SEVEN: import an export of 1,000,000 charts", importing.figure, "s",
         "cp + fsync of the export", importing.reference, "x<=3");

}

void birth_rows() {
  quor::bench::BenchDirectory directory;
  const std::string csv = directory.file("ROWS.CSV");
  {
    std::ofstream out(csv);
    out << "name,date,time,zone,lon,lat,house\n";
    const char* zones[] = {"+01:00", "Europe/Paris", "-05:00", "America/New_York", "+05:30"};
    for (int n = 0; n < kBirthRows; ++n) {
      char row[160];
      std::snprintf(row, sizeof row, "ROW %d,%04d-%02d-%02d,%02d:%02d,%s,%.4f,%.4f,%d\n", n,
                    1900 + n % 200, 1 + n % 12, 1 + n % 28, 4 + n % 19, n % 60,
                    zones[n % 5], -170 + (n % 340) + 0.5, -60 + (n % 120) + 0.25, 1 + n % 9);
      out << row;
    }
  }
  quor::seven::RowDefaults defaults;
  defaults.switches = {.asteroids = true, .cusps = true, .uranians = true};
  const std::string table = directory.file("ROWS.DAT");
  const double wall = quor::bench::seconds_of([&] {
    must(quor::seven::check_birth_rows(csv, defaults).result == quor::seven::TaskResult::done,
         "check");
    const quor::seven::ReadingOutcome outcome = quor::seven::import_birth_rows(csv, table, defaults);
    must(outcome.ok() && outcome.imported == kBirthRows, "birth import");
  });

  // One chart on one core, the same request again and again.
  quor::calculation::ChartRequest request;
  request.julian_day = 2440000.5;
  request.east_longitude = 2.35;
  request.latitude = 48.85;
  request.uranians = true;
  constexpr int kOnes = 2000;
  const double one = quor::bench::fastest_seconds(3, [&] {
    for (int n = 0; n < kOnes; ++n) {
      request.julian_day += 1.37;
      benchmark::DoNotOptimize(quor::calculation::calculate_positions(request));
    }
  }) / kOnes;
  char reference[96];
  std::snprintf(reference, sizeof reference, "one chart on one core x 100,000 / %u cores",
                std::thread::hardware_concurrency());
  report("seven-birth-import", "SEVEN: import 100,000 birth rows, every body", wall, "s",
         reference, one * kBirthRows / std::max(1u, std::thread::hardware_concurrency()), "<=10");
  report("seven-one-chart", "SEVEN: one chart on one core (every body)", one * 1e6, "us", "<=1000");
}

void rows() {
  table_rows();
  birth_rows();
}

}  // namespace

int main() { rows(); }
