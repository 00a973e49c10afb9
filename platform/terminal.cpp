// The terminal backend's start-up and its entry, run_on_terminal: curses
// set up on the terminal, the program run, and the terminal restored on
// every way out (return, end, exception, SIGTERM/SIGHUP/SIGINT, crash). The
// other parts are terminal_signals.cpp (handlers and restore),
// terminal_paint.cpp, terminal_input.cpp and terminal_processes.cpp.
#include "platform/terminal.h"

#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/temporary_files.h"
#include "platform/terminal_backend.h"

// Last: its macros name capabilities after common words.
#include <term.h>

namespace quor::platform {

namespace terminal_detail {

namespace {

constexpr int kEscapeDelayMs = 25;

// Whether the terminal type can place the cursor, asked of terminfo before
// curses touches the terminal: empty when it can, else why the suite cannot
// run on it.
std::string missing_capabilities() {
  const char* type = std::getenv("TERM");
  std::string name = type != nullptr ? type : "";
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return "cannot use the terminal type \"" + name + "\"";
  }
  bool can_place = capability("cup") != nullptr;
  del_curterm(cur_term);
  if (can_place) return {};
  return "the terminal \"" + name +
         "\" cannot place the cursor (it has no cursor addressing); start the suite in a "
         "terminal that can, such as xterm-256color";
}

}  // namespace

std::string TerminalBackend::start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return "the suite needs a terminal";
  if (std::string missing = missing_capabilities(); !missing.empty()) return missing;
  have_original_settings = tcgetattr(STDIN_FILENO, &original_settings) == 0;
  open_wait_report();
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* type = std::getenv("TERM");
    return std::string("cannot use the terminal type \"") + (type != nullptr ? type : "") + "\"";
  }
  active_ = true;
  curses_active = 1;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  // Pending input must never hold back the picture: a key typed during the
  // title screen waits for the menu while the screen is drawn.
  typeahead(-1);
  set_escdelay(kEscapeDelayMs);
  curs_set(0);
  cursor_on_ = false;
  if (!has_key(KEY_BTAB)) {
    if (key_defined("\033[Z") == 0) define_key("\033[Z", KEY_BTAB);
    if (key_defined("\033\t") == 0) define_key("\033\t", KEY_BTAB);
  }
  block_cursor_ = capability("Ss");
  set_up_output();
  build_reset_sequence();
  // Curses clears the screen once and is left with nothing to update: from
  // here on the picture is drawn by this backend, and curses, which believes
  // the cursor home, never repaints.
  wnoutrefresh(stdscr);
  doupdate();
  read_size();
  forget_terminal_state();
  ask_for_full_size();
  shown_valid_ = false;
  notice_shown_ = false;
  block_cursor_sent = 0;
  frame_started_ = 0;
  return {};
}

}  // namespace terminal_detail

namespace {

using terminal_detail::StopRequested;
using terminal_detail::TerminalBackend;

TerminalBackend* running_backend = nullptr;

void restore_at_exit() {
  if (running_backend != nullptr) running_backend->stop(false);
}

const char* program_name() {
  const char* name = program_invocation_short_name;
  return name != nullptr && *name != '\0' ? name : "quor";
}

}  // namespace

int run_on_terminal(const std::function<void()>& program) {
  std::setlocale(LC_ALL, "");
  // Before curses starts: ncurses installs handlers of its own only where
  // none is set, and those end the program without letting it clean up.
  terminal_detail::install_handlers();
  // What an earlier run of this program left when it was killed outright.
  remove_stale_temporaries("");
  TerminalBackend terminal;
  std::string failure = terminal.start();
  if (!failure.empty()) {
    terminal_detail::remove_handlers();
    std::fprintf(stderr, "%s: %s\n", program_name(), failure.c_str());
    return 1;
  }
  running_backend = &terminal;
  static bool exit_hook_set = false;
  if (!exit_hook_set) {
    std::atexit(restore_at_exit);
    exit_hook_set = true;
  }
  install_backend(&terminal);

  int status = 0;
  int stop_with = 0;
  std::string error;
  try {
    program();
  } catch (const StopRequested& stop) {
    stop_with = stop.signal_number;
  } catch (const std::exception& exception) {
    error = exception.what();
    status = 1;
  } catch (...) {
    error = "unexpected failure";
    status = 1;
  }
  terminal.stop(stop_with == SIGHUP);
  install_backend(nullptr);
  running_backend = nullptr;
  terminal_detail::remove_handlers();
  if (!error.empty()) std::fprintf(stderr, "%s: %s\n", program_name(), error.c_str());
  // Ended by the signal, as the one who sent it expects.
  if (stop_with != 0) terminal_detail::end_by_signal(stop_with);
  return status;
}

}  // namespace quor::platform
