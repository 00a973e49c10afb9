// The terminal backend's signals and restore: the stop, resize and crash
// handlers with the self-pipe that wakes a wait, the reset sequence a
// handler can send, and putting the terminal and the user's line settings
// back at the end.
//
// Every signal whose default is to end the process is handled. Those that
// ask the program to end (SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2,
// SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR, SIGSTKFLT and the
// real-time signals) only set the pending stop, which the next wait or the
// next check of a long job acts on; a second one ends the program at once.
// Those that report a fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGSYS, SIGTRAP, SIGQUIT) end it at once. Either way out at once removes
// the registered temporary files and gives the terminal and the line
// settings back first. SIGXFSZ and SIGPIPE are ignored: the write that
// passed the file-size limit, or went to a reader that left, fails, and the
// program's error path says so.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/temporary_files.h"
#include "platform/terminal_backend.h"

namespace quor::platform::terminal_detail {

volatile std::sig_atomic_t stop_signal = 0;
volatile std::sig_atomic_t window_resized = 0;
volatile std::sig_atomic_t curses_active = 0;
volatile std::sig_atomic_t block_cursor_sent = 0;
int wake_read = -1;
termios original_settings{};
bool have_original_settings = false;

namespace {

int wake_write = -1;
char reset_sequence[512];
std::size_t reset_length = 0;
char cursor_restore[64];
std::size_t cursor_restore_length = 0;

constexpr int kStopSignals[] = {
    SIGTERM, SIGHUP,  SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
    SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,
                                 SIGILL,  SIGQUIT, SIGSYS, SIGTRAP};
constexpr int kIgnoredSignals[] = {SIGXFSZ, SIGPIPE};
struct sigaction previous_actions[NSIG];

// The stop signals, the real-time ones included (their numbers are known
// only when the program runs).
template <typename Action>
void for_each_stop_signal(Action action) {
  for (int signal_number : kStopSignals) action(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    if (signal_number > 0 && signal_number < NSIG) action(signal_number);
  }
}

void wake() {
  if (wake_write >= 0) {
    int saved = errno;
    ssize_t ignored = write(wake_write, "x", 1);
    (void)ignored;
    errno = saved;
  }
}

// Cleans up from inside a signal handler before the program ends at once:
// the temporary files of saves under way go, and the terminal is put back
// (the reset sequence: attributes, cursor, keypad, normal screen; the
// cursor shape; the line settings the user had).
void emergency_restore() {
  remove_registered_temporaries();
  if (curses_active) {
    write_all(STDOUT_FILENO, std::string_view(reset_sequence, reset_length));
    if (block_cursor_sent) {
      write_all(STDOUT_FILENO, std::string_view(cursor_restore, cursor_restore_length));
    }
    curses_active = 0;
  }
  if (have_original_settings) tcsetattr(STDIN_FILENO, TCSANOW, &original_settings);
}

void on_stop_signal(int signal_number) {
  if (stop_signal != 0) {
    // A second request while the program has not come back to the backend:
    // leave at once.
    emergency_restore();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    return;
  }
  stop_signal = signal_number;
  wake();
}

void on_resize(int) {
  window_resized = 1;
  wake();
}

void on_crash(int signal_number, siginfo_t* info, void*) {
  emergency_restore();
  sigaction(signal_number, &previous_actions[signal_number], nullptr);
  // A fault repeats when the instruction runs again and then meets the
  // previous action; a signal sent by someone must be raised once more.
  if (info == nullptr || info->si_code <= 0) raise(signal_number);
}

}  // namespace

void install_handlers() {
  if (wake_read < 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      wake_read = fds[0];
      wake_write = fds[1];
    }
  }
  stop_signal = 0;
  window_resized = 0;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = on_stop_signal;
  for_each_stop_signal([&](int signal_number) {
    sigaction(signal_number, &action, &previous_actions[signal_number]);
  });
  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  for (int signal_number : kIgnoredSignals) {
    sigaction(signal_number, &ignore, &previous_actions[signal_number]);
  }
  action.sa_handler = on_resize;
  sigaction(SIGWINCH, &action, &previous_actions[SIGWINCH]);
  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO;
  crash.sa_sigaction = on_crash;
  for (int signal_number : kCrashSignals) {
    sigaction(signal_number, &crash, &previous_actions[signal_number]);
  }
}

void remove_handlers() {
  for_each_stop_signal([](int signal_number) {
    sigaction(signal_number, &previous_actions[signal_number], nullptr);
  });
  for (int signal_number : kIgnoredSignals) {
    sigaction(signal_number, &previous_actions[signal_number], nullptr);
  }
  sigaction(SIGWINCH, &previous_actions[SIGWINCH], nullptr);
  for (int signal_number : kCrashSignals) {
    sigaction(signal_number, &previous_actions[signal_number], nullptr);
  }
}

void reset_handlers_for_child() {
  for_each_stop_signal([](int signal_number) { signal(signal_number, SIG_DFL); });
  for (int signal_number : kCrashSignals) signal(signal_number, SIG_DFL);
  // An ignored signal would stay ignored in the program started.
  for (int signal_number : kIgnoredSignals) signal(signal_number, SIG_DFL);
  signal(SIGWINCH, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void drain_wake_pipe() {
  char buffer[64];
  while (wake_read >= 0 && read(wake_read, buffer, sizeof buffer) > 0) {
  }
}

void end_by_signal(int signal_number) {
  signal(signal_number, SIG_DFL);
  // Everything was put right before: a signal whose default also writes a
  // core image (SIGXCPU) has nothing left worth one.
  if (signal_number == SIGXCPU) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void restore_cursor_shape() {
  if (block_cursor_sent) {
    write_all(STDOUT_FILENO, std::string_view(cursor_restore, cursor_restore_length));
  }
  block_cursor_sent = 0;
}

void TerminalBackend::build_reset_sequence() {
  std::string reset;
  append_capability(reset, capability("sgr0"));
  append_capability(reset, capability("cnorm"));
  append_capability(reset, capability("rmkx"));
  append_capability(reset, capability("rmcup"));
  reset_length = std::min(reset.size(), sizeof reset_sequence);
  std::memcpy(reset_sequence, reset.data(), reset_length);
  std::string restore;
  append_capability(restore, capability("Se"));
  cursor_restore_length = std::min(restore.size(), sizeof cursor_restore);
  std::memcpy(cursor_restore, restore.data(), cursor_restore_length);
}

void TerminalBackend::check_stop() const {
  if (stop_signal != 0) throw StopRequested{stop_signal};
}

void TerminalBackend::stop(bool terminal_gone) {
  if (!active_) return;
  active_ = false;
  if (!terminal_gone) {
    hand_back_to_curses();
    endwin();
    restore_cursor_shape();
  }
  curses_active = 0;
  block_cursor_sent = 0;
  if (have_original_settings) {
    tcsetattr(STDIN_FILENO, terminal_gone ? TCSANOW : TCSADRAIN, &original_settings);
  }
  delscreen(screen_);
  screen_ = nullptr;
  if (wait_report_ >= 0) close(wait_report_);
  wait_report_ = -1;
}

void TerminalBackend::end_program(int status) {
  stop(false);
  std::exit(status);
}

}  // namespace quor::platform::terminal_detail
