// NINE's export of a 100,000-chart table, timed against writing the text it
// makes safely: `cp` of the exported file and the copy flushed to the disk.
// Goal: at most 10 times that (about 6 today: every one of 9.3 million
// numbers is turned into its shortest text). Two tables: the demo table's
// 16 charts repeated, and 100,000 random charts (placements, times and
// places with full fractions, as calculated charts have them), whose reals
// take more digits.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "bench/bench_support.h"
#include "common/chart_record.h"
#include "nine/nine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCharts = 100000;

// Charts with random reals in every field, from the demo chart's texts.
void write_random_charts(const std::string& file, int charts) {
  const std::string demo = quor::bench::demo_table_bytes();
  quor::RecordBytes bytes{};
  std::copy_n(demo.begin(), quor::kRecordLength, bytes.begin());
  quor::ChartRecord chart = quor::decode_chart(bytes);
  std::mt19937 random(17);
  std::uniform_real_distribution<float> degrees(0.0F, 360.0F), hours(0.0F, 24.0F),
      places(-180.0F, 180.0F);
  std::uniform_real_distribution<double> days(2e6, 3e6);
  std::ofstream out(file, std::ios::binary);
  for (int n = 0; n < charts; ++n) {
    chart.Time = hours(random);
    chart.Longitude = places(random);
    chart.Latitude = places(random) / 3;
    for (int k = 1; k <= quor::kPlacementCount; ++k) chart.Placement[k] = degrees(random);
    for (int k = 1; k <= quor::kBodyCount; ++k) chart.BodyAux[k] = places(random) / 100;
    chart.Aux1 = days(random);
    chart.Aux2 = days(random) / 1e6;
    const quor::RecordBytes record = quor::encode_chart(chart);
    out.write(reinterpret_cast<const char*>(record.data()), quor::kRecordLength);
  }
}

// A working directory of its own holding BIG.DAT (demo charts repeated) and
// RANDOM.DAT.
class BenchDirectory : public quor::bench::BenchDirectory {
 public:
  BenchDirectory() {
    quor::bench::write_demo_charts(file("BIG.DAT"), kCharts);
    write_random_charts(file("RANDOM.DAT"), kCharts);
  }
};

void export_once(const BenchDirectory& directory, const char* table = "BIG.DAT") {
  const fs::path previous = fs::current_path();
  fs::current_path(directory.path());
  const quor::ExportResult result = quor::export_table(table, "BIG.ASC");
  fs::current_path(previous);
  if (result.outcome != quor::ExportResult::Outcome::written || result.charts != kCharts) {
    std::fprintf(stderr, "export failed: %s\n", result.reason.c_str());
    std::abort();
  }
}

void BM_NineExport100000(benchmark::State& state) {
  BenchDirectory directory;
  for (auto _ : state) export_once(directory);
  state.counters["charts_per_s"] =
      benchmark::Counter(kCharts, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NineExport100000)->Unit(benchmark::kMillisecond);

void BM_NineExportRandom100000(benchmark::State& state) {
  BenchDirectory directory;
  for (auto _ : state) export_once(directory, "RANDOM.DAT");
  state.counters["charts_per_s"] =
      benchmark::Counter(kCharts, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NineExportRandom100000)->Unit(benchmark::kMillisecond);

// One line's text, the inner loop of the export.
void BM_ExportLine(benchmark::State& state) {
  const std::string demo = quor::bench::demo_table_bytes();
  quor::RecordBytes bytes{};
  std::copy_n(demo.begin(), quor::kRecordLength, bytes.begin());
  const quor::ChartRecord chart = quor::decode_chart(bytes);
  std::string line;
  for (auto _ : state) {
    line.clear();
    quor::append_export_line(chart, line);
    benchmark::DoNotOptimize(line.data());
  }
  state.counters["bytes"] = static_cast<double>(line.size());
}
BENCHMARK(BM_ExportLine);

constexpr int kRuns = 3;

void export_row(const BenchDirectory& directory, const char* table, const std::string& key,
                const std::string& target) {
  export_once(directory, table);
  const std::string text = directory.file("BIG.ASC");
  const quor::bench::Fastest times = quor::bench::fastest_pair(
      kRuns, [&] { export_once(directory, table); },
      [&] { quor::bench::copy_and_flush(text, directory.file("COPY.ASC")); });
  quor::bench::report(key, target, times.figure * 1e3, "ms", "cp + fsync", times.reference * 1e3,
                      "x<=10");
}

void rows() {
  BenchDirectory directory;
  export_row(directory, "BIG.DAT", "nine-export", "NINE: export 100,000 charts");
  export_row(directory, "RANDOM.DAT", "nine-export-random", "NINE: export 100,000 random charts");
}

}  // namespace

QUOR_BENCH_MAIN(rows)
