// The terminal backend's painting: the look of the 256 attribute bytes,
// each row compared with what the terminal already shows and only the
// changed cells sent, with the cursor moved by the shortest way the
// terminal offers and only where it does not stand already, the colours set
// only where they differ from what is in force (in one sequence where the
// terminal's codes allow), and a run of one character written once and
// repeated where the terminal can repeat it; the cursor and its block
// shape, the notice for a too small terminal, and the frame-rate limit
// while the program keeps writing. Curses keeps the keyboard and the line
// settings; the picture is drawn here from terminfo strings, so that
// nothing is sent twice (curses resets the attributes after every update).
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/terminal_backend.h"

namespace quor::platform::terminal_detail {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

bool same_style(const CellStyle& a, const CellStyle& b) {
  return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
         a.blink == b.blink && a.reverse == b.reverse;
}

// The notice's words broken into lines of at most `width` characters.
std::vector<std::string> wrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  for (std::string& each : lines) {
    if (static_cast<int>(each.size()) > width) each.resize(static_cast<std::size_t>(width));
  }
  return lines;
}

// A terminfo string with its parameters, without padding delays.
template <typename... Parameters>
std::string expanded(const char* value, Parameters... parameters) {
  std::string out;
  if (value != nullptr) append_capability(out, tiparm(value, parameters...));
  return out;
}

// The introducer of a control sequence (CSI) in its 7-bit form.
constexpr std::string_view kIntroducer = "\033[";

// Appends attribute and colour codes in order. Where neighbouring codes
// are each a "select graphic rendition" sequence (CSI, parameters of digits
// and separators, "m"), they go out as one sequence with their parameters
// in the same order, which means the same to the terminal; anything else
// is appended as it stands.
class RenditionCodes {
 public:
  explicit RenditionCodes(std::string& out) : out_(out) {}
  ~RenditionCodes() { finish(); }
  RenditionCodes(const RenditionCodes&) = delete;
  RenditionCodes& operator=(const RenditionCodes&) = delete;

  void add(const std::string& code) {
    const std::size_t start = code.rfind(kIntroducer);
    const bool rendition =
        start != std::string::npos && code.size() > start + kIntroducer.size() &&
        code.back() == 'm' &&
        std::all_of(code.begin() + static_cast<std::ptrdiff_t>(start + kIntroducer.size()),
                    code.end() - 1,
                    [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
    if (!rendition) {
      finish();
      out_ += code;
      return;
    }
    std::string parameters =
        code.substr(start + kIntroducer.size(), code.size() - 1 - start - kIntroducer.size());
    if (start > 0 || !pending_) {
      finish();
      out_.append(code, 0, start);
      parameters_ = parameters;
      pending_ = true;
      return;
    }
    // An empty parameter list means 0 (normal); joined, it must say so.
    if (parameters_.empty()) parameters_ = "0";
    parameters_ += ';';
    parameters_ += parameters.empty() ? "0" : parameters;
  }

  void finish() {
    if (!pending_) return;
    out_ += kIntroducer;
    out_ += parameters_;
    out_ += 'm';
    pending_ = false;
  }

 private:
  std::string& out_;
  std::string parameters_;
  bool pending_ = false;
};

std::string too_small_notice(int columns, int rows) {
  return "Please make this terminal at least " + std::to_string(kColumns) + " x " +
         std::to_string(kRows) + ". It is " + std::to_string(columns) + " x " +
         std::to_string(rows) + ".";
}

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

void TerminalBackend::set_up_output() {
  const char* no_color = std::getenv("NO_COLOR");
  bool declined = no_color != nullptr && *no_color != '\0';
  cup_ = capability("cup");
  cuf_ = capability("cuf");
  cuf1_ = capability("cuf1");
  cub_ = capability("cub");
  cub1_ = capability("cub1");
  hpa_ = capability("hpa");
  vpa_ = capability("vpa");
  cr_ = capability("cr");
  rep_ = capability("rep");
  setaf_ = capability("setaf");
  setab_ = capability("setab");
  sgr0_ = capability("sgr0");
  bold_ = capability("bold");
  blink_ = capability("blink");
  reverse_ = capability("rev");
  clear_ = capability("clear");
  back_colour_erase_ = tigetflag("bce") > 0;
  last_cell_scrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  int colours = tigetnum("colors");
  depth_ = ColourDepth::monochrome;
  if (!declined && colours > 0 && setaf_ != nullptr && setab_ != nullptr) {
    depth_ = colour_depth(colours, false);
  }
  for (int attribute = 0; attribute < 256; ++attribute) {
    auto byte = static_cast<std::uint8_t>(attribute);
    styles_[byte] = cell_style(byte, depth_);
    std::string bytes;
    wchar_t glyph = 0;
    if (utf8_) {
      glyph = static_cast<wchar_t>(cp437_to_unicode(byte));
      append_utf8(bytes, static_cast<char32_t>(glyph));
    } else {
      char ascii = cp437_to_ascii(byte);
      glyph = static_cast<wchar_t>(static_cast<unsigned char>(ascii));
      bytes = std::string(1, ascii);
    }
    glyph_bytes_[byte] = bytes;
    // A character the locale takes as wide (or of no width) leaves the
    // terminal's column unknown after it.
    narrow_[byte] = !utf8_ || wcwidth(glyph) == 1;
  }
}

void TerminalBackend::read_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = LINES;
    columns_ = COLS;
  }
  too_small_ = rows_ < kRows || columns_ < kColumns;
}

