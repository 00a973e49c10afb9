// The terminal backend's input and waiting: keys read through curses and
// turned into DOS codes (none while the size notice shows), waits on the
// terminal and the wake pipe with their deadlines, sleep, the bell that
// stands in for the sounds, the clocks, and ending when the terminal has
// gone away.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/terminal_backend.h"

namespace quor::platform::terminal_detail {

double monotonic_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// After an Esc: the rest of an escape sequence the terminal description
// does not know (curses has already waited its escape delay for it and
// given up), taken whole so that its printable bytes do not arrive as typed
// keys. A lone Esc, or Esc before another key (Alt and a letter), leaves
// the next key where it was.
bool TerminalBackend::unknown_sequence_taken() {
  wint_t next = 0;
  const int kind = wget_wch(stdscr, &next);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES) {
    ungetch(static_cast<int>(next));
    return false;
  }
  if (next != '[' && next != 'O') {
    unget_wch(static_cast<wchar_t>(next));
    return false;
  }
  if (next == 'O') {
    // SS3: one final character.
    wint_t final_character = 0;
    wget_wch(stdscr, &final_character);
    return true;
  }
  // CSI: parameter and intermediate bytes, then one final byte (@ to ~).
  for (int taken = 0; taken < 32; ++taken) {
    wint_t part = 0;
    if (wget_wch(stdscr, &part) != OK) return true;
    if (part >= 0x40 && part <= 0x7E) return true;
  }
  return true;
}

std::optional<Key> TerminalBackend::take_key() {
  for (;;) {
    wint_t key = 0;
    int kind = wget_wch(stdscr, &key);
    if (kind == ERR) return std::nullopt;
    bool function_key = kind == KEY_CODE_YES;
    if (function_key && key == KEY_RESIZE) continue;
    ++keys_taken_;
    report_waiting(false);
    if (!function_key && key == 0x1B && unknown_sequence_taken()) {
      beep();
      continue;
    }
    Key code = dos_key(static_cast<int>(key), function_key);
    if (!code.empty()) return code;
    // A key the PC keyboard has no code for: refused as a program refuses an
    // unknown key, with the bell.
    beep();
  }
}

void TerminalBackend::wait_for_event(double seconds, bool for_input) {
  pollfd fds[2] = {{wake_read, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  // Longer waits than poll can take in one go end early and are resumed by
  // the callers, which watch their own deadlines.
  constexpr double kLongestPollMs = 1e9;
  int timeout =
      seconds < 0 ? -1 : static_cast<int>(std::min(std::ceil(seconds * 1000), kLongestPollMs));
  poll(fds, for_input ? 2 : 1, timeout);
  // What the program draws next belongs to a new frame.
  frame_started_ = monotonic_seconds();
  drain_wake_pipe();
  check_stop();
  // A terminal that has gone away stays "readable" for ever and yields no
  // key; when no SIGHUP came with it (the session leader ignores it), end
  // as if one had, instead of waiting in a spin.
  if (for_input && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw StopRequested{SIGHUP};
  }
  if (window_resized) flush();
}

Key TerminalBackend::read_key(double timeout) {
  // A non-waiting read is no wait: a program that looks for a key between
  // the lines of a long listing gets the frame rate, not a flush per line.
  if (timeout == 0) {
    display_changed();
  } else {
    flush();
  }
  double deadline = monotonic_seconds() + timeout;
  for (;;) {
    if (window_resized) flush();
    if (std::optional<Key> key = take_key()) {
      if (!too_small_) return *key;
      // The program's screen is hidden behind the size notice: a key would
      // act on what nobody sees. It is refused with the bell.
      beep();
      continue;
    }
    check_stop();
    double remaining = -1;
    if (timeout >= 0) {
      remaining = deadline - monotonic_seconds();
      if (remaining <= 0) return {};
    }
    // Reset on every way out of the wait, a stop signal included.
    struct WaitingReported {
      const TerminalBackend& backend;
      ~WaitingReported() { backend.report_waiting(false); }
    } waiting{*this};
    report_waiting(true);
    wait_for_event(remaining, true);
  }
}

void TerminalBackend::open_wait_report() {
  const char* path = std::getenv("QUOR_TEST_WAIT_FILE");
  if (path == nullptr || *path == '\0') return;
  wait_report_ = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  struct stat status {};
  if (wait_report_ >= 0 && fstat(wait_report_, &status) == 0) keys_taken_ = status.st_size / 2;
}

void TerminalBackend::report_waiting(bool waiting) const {
  if (wait_report_ < 0) return;
  if (ftruncate(wait_report_, keys_taken_ * 2 + (waiting ? 1 : 0)) != 0) {
    // A report that cannot be written only leaves a test waiting.
  }
}

void TerminalBackend::wait_seconds(double seconds) {
  double deadline = monotonic_seconds() + seconds;
  for (;;) {
    check_stop();
    double remaining = deadline - monotonic_seconds();
    if (remaining <= 0) return;
    wait_for_event(remaining, false);
  }
}

void TerminalBackend::sleep(double seconds) {
  flush();
  wait_seconds(seconds);
}

void TerminalBackend::play(const std::vector<ToneStep>& steps, SoundKind kind) {
  (void)steps;
  check_stop();
  // No tone device in a terminal: the error signal becomes the bell, shown
  // with the screen it belongs to. The other effects cannot be heard, and
  // an effect nobody hears takes no time: waiting out its length would only
  // hold up the typing.
  if (kind != SoundKind::error_signal) return;
  flush();
  beep();
}

double TerminalBackend::seconds_since_midnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace quor::platform::terminal_detail
