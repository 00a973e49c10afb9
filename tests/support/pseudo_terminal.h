// A pseudo-terminal standing in for a process's stdin and stdout while it
// lives, so that the terminal backend can run in a test or a benchmark and
// what it sends can be read back, up to markers of its own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace quor::testing {

// An application program command string: the backend never sends one.
constexpr std::string_view kMarker = "\x1b_quor-test\x1b\\";

// A pseudo-terminal standing in for stdin and stdout while it lives; a
// reader thread keeps what the backend writes.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(int columns = 80, int rows = 25) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    resize(columns, rows);
    saved_in_ = dup(STDIN_FILENO);
    saved_out_ = dup(STDOUT_FILENO);
    std::fflush(stdout);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    reader_ = std::thread([this] { read_output(); });
  }
  ~PseudoTerminal() {
    std::fflush(stdout);
    dup2(saved_in_, STDIN_FILENO);
    dup2(saved_out_, STDOUT_FILENO);
    close(saved_in_);
    close(saved_out_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    reader_.join();
    close(slave_);
    close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  void resize(int columns, int rows) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // Typed by the user.
  void type(std::string_view keys) const {
    if (write(master_, keys.data(), keys.size()) < 0) std::perror("pty");
  }
  termios line_settings() const {
    termios settings{};
    tcgetattr(slave_, &settings);
    return settings;
  }

  // What was sent since the last call: a marker is written now and the
  // bytes before it are returned.
  std::string sent() {
    if (write(STDOUT_FILENO, kMarker.data(), kMarker.size()) < 0) return {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t at = output_.find(kMarker);
        if (at != std::string::npos) {
          std::string before = output_.substr(0, at);
          output_.erase(0, at + kMarker.size());
          all_ += before;
          return before;
        }
      }
      if (std::chrono::steady_clock::now() > deadline) return "(no marker)";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // How many bytes were sent since the last call.
  std::size_t bytes_since_last() { return sent().size(); }
  // Everything sent while the terminal lived (after a last sent()).
  const std::string& everything() const { return all_; }

 private:
  void read_output() {
    char buffer[65536];
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
      }
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 20) <= 0) continue;
      ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int saved_in_ = -1;
  int saved_out_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::string output_;
  std::string all_;
};

}  // namespace quor::testing