void TerminalBackend::take_new_size() {
  window_resized = 0;
  read_size();
  shown_valid_ = false;
  notice_shown_ = false;
  forget_terminal_state();
}

// The xterm request to resize the window, sent once at start-up to a
// terminal of the ANSI family; others never see it, and terminals that do
// not resize on request ignore it.
void TerminalBackend::ask_for_full_size() {
  if (!too_small_ || cup_ == nullptr || std::strncmp(cup_, "\033[", 2) != 0) return;
  std::string request = "\033[8;" + std::to_string(std::max(rows_, kRows)) + ";" +
                        std::to_string(std::max(columns_, kColumns)) + "t";
  write_all(STDOUT_FILENO, request);
}

void TerminalBackend::forget_terminal_state() {
  at_row_ = -1;
  at_column_ = -1;
  pen_known_ = false;
}

void TerminalBackend::send_output() {
  if (out_.empty()) return;
  write_all(STDOUT_FILENO, out_);
  out_.clear();
}

// The shortest of the ways the terminal offers from where its cursor
// stands: an absolute move, or, when the position is known, a move within
// the row (to its start, to a column, a number of columns either way, or
// steps of one) or within the column.
std::string TerminalBackend::movement(int row, int column) const {
  if (row == at_row_ && column == at_column_) return {};
  std::string best = expanded(cup_, row, column);
  auto consider = [&best](std::string way) {
    if (!way.empty() && way.size() < best.size()) best = std::move(way);
  };
  if (at_row_ >= 0 && at_column_ >= 0 && row == at_row_) {
    const int steps = column - at_column_;
    if (column == 0) consider(expanded(cr_));
    consider(expanded(hpa_, column));
    if (steps > 0) {
      consider(expanded(cuf_, steps));
      if (steps == 1) consider(expanded(cuf1_));
    } else {
      consider(expanded(cub_, -steps));
      const std::string back = expanded(cub1_);
      if (!back.empty() && back.size() * static_cast<std::size_t>(-steps) < best.size()) {
        std::string repeated;
        for (int step = 0; step < -steps; ++step) repeated += back;
        consider(repeated);
      }
    }
  } else if (at_row_ >= 0 && at_column_ >= 0 && column == at_column_) {
    consider(expanded(vpa_, row));
  }
  return best;
}

std::size_t TerminalBackend::movement_cost(int row, int column) const {
  return movement(row, column).size();
}

void TerminalBackend::move_to(int row, int column) {
  out_ += movement(row, column);
  at_row_ = row;
  at_column_ = column;
}

