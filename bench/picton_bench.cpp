// PICTON's search of one chart: all 496 pairs against every placement, with
// the screen text and the pictures-file line of every picture found. The
// keyboard is polled once a pair, so a pair's share of this time is how long
// Esc can wait at most.
#include <benchmark/benchmark.h>

#include <string>

#include "picton/picton.h"

namespace {

// The demo table's first chart (London, noon 1 January 1950).
quor::Placements demo_chart() {
  const float placements[32] = {
      280.51437f, 299.97202f, 317.15250f, 182.39447f, 306.61804f, 169.43555f, 92.66151f,
      197.27109f, 137.78943f, 67.54453f,  12.08583f,  182.71172f, 234.87959f, 216.05269f,
      310.99365f, 255.83394f, 175.17435f, 26.97326f,  144.97981f, 52.30867f,  170.04123f,
      19.76885f,  82.88777f,  190.40588f, 24.28916f,  61.16862f,  82.03070f,  99.60480f,
      119.03963f, 147.66768f, 188.46582f, 279.60480f};
  quor::Placements chart{};
  for (int k = 1; k <= 32; ++k) chart[static_cast<std::size_t>(k)] = placements[k - 1];
  return chart;
}

void BM_SearchChart(benchmark::State& state) {
  const quor::Placements chart = demo_chart();
  const double orb = static_cast<double>(state.range(0)) / 100;
  std::size_t pictures = 0;
  for (auto _ : state) {
    std::string out;
    quor::search_pictures(
        chart, orb, [](int, int) { return true; },
        [&](const quor::Picture& picture) {
          out += quor::picture_text(picture);
          out += quor::pictures_file_line(picture);
          return true;
        });
    pictures = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["output_bytes"] = static_cast<double>(pictures);
  state.counters["pairs_per_second"] = benchmark::Counter(
      496.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Orbs 0.01, 1 and 10 (the widest the form accepts).
BENCHMARK(BM_SearchChart)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
