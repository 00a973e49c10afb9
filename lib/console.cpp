#include "lib/console.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "lib/window.h"
#include "platform/platform.h"

namespace quor {

namespace {

using platform::backend;
using platform::Cell;
using platform::cell_at;
using platform::kColumns;
using platform::kRows;

// The whole screen moves up one row; the new bottom row is blank in the
// current colours.
void scroll_screen() {
  auto& display = backend().display();
  std::copy(display.begin() + kColumns, display.end(), display.begin());
  std::fill(display.end() - kColumns, display.end(), Cell{' ', backend().colour()});
}

// Moves the cursor to the start of the next row, scrolling at the bottom.
void next_row(int row) {
  if (row >= kRows) {
    scroll_screen();
    backend().display_changed();
    row = kRows - 1;
  }
  backend().place_cursor(row + 1, 1);
}

// Writes the text at the cursor; true when its last character filled the
// last column of a row, so that the cursor already stands on the next row.
bool print_text(std::string_view text) {
  bool wrapped = false;
  for (char c : text) {
    int row = std::clamp(backend().cursor_row(), 1, kRows);
    int column = std::clamp(backend().cursor_column(), 1, kColumns);
    cell_at(row, column) = Cell{static_cast<std::uint8_t>(c), backend().colour()};
    wrapped = column == kColumns;
    if (wrapped) {
      next_row(row);
    } else {
      backend().place_cursor(row, column + 1);
    }
  }
  if (!text.empty()) backend().display_changed();
  return wrapped;
}

// The generator behind RND: a 64-bit mixing sequence, so that one seed always
// gives the same numbers on every machine.
std::uint64_t random_state = 0;

std::uint64_t next_random() {
  std::uint64_t z = (random_state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

void COLOR(int foreground, int background) {
  backend().set_colour(static_cast<std::uint8_t>(attribute_of(foreground, background)));
}

void LOCATE(int row, int column, bool visible) {
  LOCATE(row, column);
  show_cursor(visible);
}

void LOCATE(int row, int column) {
  backend().place_cursor(std::clamp(row, 1, kRows), std::clamp(column, 1, kColumns));
}

void show_cursor(bool visible) { backend().show_cursor(visible); }

void PRINT(std::string_view text) { print_text(text); }

void PRINT_LINE(std::string_view text) {
  // A text that ended exactly at the right edge has already moved on to the
  // next row; the end of the line adds no empty row after it.
  bool wrapped = print_text(text);
  if (!wrapped) next_row(std::clamp(backend().cursor_row(), 1, kRows));
}

void CLS() {
  auto& display = backend().display();
  std::fill(display.begin(), display.end(), Cell{' ', backend().colour()});
  backend().place_cursor(1, 1);
  backend().display_changed();
}

int CSRLIN() { return backend().cursor_row(); }

int POS() { return backend().cursor_column(); }

Key wait_key() { return backend().read_key(-1); }

Key INKEY() { return backend().read_key(0); }

Key key_within(double seconds) { return backend().read_key(std::max(seconds, 0.0)); }

double TIMER() { return backend().seconds_since_midnight(); }

void RANDOMIZE(double seed) {
  // -0 and 0 are the same seed.
  random_state = std::bit_cast<std::uint64_t>(seed == 0 ? 0.0 : seed);
}

float RND() {
  // 24 random bits: exactly representable as a float below 1.
  return static_cast<float>(next_random() >> 40) / 16777216.0f;
}

}  // namespace quor
