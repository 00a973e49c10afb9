// FIVE's aspect search on the demo charts: within one chart (351 pairs of
// the 27 points that take part) and between two (729 pairs), and the
// printed report of a list. A run should answer at once: each under a
// millisecond.
#include <benchmark/benchmark.h>

#include <vector>

#include "angles/angle_search.h"
#include "bench/bench_support.h"
#include "common/chart_record.h"

namespace {

std::vector<quor::ChartRecord> demo_charts() {
  const std::string bytes = quor::bench::demo_table_bytes();
  std::vector<quor::ChartRecord> charts;
  for (std::size_t at = 0; at + quor::kRecordLength <= bytes.size(); at += quor::kRecordLength) {
    quor::RecordBytes record;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), quor::kRecordLength,
                record.begin());
    charts.push_back(quor::decode_chart(record));
  }
  return charts;
}

void AspectsWithinOneChart(benchmark::State& state) {
  const auto charts = demo_charts();
  const quor::Orbs orbs = quor::orb_values(quor::default_orb_texts());
  std::size_t next = 0;
  for (auto _ : state) {
    auto found = quor::find_aspects(charts[next++ % charts.size()], orbs);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(AspectsWithinOneChart);

void AspectsBetweenTwoCharts(benchmark::State& state) {
  const auto charts = demo_charts();
  const quor::Orbs orbs = quor::orb_values(quor::default_orb_texts());
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& one = charts[next % charts.size()];
    const auto& two = charts[(next + 1) % charts.size()];
    ++next;
    auto found = quor::find_aspects(one, two, orbs);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(AspectsBetweenTwoCharts);

void PrintedReportOfTwoCharts(benchmark::State& state) {
  const auto charts = demo_charts();
  const quor::Orbs orbs = quor::orb_values(quor::default_orb_texts());
  const auto found = quor::find_aspects(charts[0], charts[1], orbs);
  for (auto _ : state) {
    auto report =
        quor::aspects_report("Aspects Between \"A\" And \"B\"", "DEMO.DAT", found, found.size());
    benchmark::DoNotOptimize(report);
  }
  state.counters["aspects"] = static_cast<double>(found.size());
}
BENCHMARK(PrintedReportOfTwoCharts);

void rows() {
  const auto charts = demo_charts();
  const quor::Orbs orbs = quor::orb_values(quor::default_orb_texts());
  constexpr int kRuns = 200;
  const double within = quor::bench::fastest_seconds(
      kRuns, [&] { benchmark::DoNotOptimize(quor::find_aspects(charts[0], orbs)); });
  quor::bench::report("five-within", "FIVE: aspects within one chart", within * 1e6, "us", "<1000");
  const double between = quor::bench::fastest_seconds(
      kRuns, [&] { benchmark::DoNotOptimize(quor::find_aspects(charts[0], charts[1], orbs)); });
  quor::bench::report("five-between", "FIVE: aspects between two charts", between * 1e6, "us",
                      "<1000");
  const auto found = quor::find_aspects(charts[0], charts[1], orbs);
  const double printed = quor::bench::fastest_seconds(kRuns, [&] {
    benchmark::DoNotOptimize(
        quor::aspects_report("Aspects Between \"A\" And \"B\"", "DEMO.DAT", found, found.size()));
  });
  quor::bench::report("five-report",
                      "FIVE: printed report of " + std::to_string(found.size()) + " aspects",
                      printed * 1e6, "us", "<1000");
}

}  // namespace

QUOR_BENCH_MAIN(rows)
