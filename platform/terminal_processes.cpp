// The terminal backend's processes and devices: the shell started on its
// own cleared screen with its announcement (or reported when it cannot
// be), the hand-over to the next program by exec, and the printer and disk
// services.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/disk_space.h"
#include "platform/files.h"
#include "platform/palette.h"
#include "platform/printer_target.h"
#include "platform/terminal_backend.h"

namespace quor::platform::terminal_detail {

std::uint8_t TerminalBackend::printer_status() {
  return probe_printer_status(current_printer_target());
}

void TerminalBackend::printer_submit(int job) {
  // The status was asked before printing; a job that fails now at least
  // makes itself heard.
  const PrinterTarget target = current_printer_target();
  if (!submit_printer_job(target, job).empty()) {
    if (active_) beep();
  } else if (target.fallback) {
    job_went_to_fallback_file();
  }
}

std::optional<DiskFigures> TerminalBackend::disk_space() { return current_disk_space(); }

namespace {

// The user's shell: $SHELL when set, else /bin/sh. Empty when it is not an
// absolute path to a program file that may be run (a relative name would be
// looked for in the data directory).
std::string startable_shell() {
  const char* variable = std::getenv("SHELL");
  std::string shell = variable != nullptr && *variable != '\0' ? variable : "/bin/sh";
  struct stat status {};
  if (shell.front() != '/' || stat(shell.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      access(shell.c_str(), X_OK) != 0) {
    return {};
  }
  return shell;
}

}  // namespace

// The shell's screen: the whole terminal cleared in bright green on black,
// the announcement on the first row in those colours, the cursor at the
// start of the second and shown, the attributes back to the user's own.
// It is drawn on the program's own (alternate) screen, so the user's
// screen and scroll-back stay as they were when the suite started.
void TerminalBackend::paint_shell_screen(const std::string& announcement) {
  constexpr std::uint8_t kAnnouncementColours = 0x0A;
  forget_terminal_state();
  const CellStyle& style = styles_[kAnnouncementColours];
  clear_in(style);
  for (std::size_t i = 0; i < announcement.size() && static_cast<int>(i) < columns_; ++i) {
    put_glyph(static_cast<std::uint8_t>(announcement[i]), style, 0, static_cast<int>(i));
  }
  set_pen(CellStyle{});
  move_to(std::min(1, rows_ - 1), 0);
  send_output();
  curs_set(1);
  cursor_on_ = true;
  shown_valid_ = false;
}

bool TerminalBackend::run_shell(const std::string& announcement) {
  check_stop();
  if (!active_) return false;
  // A shell that cannot be started is found out before the screen changes.
  const std::string shell = startable_shell();
  if (shell.empty()) return false;
  const char* name = std::strrchr(shell.c_str(), '/') + 1;

  paint_shell_screen(announcement);
  restore_cursor_shape();
  def_prog_mode();
  reset_shell_mode();

  // Like system(): the shell's Ctrl+C and Ctrl+\ are the shell's business.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous_interrupt {};
  struct sigaction previous_quit {};
  sigaction(SIGINT, &ignore, &previous_interrupt);
  sigaction(SIGQUIT, &ignore, &previous_quit);
  // The child tells through this pipe, closed on a successful exec, why
  // the shell did not start.
  int report[2] = {-1, -1};
  bool started = pipe2(report, O_CLOEXEC) == 0;
  pid_t child = started ? fork() : -1;
  if (child == 0) {
    reset_handlers_for_child();
    execl(shell.c_str(), name, static_cast<char*>(nullptr));
    int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  if (report[1] >= 0) close(report[1]);
  started = child > 0;
  if (started) {
    int error = 0;
    ssize_t got = 0;
    do {
      got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got > 0) started = false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (report[0] >= 0) close(report[0]);
  sigaction(SIGINT, &previous_interrupt, nullptr);
  sigaction(SIGQUIT, &previous_quit, nullptr);

  if (stop_signal == SIGHUP) throw StopRequested{SIGHUP};
  // Back to the program's screen, exactly as it was, at whatever size the
  // terminal has now.
  reset_prog_mode();
  keypad(stdscr, TRUE);
  take_new_size();
  // The shell may have left the cursor shown or hidden: set it anew.
  curs_set(0);
  cursor_on_ = false;
  flush();
  return started;
}

std::string TerminalBackend::hand_over(const std::string& path) {
  flush();
  // By explicit path, never through a PATH search.
  std::string file = resolve(path);
  if (file.find('/') == std::string::npos) file = "./" + file;

  // The next program finds the line settings the user had and saves them as
  // its own "shell mode"; the alternate screen stays, so no shell screen
  // shows in between. TCSADRAIN keeps the typeahead for the next program.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  // The next program knows nothing of the block cursor this one asked for;
  // the user's own shape goes back now, or it would outlive the suite.
  restore_cursor_shape();
  // The next program starts with the attributes normal and the cursor at
  // the start of a line.
  append_capability(out_, sgr0_);
  out_ += '\r';
  send_output();
  forget_terminal_state();
  if (have_original_settings) tcsetattr(STDIN_FILENO, TCSADRAIN, &original_settings);
  char* arguments[] = {file.data(), nullptr};
  execv(file.c_str(), arguments);
  int error = errno;
  reset_prog_mode();
  return std::strerror(error);
}

}  // namespace quor::platform::terminal_detail
