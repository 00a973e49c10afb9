// SIX's calculation of a chart from checked birth data (positions of the
// 24 bodies with their motion, houses, the record), with the ephemeris
// files warm: one chart (target: under 1 ms), and 10,000 charts one after
// another a day apart.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "six/ephemeris.h"
#include "six/six.h"
#include "six/time_zone.h"

namespace {

using namespace quor::six;

BirthData london() {
  const FormValues typed = {"LONDON", "1",     "1", "1950", "12",  "0",
                            "0.07",   "51.30", "9", "T",    "DEMO"};
  return check_birth_data(typed, kZoneDatabase).data.value();
}

constexpr Switches kEverything{true, true, true};

void BM_OneChart(benchmark::State& state) {
  const BirthData data = london();
  calculate_positions(chart_request(data, kEverything));  // files opened and read once
  for (auto _ : state) {
    const ChartPositions positions = calculate_positions(chart_request(data, kEverything));
    benchmark::DoNotOptimize(chart_record(data, positions));
  }
}
BENCHMARK(BM_OneChart)->Unit(benchmark::kMicrosecond);

// The same without the eight Uranian points (the user defaults' first-run
// setting): the library reads their orbital elements anew for each point.
void BM_OneChartWithoutUranians(benchmark::State& state) {
  const BirthData data = london();
  const Switches switches{true, true, false};
  calculate_positions(chart_request(data, switches));
  for (auto _ : state) {
    const ChartPositions positions = calculate_positions(chart_request(data, switches));
    benchmark::DoNotOptimize(chart_record(data, positions));
  }
}
BENCHMARK(BM_OneChartWithoutUranians)->Unit(benchmark::kMicrosecond);

void BM_TenThousandCharts(benchmark::State& state) {
  const BirthData data = london();
  ChartRequest request = chart_request(data, kEverything);
  calculate_positions(request);
  for (auto _ : state) {
    for (int chart = 0; chart < 10000; ++chart) {
      request.julian_day = 2433283.0 + chart;
      const ChartPositions positions = calculate_positions(request);
      benchmark::DoNotOptimize(chart_record(data, positions));
    }
  }
}
BENCHMARK(BM_TenThousandCharts)->Unit(benchmark::kMillisecond);

// The birth data checked with a zone name: the zone file found and read.
void BM_CheckWithZoneName(benchmark::State& state) {
  const FormValues typed = {"PARIS", "2",     "14", "1965", "9.1545", "EUROPE/PARIS",
                            "-2.20", "48.52", "9",  "T",    "DEMO"};
  for (auto _ : state) benchmark::DoNotOptimize(check_birth_data(typed, kZoneDatabase));
}
BENCHMARK(BM_CheckWithZoneName)->Unit(benchmark::kMicrosecond);

void rows() {
  const BirthData data = london();
  calculate_positions(chart_request(data, kEverything));
  const double one = quor::bench::fastest_seconds(50, [&] {
    const ChartPositions positions = calculate_positions(chart_request(data, kEverything));
    benchmark::DoNotOptimize(chart_record(data, positions));
  });
  quor::bench::report("six-chart", "SIX: one chart calculated", one * 1e6, "us", "<1000");
}

}  // namespace

QUOR_BENCH_MAIN(rows)
