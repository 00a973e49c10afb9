// The composite program's work after the confirmation: the composite of two
// charts, its printed report, and the record appended to the table. The
// table's size should not matter: only the two charts are read and one
// record is written at the end (goal: at most 1.5 times the time in a
// table of 16 charts).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_support.h"
#include "common/data_table.h"
#include "eight/eight.h"

namespace quor {
namespace {

// The composite of the first and the last chart, reported and appended;
// the table goes back to its size for the next round.
void composite_once(const std::string& file, int charts) {
  TableOpening opening = OpenTable(file);
  const std::optional<ChartRecord> one = opening.table.read(1);
  const std::optional<ChartRecord> two = opening.table.read(charts);
  const CompositeCharts composite =
      make_composite(one->Name, one->Placement, two->Name, two->Placement);
  benchmark::DoNotOptimize(composite_report(composite, "T.DAT", "MIX"));
  benchmark::DoNotOptimize(append_composite(opening.table, "MIX", composite.composite));
  CloseTable(opening.table);
  std::filesystem::resize_file(file, static_cast<std::uintmax_t>(charts) * kRecordLength);
}

void BM_CompositeOfTwoCharts(benchmark::State& state) {
  bench::BenchDirectory directory;
  const std::string file = directory.file("T.DAT");
  const int charts = static_cast<int>(state.range(0));
  bench::write_demo_charts(file, charts);
  for (auto _ : state) composite_once(file, charts);
}
BENCHMARK(BM_CompositeOfTwoCharts)->Arg(16)->Arg(100000)->Unit(benchmark::kMicrosecond);

void rows() {
  bench::BenchDirectory directory;
  const std::string small = directory.file("SMALL.DAT"), large = directory.file("LARGE.DAT");
  bench::write_demo_charts(small, 16);
  bench::write_demo_charts(large, 100000);
  const bench::Fastest times = bench::fastest_pair(
      200, [&] { composite_once(large, 100000); }, [&] { composite_once(small, 16); });
  bench::report("eight-composite", "EIGHT: a composite in 100,000 charts", times.figure * 1e6, "us",
                "in 16", times.reference * 1e6, "x<=1.5");
}

}  // namespace
}  // namespace quor

QUOR_BENCH_MAIN(quor::rows)
