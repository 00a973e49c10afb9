// The terminal backend's processes and devices: the shell started with its
// announcement, the hand-over to the next program by exec, and the printer
// and disk services.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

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

void TerminalBackend::write_announcement(const std::string& announcement) {
  std::string out;
  // Bright green on black, as the announcement always was.
  switch (depth_) {
    case ColourDepth::colours_8:
      append_capability(out, capability("bold"));
      [[fallthrough]];
    case ColourDepth::colours_16:
    case ColourDepth::colours_256:
      if (const char* setaf = capability("setaf")) {
        append_capability(out, tiparm(setaf, terminal_colour(10, depth_)));
      }
      if (const char* setab = capability("setab")) {
        append_capability(out, tiparm(setab, terminal_colour(0, depth_)));
      }
      break;
    case ColourDepth::monochrome:
      append_capability(out, capability("bold"));
      break;
  }
  for (char c : announcement) {
    auto code = static_cast<std::uint8_t>(c);
    if (utf8_) {
      append_utf8(out, cp437_to_unicode(code));
    } else {
      out += cp437_to_ascii(code);
    }
  }
  append_capability(out, capability("sgr0"));
  out += '\n';
  write_all(STDOUT_FILENO, out.data(), out.size());
}

void TerminalBackend::run_shell(const std::string& announcement) {
  flush();
  def_prog_mode();
  endwin();
  restore_cursor_shape();
  write_announcement(announcement);

  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  const char* name = std::strrchr(shell, '/');
  name = name != nullptr ? name + 1 : shell;

  // Like system(): the shell's Ctrl+C and Ctrl+\ are the shell's business.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous_interrupt {};
  struct sigaction previous_quit {};
  sigaction(SIGINT, &ignore, &previous_interrupt);
  sigaction(SIGQUIT, &ignore, &previous_quit);
  pid_t child = fork();
  if (child == 0) {
    reset_handlers_for_child();
    execl(shell, name, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &previous_interrupt, nullptr);
  sigaction(SIGQUIT, &previous_quit, nullptr);

  if (stop_signal == SIGHUP) throw StopRequested{SIGHUP};
  // Back to the program's screen, exactly as it was, at whatever size the
  // terminal has now.
  reset_prog_mode();
  take_new_size();
  // The shell may have left the cursor shown or hidden: set it anew.
  cursor_on_ = !cursor_visible();
  flush();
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
  if (have_original_settings) tcsetattr(STDIN_FILENO, TCSADRAIN, &original_settings);
  char* arguments[] = {file.data(), nullptr};
  execv(file.c_str(), arguments);
  int error = errno;
  reset_prog_mode();
  return std::strerror(error);
}

}  // namespace quor::platform::terminal_detail
