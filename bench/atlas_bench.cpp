// The atlas's lookup by the start of a place name (target: under 5 ms for
// any prefix) beside a linear scan of the same places that folds every
// name and keeps those that start with the prefix; and the reading of the
// atlas file. Nothing typed is the largest answer: every place.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "atlas/atlas.h"
#include "bench/bench_support.h"

namespace {

using quor::atlas::Atlas;
using quor::atlas::Place;

const std::string& atlas_file() {
  static const std::string file =
      (std::filesystem::path(__FILE__).parent_path().parent_path() / "atlas" / "QUOR-50.ATL")
          .string();
  return file;
}

const Atlas& atlas() {
  static const Atlas loaded = [] {
    quor::atlas::AtlasReading reading = quor::atlas::load_atlas(atlas_file());
    if (!reading.atlas) {
      std::fprintf(stderr, "%s\n", reading.reason.c_str());
      std::abort();
    }
    return std::move(*reading.atlas);
  }();
  return loaded;
}

// The prefixes measured: nothing, one letter, a common start, a name, none.
const char* const kPrefixes[] = {"", "S", "SAN", "LONDON", "MUNCHEN", "XQZW"};

std::vector<const Place*> scan(const Atlas& places, std::string_view typed) {
  const std::string prefix = quor::atlas::fold_name(typed);
  std::vector<const Place*> found;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (quor::atlas::fold_name(places.place(i).name).starts_with(prefix)) {
      found.push_back(&places.place(i));
    }
  }
  return found;
}

void BM_AtlasFind(benchmark::State& state) {
  const char* prefix = kPrefixes[state.range(0)];
  state.SetLabel(*prefix ? prefix : "(nothing)");
  std::size_t found = 0;
  for (auto _ : state) {
    const auto places = atlas().find(prefix);
    found = places.size();
    benchmark::DoNotOptimize(places.data());
  }
  state.counters["places"] = static_cast<double>(found);
}
BENCHMARK(BM_AtlasFind)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_LinearScan(benchmark::State& state) {
  const char* prefix = kPrefixes[state.range(0)];
  state.SetLabel(*prefix ? prefix : "(nothing)");
  std::size_t found = 0;
  for (auto _ : state) {
    const auto places = scan(atlas(), prefix);
    found = places.size();
    benchmark::DoNotOptimize(places.data());
  }
  state.counters["places"] = static_cast<double>(found);
}
BENCHMARK(BM_LinearScan)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_AtlasLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(quor::atlas::load_atlas(atlas_file()).atlas);
  state.counters["places"] = static_cast<double>(atlas().size());
}
BENCHMARK(BM_AtlasLoad)->Unit(benchmark::kMillisecond);

// The slowest prefix of the lookup, beside the linear scan of the same
// prefix.
void rows() {
  double worst = 0, worst_scan = 0;
  for (const char* prefix : kPrefixes) {
    const quor::bench::Fastest times = quor::bench::fastest_pair(
        20, [&] { benchmark::DoNotOptimize(atlas().find(prefix).data()); },
        [&] { benchmark::DoNotOptimize(scan(atlas(), prefix).data()); });
    if (times.figure > worst) {
      worst = times.figure;
      worst_scan = times.reference;
    }
  }
  quor::bench::report("atlas-find", "atlas: the slowest prefix looked up", worst * 1e3, "ms",
                      "linear scan", worst_scan * 1e3, "<5");
}

}  // namespace

QUOR_BENCH_MAIN(rows)
