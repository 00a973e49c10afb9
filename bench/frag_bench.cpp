// FRAG over a large table: the label-fragment search reads every record up
// to the match, so its cost should stay close to that of merely reading the
// file. Goal: a search that finds its match in the last of 100,000 charts
// at most 1.5 times `cat` of the table to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/data_table.h"
#include "common/lookup.h"
#include "lib/open_files.h"
#include "platform/headless.h"

namespace {

constexpr int kCharts = 100'000;
constexpr const char* kFragment = "NEEDLE";

// A table in a temporary directory whose only match is the last chart.
class LargeTable {
 public:
  LargeTable() : file_(directory_.file("BIG.DAT")) {
    std::ofstream out(file_, std::ios::binary);
    std::string record(400, '\0');
    for (int chart = 1; chart <= kCharts; ++chart) {
      std::string label = chart == kCharts ? "THE NEEDLE" : "CHART " + std::to_string(chart);
      label.resize(30, ' ');
      record.replace(0, 30, label);
      out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
  }
  const std::string& file() const { return file_; }

 private:
  quor::bench::BenchDirectory directory_;
  std::string file_;
};

LargeTable& table() {
  static LargeTable large;
  return large;
}

quor::platform::HeadlessBackend& machine() {
  static quor::platform::HeadlessBackend headless;
  quor::platform::install_backend(&headless);
  return headless;
}

// Reading the whole file in large blocks and touching every label.
long read_file_once(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDONLY);
  std::vector<char> block(400 * 256);
  long sum = 0;
  ssize_t got;
  while ((got = ::read(fd, block.data(), block.size())) > 0) {
    for (ssize_t at = 0; at < got; at += 400) sum += block[static_cast<std::size_t>(at)];
  }
  ::close(fd);
  return sum;
}

void BM_ReadFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(read_file_once(table().file()));
  state.counters["ns_per_record"] = benchmark::Counter(
      kCharts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadLabels(benchmark::State& state) {
  machine();
  quor::TableOpening opening = quor::OpenTable(table().file());
  for (auto _ : state) {
    for (int chart = 1; chart <= kCharts; ++chart) {
      benchmark::DoNotOptimize(opening.table.read_label(chart));
    }
  }
  state.counters["ns_per_record"] = benchmark::Counter(
      kCharts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  quor::close_all_files();
}

void BM_Frag(benchmark::State& state) {
  machine();
  quor::TableOpening opening = quor::OpenTable(table().file());
  const int count = quor::ChartCount(opening.table);
  int found = 0;
  std::string label;
  double searching = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    quor::FRAG(opening.table, count, kFragment, found, label);
    benchmark::DoNotOptimize(found);
    searching +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  if (found != kCharts) state.SkipWithError("the last chart was not found");

  // The same reading without any search, timed here for the ratio.
  double best_read = 1e30;
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_file_once(table().file()));
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best_read = std::min(best_read, took.count());
  }
  state.counters["ns_per_record"] = benchmark::Counter(
      kCharts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["read_ns_per_record"] = best_read / kCharts;
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ratio_to_read"] = searching / iterations / best_read;
  quor::close_all_files();
}

BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frag)->Unit(benchmark::kMillisecond);

void rows() {
  machine();
  quor::TableOpening opening = quor::OpenTable(table().file());
  const int count = quor::ChartCount(opening.table);
  int found = 0;
  std::string label;
  const quor::bench::Fastest times = quor::bench::fastest_pair(
      7, [&] { quor::FRAG(opening.table, count, kFragment, found, label); },
      [&] { quor::bench::cat_to_null(table().file()); });
  quor::close_all_files();
  if (found != kCharts) {
    std::fprintf(stderr, "the last chart was not found\n");
    std::exit(1);
  }
  quor::bench::report("frag", "FRAG: match in the last of 100,000 charts", times.figure * 1e3, "ms",
                      "cat", times.reference * 1e3, "x<=1.5");
}

}  // namespace

QUOR_BENCH_MAIN(rows)
