// Bytes the terminal backend sends for a repaint: the backend runs on a
// pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8) whose output a
// reader thread counts. Each flush is followed by a marker the backend never
// sends, so every iteration counts exactly the bytes of its own flush.
// Target: a module screen painted afresh at most 1.5 times the smallest
// sequence that draws it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "bench/bench_support.h"
#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "tests/support/pseudo_terminal.h"

namespace {

using quor::platform::Cell;
using quor::platform::DisplayMemory;
using quor::platform::kCells;
using quor::platform::kColumns;

using quor::testing::PseudoTerminal;

// Reading each flush's bytes back waits for the marker, which takes far
// longer than the flush: a fixed number of rounds keeps the run short.
constexpr int kIterations = 200;

// Every cell its own character and colours; `variant` changes them all.
DisplayMemory every_cell_coloured(int variant) {
  DisplayMemory screen{};
  for (int i = 0; i < kCells; ++i) {
    auto character = static_cast<std::uint8_t>(0x41 + (i * 7 + variant) % 26);
    auto attribute = static_cast<std::uint8_t>(((i * 37) ^ (variant * 0x11)) & 0x7F);
    screen[static_cast<std::size_t>(i)] = {character, attribute};
  }
  return screen;
}

// A module screen: double frame in yellow on blue, a window of bright green
// on black, text in both; variant 1 changes every character of variant 0.
DisplayMemory module_screen(int variant) {
  DisplayMemory screen{};
  for (int i = 0; i < kCells; ++i) {
    int row = i / kColumns;
    int column = i % kColumns;
    bool frame = row == 0 || row == 24 || column == 0 || column == 79;
    bool window = row >= 14 && row <= 19 && column >= 13 && column <= 65;
    // Letters swap in pairs (ab -> ba): a change of every character that no
    // terminal scrolling or character insertion can shortcut.
    std::uint8_t character = frame ? 0xCD : static_cast<std::uint8_t>(0x61 + ((i % 26) ^ variant));
    if (window && (row == 14 || row == 19)) character = 0xCD;
    screen[static_cast<std::size_t>(i)] = {character,
                                           static_cast<std::uint8_t>(window ? 0x0A : 0x1E)};
  }
  return screen;
}

void run_on_pty(const std::function<void(PseudoTerminal&)>& body) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("NO_COLOR");
  PseudoTerminal pty;
  quor::platform::run_on_terminal([&] { body(pty); });
}

