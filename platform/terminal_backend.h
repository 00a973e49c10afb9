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

#include "platform/key.h"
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
void write_all(int fd, const char* data, std::size_t length);
void install_handlers();
void remove_handlers();
// Signal actions a started program (shell, next program) should begin with.
void reset_handlers_for_child();
void drain_wake_pipe();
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
  void run_shell(const std::string& announcement) override;
  std::string hand_over(const std::string& path) override;
  [[noreturn]] void end_program(int status) override;
  void flush() override;
  void display_changed() override;

 private:
  void set_up_colours();
  void build_reset_sequence();
  void check_stop() const;
  void take_new_size();
  void paint_rows();
  void paint_notice();
  void place_terminal_cursor();
  std::optional<Key> take_key();
  // Waits until input is readable (when `for_input`), the wake pipe fires
  // or `seconds` pass (negative: no limit).
  void wait_for_event(double seconds, bool for_input);
  void wait_seconds(double seconds);
  void write_announcement(const std::string& announcement);

  SCREEN* screen_ = nullptr;
  bool active_ = false;
  bool utf8_ = false;
  ColourDepth depth_ = ColourDepth::monochrome;
  std::array<wchar_t, 256> glyphs_{};
  std::array<attr_t, 256> attributes_{};
  std::array<short, 256> pairs_{};
  DisplayMemory shown_{};
  bool shown_valid_ = false;
  bool too_small_ = false;
  bool notice_shown_ = false;
  bool cursor_on_ = false;
  const char* block_cursor_ = nullptr;  // Ss
  double last_flush_ = 0;
};

}  // namespace quor::platform::terminal_detail
