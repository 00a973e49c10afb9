// GRIDLY's load and save of a 100,000-chart table (the demo charts over and
// over), each beside the plain operation it should stay close to:
//
//   load  vs  cat FILE > /dev/null                     (goal: at most 2 x)
//   save  vs  cp FILE COPY and the copy flushed        (goal: at most 3 x)
//
// and the memory a load adds at its peak, as a multiple of the table's size
// (goal: under 2). The bytes GRIDLY sends to the terminal are counted on the
// running program (keys_bench).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "gridly/gridly.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCharts = 100000;

// BIG.DAT in a directory of its own.
class BigTable {
 public:
  BigTable() { quor::bench::write_demo_charts(file(), kCharts); }
  std::string file() const { return directory_.file("BIG.DAT"); }

 private:
  quor::bench::BenchDirectory directory_;
};

quor::gridly::GridTable load_or_abort(const std::string& file) {
  quor::gridly::LoadResult loaded = quor::gridly::load_table(file);
  if (loaded.outcome != quor::gridly::LoadResult::Outcome::loaded ||
      loaded.table.records != kCharts) {
    std::fprintf(stderr, "load failed: %s\n", loaded.reason.c_str());
    std::abort();
  }
  return std::move(loaded.table);
}

constexpr int kRuns = 7;

void rows() {
  BigTable table;
  const quor::bench::Fastest load = quor::bench::fastest_pair(
      kRuns, [&] { load_or_abort(table.file()); }, [&] { quor::bench::cat_to_null(table.file()); });
  quor::bench::report("gridly-load", "GRIDLY: load 100,000 charts", load.figure * 1e3, "ms", "cat",
                      load.reference * 1e3, "x<=2");

  // Not const: a save brings the table in memory up to what the file holds.
  quor::gridly::GridTable loaded = load_or_abort(table.file());
  const std::string copy = table.file() + ".copy";
  const quor::bench::Fastest save = quor::bench::fastest_pair(
      kRuns,
      [&] {
        const std::string reason = quor::gridly::save_table(loaded);
        if (!reason.empty()) {
          std::fprintf(stderr, "save failed: %s\n", reason.c_str());
          std::abort();
        }
      },
      [&] { quor::bench::copy_and_flush(table.file(), copy); });
  quor::bench::report("gridly-save", "GRIDLY: save 100,000 charts", save.figure * 1e3, "ms",
                      "cp + fsync", save.reference * 1e3, "x<=3");

  // The peak resident memory a load adds; the kernel's high-water mark is
  // reset before each load.
  const double table_size = static_cast<double>(fs::file_size(table.file()));
  double least = 1e300;
  for (int run = 0; run < 3; ++run) {
    quor::bench::reset_peak_memory();
    const double before = quor::bench::process_status_bytes("VmRSS");
    {
      const quor::gridly::GridTable again = load_or_abort(table.file());
      benchmark::DoNotOptimize(again.bytes.data());
    }
    least = std::min(least, quor::bench::process_status_bytes("VmHWM") - before);
  }
  constexpr double kMegabyte = 1024.0 * 1024.0;
  quor::bench::report("gridly-load-memory", "GRIDLY: memory a load adds at its peak",
                      least / kMegabyte, "MB", "table", table_size / kMegabyte, "x<2");
}

}  // namespace

int main() { rows(); }