void TerminalBackend::set_pen(const CellStyle& style) {
  if (pen_known_ && same_style(pen_, style)) return;
  // An attribute or a colour can only be taken away by starting afresh.
  bool reset = !pen_known_ || (pen_.bold && !style.bold) || (pen_.blink && !style.blink) ||
               (pen_.reverse && !style.reverse) || (style.foreground < 0 && pen_.foreground >= 0) ||
               (style.background < 0 && pen_.background >= 0);
  RenditionCodes codes(out_);
  if (reset) {
    codes.add(expanded(sgr0_));
    pen_ = CellStyle{};
    pen_known_ = true;
  }
  if (style.bold && !pen_.bold) codes.add(expanded(bold_));
  if (style.blink && !pen_.blink) codes.add(expanded(blink_));
  if (style.reverse && !pen_.reverse) codes.add(expanded(reverse_));
  if (style.foreground >= 0 && style.foreground != pen_.foreground) {
    codes.add(expanded(setaf_, style.foreground));
  }
  if (style.background >= 0 && style.background != pen_.background) {
    codes.add(expanded(setab_, style.background));
  }
  pen_ = style;
}

void TerminalBackend::put_glyph(std::uint8_t code, const CellStyle& style, int row, int column) {
  // The bottom right cell would scroll such a terminal: it stays as it is.
  if (last_cell_scrolls_ && row == rows_ - 1 && column == columns_ - 1) return;
  move_to(row, column);
  set_pen(style);
  out_ += glyph_bytes_[code];
  if (!narrow_[code] || at_column_ + 1 >= columns_) {
    // At the right margin the next character may go either way.
    at_row_ = -1;
    at_column_ = -1;
  } else {
    ++at_column_;
  }
}

// The whole terminal blank in the style's background, the cursor home.
void TerminalBackend::clear_in(const CellStyle& style) {
  CellStyle blank{};
  blank.background = style.background;
  if (clear_ != nullptr && (blank.background < 0 || back_colour_erase_)) {
    set_pen(blank);
    append_capability(out_, clear_);
    at_row_ = 0;
    at_column_ = 0;
  } else {
    // No clearing in colour here: blanks written over every row.
    if (clear_ != nullptr) {
      set_pen(CellStyle{});
      append_capability(out_, clear_);
      at_row_ = 0;
      at_column_ = 0;
    }
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) put_glyph(' ', blank, row, column);
    }
  }
  move_to(0, 0);
}

void TerminalBackend::paint_rows() {
  if (!shown_valid_) {
    clear_in(CellStyle{});
    notice_shown_ = false;
  }
  for (int row = 0; row < kRows; ++row) {
    const Cell* cells = &display()[static_cast<std::size_t>(row * kColumns)];
    Cell* shown = &shown_[static_cast<std::size_t>(row * kColumns)];
    for (int column = 0; column < kColumns; ++column) {
      if (shown_valid_ && cells[column] == shown[column]) continue;
      // Short runs of unchanged cells in the pen in force are written
      // again where that is cheaper than moving past them.
      if (at_row_ == row && at_column_ >= 0 && at_column_ < column && pen_known_) {
        std::size_t rewrite = 0;
        bool same_pen = true;
        for (int gap = at_column_; gap < column && same_pen; ++gap) {
          same_pen =
              same_style(styles_[shown[gap].attribute], pen_) && narrow_[shown[gap].character];
          rewrite += glyph_bytes_[shown[gap].character].size();
        }
        if (same_pen && rewrite < movement_cost(row, column)) {
          const CellStyle pen = pen_;
          for (int gap = at_column_; gap < column; ++gap) {
            put_glyph(shown[gap].character, pen, row, gap);
          }
        }
      }
      const int last = last_of_run(row, column);
      if (last > column) {
        put_repeated(cells[column].character, styles_[cells[column].attribute], row, column, last);
        for (int each = column; each <= last; ++each) shown[each] = cells[each];
        column = last;
        continue;
      }
      put_glyph(cells[column].character, styles_[cells[column].attribute], row, column);
      shown[column] = cells[column];
    }
  }
  shown_valid_ = true;
}

// The last column of the run that starts with the changed cell at `column`:
// the same glyph in the same look, up to the last changed cell of it,
// where writing the character once and repeating it is shorter than
// writing them all. `column` itself where it is not.
int TerminalBackend::last_of_run(int row, int column) const {
  if (rep_ == nullptr) return column;
  const Cell* cells = &display()[static_cast<std::size_t>(row * kColumns)];
  const Cell* shown = &shown_[static_cast<std::size_t>(row * kColumns)];
  const Cell first = cells[column];
  const std::string& glyph = glyph_bytes_[first.character];
  // The repeat sends the character as one byte: a printable ASCII one.
  if (glyph.size() != 1 || glyph[0] < ' ' || glyph[0] > '~') return column;
  // The bottom right cell of such a terminal is never written.
  const int end =
      last_cell_scrolls_ && row == rows_ - 1 ? std::min(kColumns, columns_ - 1) : kColumns;
  int last = column;
  for (int each = column + 1; each < end; ++each) {
    if (glyph_bytes_[cells[each].character] != glyph ||
        !same_style(styles_[cells[each].attribute], styles_[first.attribute])) {
      break;
    }
    if (!shown_valid_ || !(cells[each] == shown[each])) last = each;
  }
  const int count = last - column + 1;
  if (count < 2 || expanded(rep_, glyph[0], count).size() >= static_cast<std::size_t>(count)) {
    return column;
  }
  return last;
}

