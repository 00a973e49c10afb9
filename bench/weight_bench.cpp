// WEIGHT's whole-table pass over a table of 1,000,000 charts (the demo
// charts over and over, 400 MB), beside the plain read it should stay close
// to:
//
//   pass  vs  cat FILE > /dev/null                     (goal: at most 3 x)
//
// and the memory a pass adds at its peak over 1,000,000 charts beside what
// it adds over 100,000 (goal: flat, within 1 MB of it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "common/data_table.h"
#include "weight/weight.h"

namespace {

constexpr int kCharts = 1000000, kSmallTable = 100000;
constexpr int kRuns = 5;

void weigh_table(const std::string& file) {
  quor::TableOpening opening = quor::OpenTable(file);
  if (!opening.ok()) {
    std::fprintf(stderr, "%s could not be opened\n", file.c_str());
    std::abort();
  }
  const quor::TableTally tally = quor::tally_table(opening.table, nullptr);
  if (tally.records() != opening.table.count()) std::abort();
  benchmark::DoNotOptimize(tally.in_sign.data());
}

// The least the peak resident memory grows during a pass, in bytes; the
// kernel's high-water mark is reset before each.
double memory_a_pass_adds(const std::string& file) {
  double least = 1e300;
  for (int run = 0; run < 3; ++run) {
    quor::bench::reset_peak_memory();
    const double before = quor::bench::process_status_bytes("VmRSS");
    weigh_table(file);
    least = std::min(least, quor::bench::process_status_bytes("VmHWM") - before);
  }
  return least;
}

void rows() {
  quor::bench::BenchDirectory directory;
  const std::string big = directory.file("BIG.DAT"), small = directory.file("SMALL.DAT");
  quor::bench::write_demo_charts(big, kCharts);
  quor::bench::write_demo_charts(small, kSmallTable);

  const quor::bench::Fastest pass = quor::bench::fastest_pair(
      kRuns, [&] { weigh_table(big); }, [&] { quor::bench::cat_to_null(big); });
  quor::bench::report("weight-pass", "WEIGHT: whole-table pass, 1,000,000 charts",
                      pass.figure * 1e3, "ms", "cat", pass.reference * 1e3, "x<=3");

  constexpr double kMegabyte = 1024.0 * 1024.0;
  const double small_table = memory_a_pass_adds(small);
  quor::bench::report("weight-pass-memory", "WEIGHT: memory a pass adds, 1,000,000 charts",
                      memory_a_pass_adds(big) / kMegabyte, "MB", "100,000 charts",
                      small_table / kMegabyte, "+<=1");
}

}  // namespace

int main() { rows(); }
