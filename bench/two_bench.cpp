// TWO's time per listed page on the headless backend, for a small table and
// for a 100,000-chart one: the time of a page should not depend on the size
// of the table (goal: at most 1.5 times the small table's). Each run lists
// 21 pages (20 keys at the page pauses, then the script ends at the 21st
// pause).
//
// And the memory of a whole printed listing, of 1,000 and of 100,000
// charts: the peak resident size of the process while it lists and prints
// (the job is spooled, so the peak should not grow with the table; goal:
// within 2 MB of the 1,000-chart listing's).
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
    quor::bench::write_config(directory_.file("QUOR-50.CFG"), "LIST");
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

// 21 pages of the listing.
void list_pages() {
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

void BM_TwoPage(benchmark::State& state) {
  ListDirectory directory(static_cast<int>(state.range(0)));
  for (auto _ : state) list_pages();
  // Seconds per page.
  state.counters["per_page"] = benchmark::Counter(
      kListedPages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoPage)->Arg(330)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct PrintedListing {
  double start_bytes, peak_bytes, printed_bytes;
};

// The whole table listed and printed, in the current directory's table of
// `charts` charts.
PrintedListing print_listing(int charts) {
  const int pages = (charts + 14) / 15;
  quor::platform::HeadlessBackend machine;
  machine.keep_printer_jobs(false);  // the bytes are counted, not kept
  quor::platform::install_backend(&machine);
  machine.type(quor::platform::keys::Down);
  machine.type_text("Y");
  machine.type(quor::platform::keys::Enter);
  machine.type(quor::platform::keys::F1);
  for (int page = 0; page < pages; ++page) machine.type(quor::platform::keys::Space);
  quor::bench::reset_peak_memory();
  PrintedListing listing{};
  listing.start_bytes = quor::bench::process_status_bytes("VmRSS");
  try {
    quor::run_two();
  } catch (const quor::platform::ProgramStopped&) {
  }
  listing.peak_bytes = quor::bench::process_status_bytes("VmHWM");
  listing.printed_bytes = static_cast<double>(machine.printed_bytes());
  quor::platform::install_backend(nullptr);
  return listing;
}

constexpr double kMegabyte = 1024.0 * 1024.0;

void BM_TwoPrintedListing(benchmark::State& state) {
  const int charts = static_cast<int>(state.range(0));
  ListDirectory directory(charts);
  PrintedListing listing{};
  for (auto _ : state) listing = print_listing(charts);
  state.counters["peak_rss_MB"] = listing.peak_bytes / kMegabyte;
  state.counters["peak_growth_MB"] = (listing.peak_bytes - listing.start_bytes) / kMegabyte;
  state.counters["printed_MB"] = listing.printed_bytes / kMegabyte;
}
// One run each, the small table first: a peak is only a peak once.
BENCHMARK(BM_TwoPrintedListing)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void rows() {
  double page_seconds[2];
  const int page_tables[2] = {330, 100000};
  for (int table = 0; table < 2; ++table) {
    ListDirectory directory(page_tables[table]);
    page_seconds[table] = quor::bench::fastest_seconds(7, list_pages) / kListedPages;
  }
  quor::bench::report("two-page", "TWO: a page of 100,000 charts", page_seconds[1] * 1e6, "us",
                      "of 330", page_seconds[0] * 1e6, "x<=1.5");

  // The small table first, and each peak the least of its runs.
  double peak[2] = {1e300, 1e300};
  const int print_tables[2] = {1000, 100000};
  for (int table = 0; table < 2; ++table) {
    ListDirectory directory(print_tables[table]);
    for (int run = 0; run < 2; ++run) {
      peak[table] = std::min(peak[table], print_listing(print_tables[table]).peak_bytes);
    }
  }
  quor::bench::report("two-print-memory", "TWO: peak memory, 100,000 charts printed",
                      peak[1] / kMegabyte, "MB", "1,000 charts", peak[0] / kMegabyte, "+<=2");
}

}  // namespace

QUOR_BENCH_MAIN(rows)
