// Private to the terminal backend: the TerminalBackend class, whose parts
// live in the terminal*.cpp files, and the state its signal handlers share
// with the rest.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/descriptors.h"
#include "platform/palette.h"
#include "platform/platform.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace quor::platform::terminal_detail {

// State shared with the signal handlers: flags, the self-pipe that wakes a
// wait, and what a crash handler needs to put the terminal back without
// calling anything that is not async-signal-safe.
extern volatile std::sig_atomic_t stop_signal;
extern volatile std::sig_atomic_t window_resized;
extern volatile std::sig_atomic_t curses_active;
extern volatile std::sig_atomic_t block_cursor_sent;
extern int wake_read;
extern termios original_settings;
extern bool have_original_settings;

// Signals and restore (terminal_signals.cpp).
void install_handlers();
void remove_handlers();
// Signal actions a started program (shell, next program) should begin with.
void reset_handlers_for_child();
void drain_wake_pipe();
// After the program has unwound from a stop signal and the terminal is
// restored: ends the process by that signal, as its sender expects.
[[noreturn]] void end_by_signal(int signal_number);
// Gives the user's cursor shape back if the block cursor was asked for.
void restore_cursor_shape();

// Terminfo (terminal_paint.cpp).
// A terminfo string capability, or nullptr when the terminal lacks it.
const char* capability(const char* name);
// Appends a capability without its padding delays, for writing raw.
void append_capability(std::string& out, const char* value);

// Clocks (terminal_input.cpp).
double monotonic_seconds();

// Thrown from a wait when a stop signal came in; run_on_terminal catches it,
// restores the terminal and lets the signal take its course.
struct StopRequested {
  int signal_number;
};

class TerminalBackend final : public Backend {
 public:
  // Empty on success, else why the terminal cannot be used.
  std::string start();
  // Restores the terminal; after a hang-up nothing is drawn any more.
  void stop(bool terminal_gone);
  bool active() const { return active_; }

  int video_mode() const override { return depth_ == ColourDepth::monochrome ? 7 : 3; }
  Key read_key(double timeout) override;
  double seconds_since_midnight() override;
  double steady_seconds() override { return monotonic_seconds(); }
  void sleep(double seconds) override;
  void play(const std::vector<ToneStep>& steps, SoundKind kind) override;
  std::uint8_t printer_status() override;
  void printer_submit(int job) override;
  std::optional<DiskFigures> disk_space() override;
  bool run_shell(const std::string& announcement) override;
  std::string hand_over(const std::string& path) override;
  [[noreturn]] void end_program(int status) override;
  int pending_stop() override { return stop_signal; }
  void stop_if_pending() override { check_stop(); }
  void flush() override;
  void display_changed() override;

 private:
  void set_up_output();
  void build_reset_sequence();
  void check_stop() const;
  void read_size();
  void take_new_size();
  void ask_for_full_size();

  // The output of one update, collected in out_ and sent at once. The
  // backend draws with terminfo strings of its own, so that an update sends
  // only what changed: the cursor is moved only when it does not already
  // stand there, and only the parts of the colours and attributes that
  // differ from those in force are set.
  void send_output();
  void forget_terminal_state();
  std::string movement(int row, int column) const;
  void move_to(int row, int column);
  std::size_t movement_cost(int row, int column) const;
  void set_pen(const CellStyle& style);
  void put_glyph(std::uint8_t code, const CellStyle& style, int row, int column);
  int last_of_run(int row, int column) const;
  void put_repeated(std::uint8_t code, const CellStyle& style, int row, int column, int last);
  void clear_in(const CellStyle& style);
  void paint_rows();
  void paint_notice();
  void place_terminal_cursor(bool program_waits);
  // Sends what changed: at a wait (`program_waits`) with the cursor as the
  // program has it, otherwise a frame of a program still drawing.
  void paint_frame(bool program_waits);
  // Before curses writes again (endwin, the end): attributes normal and the
  // cursor home, where curses believes it is.
  void hand_back_to_curses();

  std::optional<Key> take_key();
  bool unknown_sequence_taken();
  // For the end-to-end tests: when QUOR_TEST_WAIT_FILE names a file, its
  // length tells how many keys the programs of this terminal have read and
  // whether one now waits for the next with nothing unread (twice the
  // count, plus one while it waits). A length changes in one step, so a
  // test never reads one half written; the next program of the terminal
  // counts on from it. Without the variable nothing is written.
  void open_wait_report();
  void report_waiting(bool waiting) const;
  // Waits until input is readable (when `for_input`), the wake pipe fires
  // or `seconds` pass (negative: no limit).
  void wait_for_event(double seconds, bool for_input);
  void wait_seconds(double seconds);
  void paint_shell_screen(const std::string& announcement);

  SCREEN* screen_ = nullptr;
  bool active_ = false;
  bool utf8_ = false;
  ColourDepth depth_ = ColourDepth::monochrome;
  // Per attribute byte its look; per character code its bytes, and whether
  // the terminal advances one column for it.
  std::array<CellStyle, 256> styles_{};
  std::array<std::string, 256> glyph_bytes_{};
  std::array<bool, 256> narrow_{};
  // Terminfo strings (nullptr when the terminal lacks one).
  const char* cup_ = nullptr;
  const char* cuf_ = nullptr;
  const char* cuf1_ = nullptr;
  const char* cub_ = nullptr;
  const char* cub1_ = nullptr;
  const char* hpa_ = nullptr;
  const char* vpa_ = nullptr;
  const char* cr_ = nullptr;
  const char* rep_ = nullptr;  // a character and how many times in all
  const char* setaf_ = nullptr;
  const char* setab_ = nullptr;
  const char* sgr0_ = nullptr;
  const char* bold_ = nullptr;
  const char* blink_ = nullptr;
  const char* reverse_ = nullptr;
  const char* clear_ = nullptr;
  bool back_colour_erase_ = false;
  // Writing the bottom right cell scrolls a terminal with automatic margins
  // that does not hold the cursor at the margin.
  bool last_cell_scrolls_ = false;
  int rows_ = kRows;
  int columns_ = kColumns;
  // Where the terminal's cursor stands (-1: not known) and the pen it
  // writes with (pen_known_ false: not known).
  int at_row_ = -1;
  int at_column_ = -1;
  CellStyle pen_{};
  bool pen_known_ = false;
  std::string out_;
  DisplayMemory shown_{};
  bool shown_valid_ = false;
  bool too_small_ = false;
  bool notice_shown_ = false;
  bool cursor_on_ = false;
  const char* block_cursor_ = nullptr;  // Ss
  // When the frame being drawn began: the last flush, or the end of the
  // last wait. A key's changes go out together at the next wait unless
  // drawing them takes longer than a frame.
  double frame_started_ = 0;
  int wait_report_ = -1;
  std::int64_t keys_taken_ = 0;
};

}  // namespace quor::platform::terminal_detail