void full_repaint(benchmark::State& state, DisplayMemory (*make)(int)) {
  DisplayMemory screens[2] = {make(0), make(1)};
  run_on_pty([&](PseudoTerminal& pty) {
    quor::platform::Backend& terminal = quor::platform::backend();
    terminal.display() = screens[1];
    terminal.flush();
    pty.bytes_since_last();
    std::size_t total = 0;
    int turn = 0;
    for (auto _ : state) {
      terminal.display() = screens[turn];
      turn ^= 1;
      terminal.flush();
      state.PauseTiming();
      total += pty.bytes_since_last();
      state.ResumeTiming();
    }
    state.counters["bytes_per_repaint"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
  });
}

void BM_FullRepaintEveryCellColoured(benchmark::State& state) {
  full_repaint(state, every_cell_coloured);
}
BENCHMARK(BM_FullRepaintEveryCellColoured)->Unit(benchmark::kMicrosecond)->Iterations(kIterations);

void BM_FullRepaintModuleScreen(benchmark::State& state) { full_repaint(state, module_screen); }
BENCHMARK(BM_FullRepaintModuleScreen)->Unit(benchmark::kMicrosecond)->Iterations(kIterations);

void BM_OneCellChange(benchmark::State& state) {
  run_on_pty([&](PseudoTerminal& pty) {
    quor::platform::Backend& terminal = quor::platform::backend();
    terminal.display() = module_screen(0);
    terminal.flush();
    pty.bytes_since_last();
    std::size_t total = 0;
    std::uint8_t character = 'x';
    for (auto _ : state) {
      character = character == 'x' ? 'y' : 'x';
      terminal.display()[12 * kColumns + 40] = Cell{character, 0x1E};
      terminal.flush();
      state.PauseTiming();
      total += pty.bytes_since_last();
      state.ResumeTiming();
    }
    state.counters["bytes_per_change"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
  });
}
BENCHMARK(BM_OneCellChange)->Unit(benchmark::kMicrosecond)->Iterations(kIterations);

// The bytes of the smallest plain sequence that draws a whole screen under
// xterm-256color from a cleared terminal: the cursor sent home once, the
// cells in order (the right margin wraps to the next row), and a colour
// code only where the foreground or the background changes, each on its
// own. No terminal draws it in less without scrolling tricks.
std::size_t smallest_screen_bytes(const DisplayMemory& screen) {
  using quor::platform::ColourDepth;
  using quor::platform::terminal_colour;
  std::size_t bytes = 3;  // ESC [ H
  int foreground = -1;
  int background = -1;
  for (const Cell& cell : screen) {
    int want_foreground = terminal_colour(cell.attribute & 15, ColourDepth::colours_256);
    int want_background = terminal_colour((cell.attribute >> 4) & 7, ColourDepth::colours_256);
    if (want_foreground != foreground) {
      bytes += std::string("\x1b[38;5;" + std::to_string(want_foreground) + "m").size();
      foreground = want_foreground;
    }
    if (want_background != background) {
      bytes += std::string("\x1b[48;5;" + std::to_string(want_background) + "m").size();
      background = want_background;
    }
    std::string glyph;
    quor::platform::append_utf8(glyph, quor::platform::cp437_to_unicode(cell.character));
    bytes += glyph.size();
  }
  return bytes;
}

// The bytes of the whole screen drawn afresh, as after a resize (the
// terminal's picture is then unknown).
std::size_t paint_afresh(quor::platform::Backend& terminal, PseudoTerminal& pty) {
  // The resize handler's flag: the next flush repaints everything.
  std::raise(SIGWINCH);
  terminal.flush();
  return pty.bytes_since_last();
}

// A whole module screen drawn afresh, against the smallest sequence that
// draws it.
void BM_FirstPaintModuleScreen(benchmark::State& state) {
  const DisplayMemory screen = module_screen(0);
  run_on_pty([&](PseudoTerminal& pty) {
    quor::platform::Backend& terminal = quor::platform::backend();
    terminal.display() = screen;
    terminal.flush();
    pty.bytes_since_last();
    std::size_t total = 0;
    for (auto _ : state) total += paint_afresh(terminal, pty);
    const double per_paint = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["bytes_per_paint"] = benchmark::Counter(per_paint);
    state.counters["smallest_bytes"] =
        benchmark::Counter(static_cast<double>(smallest_screen_bytes(screen)));
    state.counters["ratio_to_smallest"] =
        benchmark::Counter(per_paint / static_cast<double>(smallest_screen_bytes(screen)));
  });
}
BENCHMARK(BM_FirstPaintModuleScreen)->Unit(benchmark::kMicrosecond)->Iterations(kIterations);

// Typing into a field of a module screen: each character is echoed in the
// field's colours (15 on 5) and the block cursor moves on one column. The
// count is of the second and later characters of the field; starting the
// field over is not counted.
void BM_TypedCharacter(benchmark::State& state) {
  constexpr int kRow = 13, kColumn = 31, kWidth = 8;
  constexpr std::uint8_t kEcho = 0x5F;
  run_on_pty([&](PseudoTerminal& pty) {
    quor::platform::Backend& terminal = quor::platform::backend();
    terminal.display() = module_screen(0);
    terminal.show_cursor(true);
    auto type = [&](int at, char character) {
      terminal.display()[static_cast<std::size_t>((kRow - 1) * kColumns + kColumn - 1 + at)] =
          Cell{static_cast<std::uint8_t>(character), kEcho};
      terminal.place_cursor(kRow, kColumn + at + 1);
      terminal.flush();
    };
    int typed = kWidth;
    std::size_t total = 0;
    for (auto _ : state) {
      if (typed == kWidth) {
        state.PauseTiming();
        for (int at = 0; at < kWidth; ++at) {
          terminal.display()[static_cast<std::size_t>((kRow - 1) * kColumns + kColumn - 1 + at)] =
              Cell{' ', kEcho};
        }
        type(0, 'A');
        pty.bytes_since_last();
        typed = 1;
        state.ResumeTiming();
      }
      type(typed, static_cast<char>('B' + typed));
      ++typed;
      state.PauseTiming();
      total += pty.bytes_since_last();
      state.ResumeTiming();
    }
    state.counters["bytes_per_character"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
  });
}
BENCHMARK(BM_TypedCharacter)->Unit(benchmark::kMicrosecond)->Iterations(kIterations);

// The library reports every change; between waits the backend sends at most
// one frame per 1/60 s, so a long run of small changes costs few flushes.
void BM_ManyChangesBetweenWaits(benchmark::State& state) {
  run_on_pty([&](PseudoTerminal& pty) {
    quor::platform::Backend& terminal = quor::platform::backend();
    terminal.display() = module_screen(0);
    terminal.flush();
    pty.bytes_since_last();
    std::size_t total = 0;
    int run = 0;
    for (auto _ : state) {
      ++run;
      for (int count = 0; count < 10000; ++count) {
        terminal.display()[12 * kColumns + 40 + count % 8] =
            Cell{static_cast<std::uint8_t>('0' + (count + run) % 10), 0x1E};
        terminal.display_changed();
      }
      terminal.flush();
      state.PauseTiming();
      total += pty.bytes_since_last();
      state.ResumeTiming();
    }
    state.counters["bytes_per_10000_changes"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
  });
}
BENCHMARK(BM_ManyChangesBetweenWaits)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void rows() {
  const DisplayMemory screen = module_screen(0);
  std::size_t fewest = SIZE_MAX;
  run_on_pty([&](PseudoTerminal& pty) {
    quor::platform::Backend& terminal = quor::platform::backend();
    terminal.display() = screen;
    terminal.flush();
    pty.bytes_since_last();
    for (int run = 0; run < 5; ++run) fewest = std::min(fewest, paint_afresh(terminal, pty));
  });
  quor::bench::report("terminal-first-paint", "terminal: a module screen painted afresh",
                      static_cast<double>(fewest), "bytes", "smallest",
                      static_cast<double>(smallest_screen_bytes(screen)), "x<=1.5");
}

}  // namespace

QUOR_BENCH_MAIN(rows)
