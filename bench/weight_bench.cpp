// WEIGHT's whole-table pass over a table of 1,000,000 charts (the demo
// charts over and over, 400 MB), beside the plain read it should stay close
// to, measured in the same run, the two taking turns:
//
//   pass  vs  cat of the table to /dev/null           (goal: within 3 x)
//
// and the memory a pass adds at its peak, for 100,000 and for 1,000,000
// charts (goal: flat, the same whatever the table's size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "common/data_table.h"
#include "weight/weight.h"

namespace {

constexpr int kCharts = 1000000;
constexpr int kRuns = 3;

double seconds_of(void (*action)(const std::string&), const std::string& file) {
  const auto start = std::chrono::steady_clock::now();
  action(file);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

void cat_to_null(const std::string& file) {
  const std::string command = "cat '" + file + "' > /dev/null";
  if (std::system(command.c_str()) != 0) std::abort();
}

// The fastest of kRuns each, in turns, so that both meet the same cache and
// the same load of the machine.
void BM_WeightPassAgainstCat(benchmark::State& state) {
  quor::bench::BenchDirectory directory;
  const std::string file = directory.file("BIG.DAT");
  quor::bench::write_demo_charts(file, kCharts);
  double pass = 1e9, read = 1e9;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      pass = std::min(pass, seconds_of(weigh_table, file));
      read = std::min(read, seconds_of(cat_to_null, file));
    }
    state.SetIterationTime(pass);
  }
  state.counters["pass_ms"] = pass * 1e3;
  state.counters["cat_ms"] = read * 1e3;
  state.counters["pass_over_cat"] = pass / read;
}
BENCHMARK(BM_WeightPassAgainstCat)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The peak resident memory a pass adds, in kilobytes; the kernel's
// high-water mark is reset before it.
void BM_WeightPassPeakMemory(benchmark::State& state) {
  quor::bench::BenchDirectory directory;
  const std::string file = directory.file("BIG.DAT");
  quor::bench::write_demo_charts(file, static_cast<int>(state.range(0)));
  double worst = 0;
  for (auto _ : state) {
    quor::bench::reset_peak_memory();
    const double before = quor::bench::process_status_bytes("VmRSS");
    weigh_table(file);
    worst = std::max(worst, quor::bench::process_status_bytes("VmHWM") - before);
  }
  state.counters["peak_added_kB"] = worst / 1024;
}
BENCHMARK(BM_WeightPassPeakMemory)
    ->Arg(100000)
    ->Arg(kCharts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
