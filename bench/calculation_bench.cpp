// The calculations of returns and progressions beside one chart of SIX, in
// the same run, with the ephemeris files warm (target: each under 2 ms):
// a solar return found and its chart calculated and filled into a record,
// a lunar return the same, and one progression of a chart SIX wrote.
#include <benchmark/benchmark.h>

#include "calculation/chart.h"
#include "calculation/progression.h"
#include "calculation/returns.h"

namespace {

using namespace quor;
using namespace quor::calculation;

constexpr Switches kEverything{true, true, true};

// Paris, 9:15:45 on 14 February 1965 (the demo table's chart 4).
BirthData paris() {
  BirthData data;
  data.name = "PARIS";
  data.year = 1965;
  data.month = 2;
  data.day = 14;
  data.clock = 9 * 3600 + 15 * 60 + 45;
  data.zone = -1;
  data.longitude_typed = -2.20f;
  data.latitude_typed = 48.52f;
  data.east_longitude = 2 + 20 / 60.0;
  data.latitude = 48 + 52 / 60.0;
  return data;
}

ChartRecord natal_record() {
  const BirthData data = paris();
  return chart_record(data, calculate_positions(chart_request(data, kEverything)));
}

// The chart of a return at the natal place, filled as SIX fills a chart.
ChartRecord return_record(double julian_day) {
  BirthData data = paris();
  const LocalMoment local = local_moment(julian_day, data.zone);
  data.year = local.year;
  data.month = local.month;
  data.day = local.day;
  data.clock = local.clock;
  ChartRequest request = chart_request(data, kEverything);
  request.julian_day = julian_day;
  return chart_record(data, calculate_positions(request));
}

void BM_SixChart(benchmark::State& state) {
  const BirthData data = paris();
  calculate_positions(chart_request(data, kEverything));  // files opened and read once
  for (auto _ : state) {
    const ChartPositions positions = calculate_positions(chart_request(data, kEverything));
    benchmark::DoNotOptimize(chart_record(data, positions));
  }
}
BENCHMARK(BM_SixChart)->Unit(benchmark::kMicrosecond);

void BM_SolarReturnWithChart(benchmark::State& state) {
  const ChartRecord natal = natal_record();
  return_record(solar_return(natal, 2024).julian_day);
  for (auto _ : state) {
    const ReturnMoment found = solar_return(natal, 2024);
    benchmark::DoNotOptimize(return_record(found.julian_day));
  }
}
BENCHMARK(BM_SolarReturnWithChart)->Unit(benchmark::kMicrosecond);

void BM_LunarReturnWithChart(benchmark::State& state) {
  const ChartRecord natal = natal_record();
  return_record(lunar_return(natal, 2024, 5, -2).julian_day);
  for (auto _ : state) {
    const ReturnMoment found = lunar_return(natal, 2024, 5, -2);
    benchmark::DoNotOptimize(return_record(found.julian_day));
  }
}
BENCHMARK(BM_LunarReturnWithChart)->Unit(benchmark::kMicrosecond);

void BM_Progression(benchmark::State& state) {
  const ChartRecord natal = natal_record();
  progress(natal, 2024, 6, 1);
  for (auto _ : state) benchmark::DoNotOptimize(progress(natal, 2024, 6, 1));
}
BENCHMARK(BM_Progression)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