// The character in cells `column` to `last` of the row: written once and
// repeated.
void TerminalBackend::put_repeated(std::uint8_t code, const CellStyle& style, int row, int column,
                                   int last) {
  move_to(row, column);
  set_pen(style);
  out_ += expanded(rep_, glyph_bytes_[code][0], last - column + 1);
  if (last + 1 >= columns_) {
    // At the right margin the next character may go either way.
    at_row_ = -1;
    at_column_ = -1;
  } else {
    at_column_ = last + 1;
  }
}

void TerminalBackend::paint_notice() {
  if (notice_shown_) return;
  clear_in(CellStyle{});
  std::vector<std::string> lines = wrapped(too_small_notice(columns_, rows_), columns_);
  for (std::size_t line = 0; line < lines.size() && static_cast<int>(line) < rows_; ++line) {
    for (std::size_t column = 0; column < lines[line].size(); ++column) {
      put_glyph(static_cast<std::uint8_t>(lines[line][column]), CellStyle{}, static_cast<int>(line),
                static_cast<int>(column));
    }
  }
  notice_shown_ = true;
  shown_valid_ = false;
}

// The cursor where the program has it. Its visibility and shape change
// only when the program waits: a program that hides the cursor while it
// draws and shows it again before it waits (the line editor does, for
// every field) changes nothing the terminal needs to see, whatever frames
// go out in between. A frame leaves a shown cursor where the drawing ended
// unless the program's cursor is shown too.
void TerminalBackend::place_terminal_cursor(bool program_waits) {
  const bool visible = cursor_visible() && !too_small_;
  if (visible && (program_waits || cursor_on_)) {
    const int row = std::clamp(cursor_row(), 1, kRows) - 1;
    const int column = std::clamp(cursor_column(), 1, kColumns) - 1;
    move_to(row, column);
  }
  send_output();
  if (!program_waits) return;
  // Only a change of what the terminal shows is sent. Hiding and showing
  // leave the shape alone: the block, once asked for, stays until the
  // user's shape is given back (a shell, a hand-over, the end).
  if (visible != cursor_on_) {
    // Without Ss, "very visible" is the block on the terminals that have
    // one (the Linux console).
    if (!visible || block_cursor_ != nullptr || curs_set(2) == ERR) curs_set(visible ? 1 : 0);
    cursor_on_ = visible;
  }
  // A steady block where the terminal can be told so: curs_set(2) gives a
  // block on hardly any terminal today.
  if (cursor_on_ && !block_cursor_sent && block_cursor_ != nullptr) {
    std::string sequence;
    append_capability(sequence, tiparm(block_cursor_, 2));
    write_all(STDOUT_FILENO, sequence);
    block_cursor_sent = 1;
  }
}

void TerminalBackend::hand_back_to_curses() {
  if (!pen_known_ || !same_style(pen_, CellStyle{})) {
    append_capability(out_, sgr0_);
    pen_ = CellStyle{};
    pen_known_ = true;
  }
  move_to(0, 0);
  send_output();
}

void TerminalBackend::paint_frame(bool program_waits) {
  check_stop();
  if (!active_) return;
  if (window_resized) take_new_size();
  if (too_small_) {
    paint_notice();
  } else {
    paint_rows();
  }
  place_terminal_cursor(program_waits);
  frame_started_ = monotonic_seconds();
}

void TerminalBackend::flush() { paint_frame(true); }

void TerminalBackend::display_changed() {
  check_stop();
  if (!active_) return;
  if (monotonic_seconds() - frame_started_ >= kFrameSeconds) paint_frame(false);
}

}  // namespace quor::platform::terminal_detail
