// The terminal backend's painting: colour pairs and attributes for the 256
// attribute bytes, each row compared with what the terminal already shows
// and only the changed runs handed to curses, the cursor and its block
// shape, the notice for a too small terminal, and the frame-rate limit
// while the program keeps writing.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/terminal_backend.h"

namespace quor::platform::terminal_detail {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr std::string_view kTooSmallNotice = "Please make this terminal at least 80 x 25.";

}  // namespace

const char* capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

void append_capability(std::string& out, const char* value) {
  if (value == nullptr) return;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
}

void TerminalBackend::set_up_colours() {
  const char* no_color = std::getenv("NO_COLOR");
  bool declined = no_color != nullptr && *no_color != '\0';
  depth_ = ColourDepth::monochrome;
  if (has_colors() && !declined && start_color() == OK) depth_ = colour_depth(COLORS, false);

  // One pair per foreground/background combination, numbered so that light
  // grey on black comes last: a terminal with too few pairs (the Linux
  // console has 64 for its 64 combinations) shows it in pair 0, its own
  // default, which is that very combination.
  int foregrounds = depth_ == ColourDepth::colours_8 ? 8 : 16;
  int combinations = foregrounds * 8;
  for (int attribute = 0; attribute < 256; ++attribute) {
    auto byte = static_cast<std::uint8_t>(attribute);
    CellStyle style = cell_style(byte, depth_);
    attr_t flags = A_NORMAL;
    if (style.bold) flags |= A_BOLD;
    if (style.blink) flags |= A_BLINK;
    if (style.reverse) flags |= A_REVERSE;
    attributes_[byte] = flags;
    pairs_[byte] = 0;
    if (depth_ == ColourDepth::monochrome) continue;
    int foreground = (attribute & 15) % foregrounds;
    int background = (attribute >> 4) & 7;
    int index = combinations - 1 - (background * foregrounds + (foreground ^ 7));
    int pair = index + 1;
    if (pair >= COLOR_PAIRS) continue;
    init_pair(static_cast<short>(pair), static_cast<short>(style.foreground),
              static_cast<short>(style.background));
    pairs_[byte] = static_cast<short>(pair);
  }
}

void TerminalBackend::take_new_size() {
  window_resized = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  too_small_ = LINES < kRows || COLS < kColumns;
  shown_valid_ = false;
  notice_shown_ = false;
  clearok(curscr, TRUE);
}

void TerminalBackend::paint_rows() {
  if (!shown_valid_) {
    werase(stdscr);
    notice_shown_ = false;
  }
  std::array<cchar_t, kColumns> run{};
  for (int row = 0; row < kRows; ++row) {
    const Cell* cells = &display()[static_cast<std::size_t>(row * kColumns)];
    Cell* shown = &shown_[static_cast<std::size_t>(row * kColumns)];
    int column = 0;
    while (column < kColumns) {
      if (shown_valid_ && cells[column] == shown[column]) {
        ++column;
        continue;
      }
      int first = column;
      int length = 0;
      while (column < kColumns && (!shown_valid_ || cells[column] != shown[column])) {
        wchar_t text[2] = {glyphs_[cells[column].character], L'\0'};
        setcchar(&run[static_cast<std::size_t>(length)], text, attributes_[cells[column].attribute],
                 pairs_[cells[column].attribute], nullptr);
        shown[column] = cells[column];
        ++length;
        ++column;
      }
      mvwadd_wchnstr(stdscr, row, first, run.data(), length);
    }
  }
  shown_valid_ = true;
}

void TerminalBackend::paint_notice() {
  if (notice_shown_) return;
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, kTooSmallNotice.data(),
             std::min(static_cast<int>(kTooSmallNotice.size()), COLS));
  notice_shown_ = true;
  shown_valid_ = false;
}

void TerminalBackend::place_terminal_cursor() {
  bool visible = cursor_visible() && !too_small_;
  if (visible) {
    int row = std::clamp(cursor_row(), 1, kRows) - 1;
    int column = std::clamp(cursor_column(), 1, kColumns) - 1;
    wmove(stdscr, row, column);
  }
  if (visible != cursor_on_) {
    // Without Ss, "very visible" is the block on the terminals that have
    // one (the Linux console).
    if (!visible || block_cursor_ != nullptr || curs_set(2) == ERR) curs_set(visible ? 1 : 0);
    cursor_on_ = visible;
    if (visible) block_cursor_sent = 0;
  }
}

void TerminalBackend::flush() {
  check_stop();
  if (!active_) return;
  if (window_resized) take_new_size();
  if (too_small_) {
    paint_notice();
  } else {
    paint_rows();
  }
  place_terminal_cursor();
  wnoutrefresh(stdscr);
  doupdate();
  // A steady block where the terminal can be told so: curs_set(2) gives a
  // block on hardly any terminal today.
  if (cursor_on_ && !block_cursor_sent && block_cursor_ != nullptr) {
    std::string sequence;
    append_capability(sequence, tiparm(block_cursor_, 2));
    write_all(STDOUT_FILENO, sequence.data(), sequence.size());
    block_cursor_sent = 1;
  }
  last_flush_ = monotonic_seconds();
}

void TerminalBackend::display_changed() {
  check_stop();
  if (!active_) return;
  if (monotonic_seconds() - last_flush_ >= kFrameSeconds) flush();
}

}  // namespace quor::platform::terminal_detail
