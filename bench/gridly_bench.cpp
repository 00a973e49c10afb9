// GRIDLY's load and save of a 100,000-chart table (the demo charts over and
// over), each beside the plain operation it should stay close to:
//
//   load  vs  `cat` of the file to /dev/null, a process
//             started and timed the same way            (target: within 2 x)
//   load  vs  reading the file into memory            (target: within 3 x)
//   save  vs  a copy of the file written to a temporary
//             file, flushed and renamed over it         (target: within 3 x)
//
// and the memory a load adds at its peak, as a multiple of the table's size
// (target: under 2). Then the bytes the terminal backend sends when the
// grid's cursor moves one cell and when one character is typed (target:
// under 64 each): the grid screens come from a headless session, the bytes
// from the terminal backend on a pseudo-terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "gridly/gridly.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "tests/support/pseudo_terminal.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCharts = 100000;

// A directory holding QUOR-50.CFG (default table BIG) and BIG.DAT.
class BigTable {
 public:
  BigTable() {
    std::string config(52, ' ');
    config.replace(8, 3, "BIG");
    config[16] = 'N';
    std::ofstream(directory_.file("QUOR-50.CFG"), std::ios::binary) << config;
    quor::bench::write_demo_charts(file(), kCharts);
  }
  std::string file() const { return directory_.file("BIG.DAT"); }
  const fs::path& path() const { return directory_.path(); }

 private:
  quor::bench::BenchDirectory directory_;
};

quor::gridly::GridTable load_or_abort(const std::string& file) {
  quor::gridly::LoadResult loaded = quor::gridly::load_table(file);
  if (loaded.outcome != quor::gridly::LoadResult::Outcome::loaded ||
      loaded.table.records != kCharts) {
    std::fprintf(stderr, "load failed: %s\n", loaded.reason.c_str());
    std::abort();
  }
  return std::move(loaded.table);
}

