// SIX's calculation of a chart from checked birth data (positions of the
// 24 bodies with their motion, houses, the record), with the ephemeris
// files warm: one chart (target: under 1 ms), and 10,000 charts one after
// another a day apart. Beside it, in the same run, the calculations of
// returns and progressions (target: each under 2 ms): a solar and a lunar
// return found and their charts calculated and filled into records as
// RETURNS does, and one progression of the chart SIX wrote with its record
// and aspects as PROGRESS does.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "calculation/chart.h"
#include "calculation/ephemeris.h"
#include "calculation/progression.h"
#include "calculation/returns.h"
#include "calculation/time_zone.h"
#include "progress/progress.h"
#include "returns/returns.h"
#include "six/six.h"

namespace {

using namespace quor::six;
using namespace quor::calculation;
using quor::ChartRecord;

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

// --- Returns and progressions ---------------------------------------------------

ChartRecord natal_record() {
  const BirthData data = london();
  return chart_record(data, calculate_positions(chart_request(data, kEverything)));
}

// The chart of a return at the natal place, filled as SIX fills a chart.
ChartRecord return_record(double julian_day) {
  BirthData data = london();
  const LocalMoment local = local_moment(julian_day, data.zone);
  data.year = local.year;
  data.month = local.month;
  data.day = local.day;
  data.clock = local.clock;
  ChartRequest request = chart_request(data, kEverything);
  request.julian_day = julian_day;
  return chart_record(data, calculate_positions(request));
}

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
  return_record(lunar_return(natal, 2024, 5, 0).julian_day);
  for (auto _ : state) {
    const ReturnMoment found = lunar_return(natal, 2024, 5, 0);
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

void rows() {
  const BirthData data = london();
  calculate_positions(chart_request(data, kEverything));
  const double one = quor::bench::fastest_seconds(50, [&] {
    const ChartPositions positions = calculate_positions(chart_request(data, kEverything));
    benchmark::DoNotOptimize(chart_record(data, positions));
  });
  quor::bench::report("six-chart", "SIX: one chart calculated", one * 1e6, "us", "<1000");

  // What RETURNS and PROGRESS do at F1 once the natal chart is read: the
  // return found and its chart filled into its record; the progression,
  // its record and its aspects to the natal chart (with the next day's
  // progression for their marks).
  const ChartRecord natal = natal_record();
  const quor::returns::FormValues typed = {"1",    "S",     "2024", "5",    "0",
                                           "0.07", "51.30", "9",    "DEMO", "N"};
  quor::returns::ReturnForm solar_form = quor::returns::check_return_form(typed).form.value();
  quor::returns::ReturnForm lunar_form = solar_form;
  lunar_form.lunar = true;
  auto return_chart = [&](const quor::returns::ReturnForm& form) {
    const quor::returns::FoundReturn found = quor::returns::find_return_moment(natal, form);
    return quor::returns::calculate_return_chart(natal, form, found, kEverything);
  };
  return_chart(solar_form);
  const double solar =
      quor::bench::fastest_seconds(50, [&] { benchmark::DoNotOptimize(return_chart(solar_form)); });
  quor::bench::report("solar-return", "RETURNS: a solar return and its chart", solar * 1e6, "us",
                      "one SIX chart", one * 1e6, "<2000");
  const double lunar =
      quor::bench::fastest_seconds(50, [&] { benchmark::DoNotOptimize(return_chart(lunar_form)); });
  quor::bench::report("lunar-return", "RETURNS: a lunar return and its chart", lunar * 1e6, "us",
                      "one SIX chart", one * 1e6, "<2000");
  const quor::progress::ProgressForm progress_form{
      .chart = 1, .year = 2024, .month = 6, .day = 1, .table = "DEMO"};
  const quor::Orbs orbs = quor::progress::progression_orbs(quor::load_orbs());
  const double progression = quor::bench::fastest_seconds(50, [&] {
    benchmark::DoNotOptimize(quor::progress::progress_chart(natal, progress_form, orbs));
  });
  quor::bench::report("progression", "PROGRESS: a progression, its chart and aspects",
                      progression * 1e6, "us", "one SIX chart", one * 1e6, "<2000");
}

}  // namespace

QUOR_BENCH_MAIN(rows)
