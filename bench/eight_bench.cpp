// The composite program's work after the confirmation: the composite of two
// charts, its printed report, and the record appended to the table. The
// table's size should not matter: only the two charts are read and one
// record is written at the end.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_support.h"
#include "common/data_table.h"
#include "eight/eight.h"

namespace quor {
namespace {

void BM_CompositeOfTwoCharts(benchmark::State& state) {
  bench::BenchDirectory directory;
  const std::string file = directory.file("T.DAT");
  const int charts = static_cast<int>(state.range(0));
  bench::write_demo_charts(file, charts);
  const auto length = static_cast<std::uintmax_t>(charts) * kRecordLength;

  for (auto _ : state) {
    TableOpening opening = OpenTable(file);
    const std::optional<ChartRecord> one = opening.table.read(1);
    const std::optional<ChartRecord> two = opening.table.read(charts);
    const CompositeCharts composite =
        make_composite(one->Name, one->Placement, two->Name, two->Placement);
    benchmark::DoNotOptimize(composite_report(composite, "T.DAT", "MIX"));
    benchmark::DoNotOptimize(append_composite(opening.table, "MIX", composite.composite));
    CloseTable(opening.table);
    // The table back at its size for the next round.
    std::filesystem::resize_file(file, length);
  }
}
BENCHMARK(BM_CompositeOfTwoCharts)->Arg(16)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quor

BENCHMARK_MAIN();
