// The house grid of BIVEX and MARKON: composing one display (grid, cusps,
// both charts' placements searched and written into their boxes) against
// swapping to a saved display, which is all F1 does; and building a printed
// report.
#include <benchmark/benchmark.h>

#include "common/chart_record.h"
#include "housegrid/house_grid.h"
#include "housegrid/report.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/window.h"
#include "platform/headless.h"

namespace {

quor::ChartRecord full_chart(float ascendant) {
  quor::ChartRecord chart = quor::blank_chart();
  for (int p = 1; p <= quor::kPlacementCount; ++p) {
    chart.Placement[static_cast<std::size_t>(p)] =
        quor::reduce360(ascendant + 11.3f * static_cast<float>(p));
  }
  for (int i = 0; i < 6; ++i) {
    chart.Placement[static_cast<std::size_t>(25 + i)] =
        quor::reduce360(ascendant + 28.0f * static_cast<float>(i));
  }
  return chart;
}

void BM_ComposeOneDisplay(benchmark::State& state) {
  quor::platform::HeadlessBackend screen;
  quor::platform::install_backend(&screen);
  const quor::ChartRecord one = full_chart(17), two = full_chart(203);
  quor::HouseBoxes boxes;
  quor::ScreenBuffer saved{};
  for (auto _ : state) {
    boxes.clear();
    quor::draw_house_grid(quor::attribute_of(15, 1));
    const quor::HouseCusps cusps = quor::chart_cusps(one);
    quor::draw_cusp_column(cusps, quor::attribute_of(11, 1));
    for (const quor::ChartRecord* chart : {&one, &two}) {
      const quor::PlacementHouses houses = quor::placement_houses(cusps, *chart);
      for (int p = 1; p <= quor::kPlacementCount; ++p) {
        if (houses[static_cast<std::size_t>(p)] != 0) {
          boxes.place(houses[static_cast<std::size_t>(p)], p, quor::attribute_of(14, 1));
        }
      }
    }
    quor::SAVESCRN(4, saved);
    benchmark::DoNotOptimize(saved);
  }
  quor::platform::install_backend(nullptr);
}
BENCHMARK(BM_ComposeOneDisplay);

void BM_SwapToSavedDisplay(benchmark::State& state) {
  quor::platform::HeadlessBackend screen;
  quor::platform::install_backend(&screen);
  quor::ScreenBuffer first{}, second{};
  quor::draw_house_grid(quor::attribute_of(15, 1));
  quor::SAVESCRN(4, first);
  quor::SAVESCRN(5, second);
  bool flip = false;
  for (auto _ : state) {
    quor::RESTSCRN(4, flip ? first : second);
    flip = !flip;
  }
  quor::platform::install_backend(nullptr);
}
BENCHMARK(BM_SwapToSavedDisplay);

void BM_SynastryReportBytes(benchmark::State& state) {
  const quor::ChartRecord one = full_chart(17), two = full_chart(203);
  quor::HouseGridReport report;
  report.title = quor::synastry_title("ONE", "TWO", "ONE");
  report.table_file = "DEMO.DAT";
  report.cusps = quor::chart_cusps(one);
  report.charts = {{&one, quor::placement_houses(report.cusps, one), false},
                   {&two, quor::placement_houses(report.cusps, two), true}};
  for (auto _ : state) benchmark::DoNotOptimize(quor::report_bytes(report));
}
BENCHMARK(BM_SynastryReportBytes);

}  // namespace

BENCHMARK_MAIN();
