// TWO's time per listed page on the headless backend, for a small table and
// for a 100,000-chart one: the time of a page should not depend on the size
// of the table. Each run lists 21 pages (20 keys at the page pauses, then
// the script ends at the 21st pause).
//
// And the memory of a whole printed listing, of 1,000 and of 100,000
// charts: the peak resident size of the process while it lists and prints
// (the job is spooled, so the peak should not grow with the table).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_support.h"
#include "platform/headless.h"
#include "two/two.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeyedPages = 20;
constexpr int kListedPages = kKeyedPages + 1;

// A working directory holding QUOR-50.CFG (default table LIST, sound off)
// and LIST.DAT of `charts` charts; current while it lives.
class ListDirectory {
 public:
  explicit ListDirectory(int charts) : previous_(fs::current_path()) {
    std::string config(52, ' ');
    config.replace(8, 4, "LIST");
    config[16] = 'N';
    std::ofstream(directory_.file("QUOR-50.CFG"), std::ios::binary) << config;
    quor::bench::write_demo_charts(directory_.file("LIST.DAT"), charts);
    fs::current_path(directory_.path());
  }
  ~ListDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }

 private:
  fs::path previous_;
  quor::bench::BenchDirectory directory_;
};

void BM_TwoPage(benchmark::State& state) {
  ListDirectory directory(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    quor::platform::HeadlessBackend machine;
    quor::platform::install_backend(&machine);
    machine.type(quor::platform::keys::F1);
    for (int page = 0; page < kKeyedPages; ++page) machine.type(quor::platform::keys::Space);
    try {
      quor::run_two();
    } catch (const quor::platform::ProgramStopped&) {
    }
    quor::platform::install_backend(nullptr);
  }
  // Seconds per page.
  state.counters["per_page"] = benchmark::Counter(
      kListedPages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoPage)->Arg(330)->Arg(100000)->Unit(benchmark::kMicrosecond);


void BM_TwoPrintedListing(benchmark::State& state) {
  const int charts = static_cast<int>(state.range(0));
  ListDirectory directory(charts);
  const int pages = (charts + 14) / 15;
  double start = 0, peak = 0, printed = 0;
  for (auto _ : state) {
    quor::platform::HeadlessBackend machine;
    machine.keep_printer_jobs(false);  // the bytes are counted, not kept
    quor::platform::install_backend(&machine);
    machine.type(quor::platform::keys::Down);
    machine.type_text("Y");
    machine.type(quor::platform::keys::Enter);
    machine.type(quor::platform::keys::F1);
    for (int page = 0; page < pages; ++page) machine.type(quor::platform::keys::Space);
    quor::bench::reset_peak_memory();
    start = quor::bench::process_status_bytes("VmRSS");
    try {
      quor::run_two();
    } catch (const quor::platform::ProgramStopped&) {
    }
    peak = quor::bench::process_status_bytes("VmHWM");
    printed = static_cast<double>(machine.printed_bytes());
    quor::platform::install_backend(nullptr);
  }
  constexpr double kMegabyte = 1024.0 * 1024.0;
  state.counters["peak_rss_MB"] = peak / kMegabyte;
  state.counters["peak_growth_MB"] = (peak - start) / kMegabyte;
  state.counters["printed_MB"] = printed / kMegabyte;
}
// One run each, the small table first: a peak is only a peak once.
BENCHMARK(BM_TwoPrintedListing)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