void BM_GridlyLoad100000(benchmark::State& state) {
  BigTable table;
  for (auto _ : state) {
    quor::gridly::GridTable loaded = load_or_abort(table.file());
    benchmark::DoNotOptimize(loaded.charts.data());
  }
}
BENCHMARK(BM_GridlyLoad100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// `cat FILE > /dev/null`, started as a process, wall-clock time.
void BM_CatToDevNull100000(benchmark::State& state) {
  BigTable table;
  const std::string file = table.file();
  for (auto _ : state) {
    const pid_t child = ::fork();
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::execlp("cat", "cat", file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  }
}
BENCHMARK(BM_CatToDevNull100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRead100000(benchmark::State& state) {
  BigTable table;
  for (auto _ : state) {
    std::ifstream in(table.file(), std::ios::binary);
    std::vector<char> bytes(static_cast<std::size_t>(fs::file_size(table.file())));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_PlainRead100000)->Unit(benchmark::kMillisecond);

void BM_GridlySave100000(benchmark::State& state) {
  BigTable table;
  quor::gridly::GridTable loaded = load_or_abort(table.file());
  for (auto _ : state) {
    const std::string reason = quor::gridly::save_table(loaded);
    if (!reason.empty()) {
      std::fprintf(stderr, "save failed: %s\n", reason.c_str());
      std::abort();
    }
  }
}
BENCHMARK(BM_GridlySave100000)->Unit(benchmark::kMillisecond);

// The file read, written whole to a temporary file beside it, flushed to
// the disk and renamed over it: what any safe rewrite of the table costs.
void BM_PlainCopyFlushed100000(benchmark::State& state) {
  BigTable table;
  const std::string temporary = table.file() + ".copy";
  for (auto _ : state) {
    std::ifstream in(table.file(), std::ios::binary);
    std::vector<char> bytes(static_cast<std::size_t>(fs::file_size(table.file())));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (put <= 0) std::abort();
      done += static_cast<std::size_t>(put);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.c_str(), table.file().c_str());
    const int directory = ::open(table.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(directory);
    ::close(directory);
  }
}
BENCHMARK(BM_PlainCopyFlushed100000)->Unit(benchmark::kMillisecond);


// The peak resident memory a load adds, over the size of the table; the
// kernel's high-water mark is reset before each load.
void BM_GridlyLoadPeakMemory(benchmark::State& state) {
  BigTable table;
  const double table_kilobytes = static_cast<double>(fs::file_size(table.file())) / 1024;
  double worst = 0;
  for (auto _ : state) {
    quor::bench::reset_peak_memory();
    const double before = quor::bench::process_status_bytes("VmRSS");
    {
      quor::gridly::GridTable loaded = load_or_abort(table.file());
      benchmark::DoNotOptimize(loaded.bytes.data());
    }
    const double peak = quor::bench::process_status_bytes("VmHWM");
    worst = std::max(worst, (peak - before) / 1024 / table_kilobytes);
  }
  state.counters["peak_over_table_size"] = worst;
}
BENCHMARK(BM_GridlyLoadPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Bytes sent to the terminal -------------------------------------------------

using quor::testing::PseudoTerminal;

// The screen and cursor a headless GRIDLY session leaves when its keys run out.
struct GridScreen {
  quor::platform::DisplayMemory display;
  int row, column;
  bool visible;
};

GridScreen grid_screen(const fs::path& directory, const std::vector<quor::platform::Key>& keys) {
  const fs::path previous = fs::current_path();
  fs::current_path(directory);
  quor::platform::HeadlessBackend machine;
  quor::platform::install_backend(&machine);
  for (const quor::platform::Key& key : keys) machine.type(key);
  try {
    quor::run_gridly();
  } catch (const quor::platform::ProgramStopped&) {
  }
  GridScreen screen{machine.display(), machine.cursor_row(), machine.cursor_column(),
                    machine.cursor_visible()};
  quor::platform::install_backend(nullptr);
  fs::current_path(previous);
  return screen;
}

void show(quor::platform::Backend& terminal, const GridScreen& screen) {
  terminal.display() = screen.display;
  terminal.place_cursor(screen.row, screen.column);
  terminal.show_cursor(screen.visible);
  terminal.flush();
}

// Bytes for going from one grid screen to the other, on the terminal.
void bytes_between(benchmark::State& state, const std::vector<quor::platform::Key>& first,
                   const std::vector<quor::platform::Key>& second, const char* counter) {
  quor::bench::BenchDirectory directory;
  std::string config(52, ' ');
  config.replace(8, 4, "DEMO");
  config[16] = 'N';
  std::ofstream(directory.file("QUOR-50.CFG"), std::ios::binary) << config;
  std::ofstream(directory.file("DEMO.DAT"), std::ios::binary) << quor::bench::demo_table_bytes();
  const GridScreen from = grid_screen(directory.path(), first);
  const GridScreen to = grid_screen(directory.path(), second);

  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("NO_COLOR");
  PseudoTerminal pty;
  quor::platform::run_on_terminal([&] {
    quor::platform::Backend& terminal = quor::platform::backend();
    show(terminal, from);
    pty.bytes_since_last();
    std::size_t total = 0;
    for (auto _ : state) {
      show(terminal, to);
      state.PauseTiming();
      total += pty.bytes_since_last();
      show(terminal, from);
      pty.bytes_since_last();
      state.ResumeTiming();
    }
    state.counters[counter] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
  });
}

namespace keys = quor::platform::keys;

// From the Sun to Mercury of chart 1 on page 2: two placement cells redrawn
// and the cursor moved.
void BM_GridlyCellMoveBytes(benchmark::State& state) {
  bytes_between(state, {keys::F1, keys::PageDown}, {keys::F1, keys::PageDown, keys::Right},
                "bytes_per_cell_move");
}
BENCHMARK(BM_GridlyCellMoveBytes)->Unit(benchmark::kMicrosecond);

// The first character typed into a placement cell: the cell blanked in
// yellow on red and the character written.
void BM_GridlyFirstTypedCharacterBytes(benchmark::State& state) {
  bytes_between(state, {keys::F1, keys::PageDown},
                {keys::F1, keys::PageDown, quor::platform::Key('1')}, "bytes_per_typed_character");
}
BENCHMARK(BM_GridlyFirstTypedCharacterBytes)->Unit(benchmark::kMicrosecond);

// The second character typed into a placement cell.
void BM_GridlyTypedCharacterBytes(benchmark::State& state) {
  bytes_between(state, {keys::F1, keys::PageDown, quor::platform::Key('1')},
                {keys::F1, keys::PageDown, quor::platform::Key('1'), quor::platform::Key('2')},
                "bytes_per_typed_character");
}
BENCHMARK(BM_GridlyTypedCharacterBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
