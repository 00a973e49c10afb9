// Bytes the running programs send to the terminal for a typed key. Each
// program of the staged suite (QUOR_SUITE_DIR, else build/suite) runs on a
// pseudo-terminal of 80 x 25 (xterm-256color, UTF-8) in a directory of its
// own holding the demo table, and keys are typed one at a time. A key's
// bytes are those the program sends from the key until it waits for the
// next one: it has read the key and sleeps in poll on the terminal, read
// from /proc. The pseudo-terminal then gets a marker written behind the
// program's output, and everything before the marker is the key's. Keys
// come at a typist's pace, 50 ms after the program waits.
//
// Targets: the first key typed into a field at most 24 bytes (the field
// blanked in its colours, the character, the cursor), every later key of a
// field 1 byte (the character alone), and GRIDLY's move to the next cell
// under 64 bytes. Where the field's echo colours change both the
// foreground and the background, the two 256-colour indexes alone take 20
// bytes ("\e[38;5;231;48;5;127m" for 15 on 5): there the goal is the rest,
// at most 12 bytes beside the colour codes (the reference column). Each script runs three times; a key counts its fewest.
// The log shows the fewest bytes of each first key, escaped.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// xterm-256color's F1 (kf1), PageDown (knp) and Right (kcuf1, in the
// keypad mode the programs set).
constexpr std::string_view kF1 = "\x1bOP", kPageDown = "\x1b[6~", kRight = "\x1bOC";
// An application program command string: no program sends one.
constexpr std::string_view kMarker = "\x1b_quor-bench\x1b\\";
constexpr auto kPatience = 20s;
constexpr auto kTypingPause = 50ms;

// Bytes as C would write them: \e for Esc, \xNN for other controls.
std::string escaped(std::string_view bytes) {
  std::string shown;
  for (unsigned char byte : bytes) {
    if (byte == 0x1b) {
      shown += "\\e";
    } else if (byte < 0x20 || byte >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      shown += hex;
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

[[noreturn]] void give_up(const std::string& why) {
  std::fprintf(stderr, "keys_bench: %s\n", why.c_str());
  std::exit(1);
}

std::string read_proc(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A staged program on a pseudo-terminal of its own, in a directory with
// QUOR-50.CFG (table DEMO, sound off) and the demo table.
class RunningProgram {
 public:
  RunningProgram(const fs::path& program, const fs::path& directory) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) give_up("no pty");
    const std::string slave_name = ptsname(master_);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int terminal = open(slave_name.c_str(), O_RDWR);
      const int nothing = open("/dev/null", O_WRONLY);
      dup2(terminal, STDIN_FILENO);
      dup2(terminal, STDOUT_FILENO);
      dup2(nothing, STDERR_FILENO);
      if (chdir(directory.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("NO_COLOR");
      execl(program.c_str(), program.filename().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Kept open here for the marker, which must queue behind what the
    // program wrote.
    slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    settle(-1);
    take_sent();
  }
  ~RunningProgram() {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      drain(1);
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
    }
    close(slave_);
    close(master_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The bytes the program sends for one key.
  std::string press(std::string_view key) {
    // At a typist's pace: longer than a frame after the last screen, as the
    // terminal backend meets every key a person types.
    std::this_thread::sleep_for(kTypingPause);
    const long long before = characters_read();
    if (write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) give_up("type");
    settle(before);
    return take_sent();
  }

 private:
  void drain(int milliseconds) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, milliseconds) <= 0) return;
    char buffer[65536];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) output_.append(buffer, static_cast<std::size_t>(got));
  }

  long long characters_read() const {
    const std::string io = read_proc(pid_, "io");
    const std::size_t at = io.find("rchar:");
    return at == std::string::npos ? -1 : std::atoll(io.c_str() + at + 6);
  }

  // Asleep in poll with the terminal among the descriptors polled.
  bool waiting_for_a_key() const {
    const std::string stat = read_proc(pid_, "stat");
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos || stat.compare(name_end + 2, 1, "S") != 0) return false;
    const std::string call = read_proc(pid_, "syscall");
    if (call.empty()) give_up("/proc/PID/syscall cannot be read here");
    long number = -1;
    unsigned long descriptors = 0, count = 0;
    if (std::sscanf(call.c_str(), "%ld %lx %lx", &number, &descriptors, &count) != 3) return false;
    if (number != SYS_poll && number != SYS_ppoll) return false;
    std::vector<pollfd> polled(std::min(count, 16UL));
    const int memory = open(("/proc/" + std::to_string(pid_) + "/mem").c_str(), O_RDONLY);
    const ssize_t size = static_cast<ssize_t>(polled.size() * sizeof(pollfd));
    const bool read_them =
        memory >= 0 && pread(memory, polled.data(), static_cast<std::size_t>(size),
                             static_cast<off_t>(descriptors)) == size;
    if (memory >= 0) close(memory);
    return read_them && std::any_of(polled.begin(), polled.end(), [](const pollfd& each) {
             return each.fd == STDIN_FILENO && (each.events & POLLIN) != 0;
           });
  }

  // Until the program has read more than `before` characters (what was
  // typed since) and waits for the next key with nothing left unread.
  void settle(long long before) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      drain(1);
      int unread = 0;
      ioctl(slave_, TIOCINQ, &unread);
      if (unread == 0 && characters_read() > before && waiting_for_a_key()) return;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) give_up("the program ended");
      if (std::chrono::steady_clock::now() > deadline) give_up("the program did not wait");
    }
  }

  std::string take_sent() {
    if (write(slave_, kMarker.data(), kMarker.size()) < 0) give_up("marker");
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::size_t at;
    while ((at = output_.find(kMarker)) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) give_up("no marker");
      drain(10);
    }
    std::string sent = output_.substr(0, at);
    output_.erase(0, at + kMarker.size());
    return sent;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

// One field's keys: those before it (opening the grid), the first typed
// key, and later ones. A new program's field is one more line here.
struct FieldScript {
  std::string key;
  std::string target;
  std::string program;
  std::vector<std::string_view> before;
  std::string_view first;
  std::vector<std::string_view> later;
  // "<=24": the whole key; "+<=12": the bytes beside its colour codes.
  std::string goal = "<=24";
};

const FieldScript kFields[] = {
    {"keys-first-two", "TWO: first key, table name field", "TWO.EXE", {}, "A", {"B", "C"}},
    {"keys-first-six", "SIX: first key, name field", "SIX.EXE", {}, "A", {"B", "C"}},
    {"keys-first-perset", "PERSET: first key, first field", "PERSET.EXE", {}, "A", {"B"}},
    {"keys-first-eight-1", "EIGHT: first key, chart one", "EIGHT.EXE", {}, "1", {"2"}},
    {"keys-first-eight-2", "EIGHT: first key, chart two", "EIGHT.EXE", {"\t"}, "1", {"2"},
     "+<=12"},
    {"keys-first-gridly-name",
     "GRIDLY: first key, name cell",
     "GRIDLY.EXE",
     {kF1},
     "A",
     {"B", "C"},
     "+<=12"},
    {"keys-first-gridly-placement",
     "GRIDLY: first key, placement cell",
     "GRIDLY.EXE",
     {kF1, kPageDown},
     "1",
     {"2", "3"},
     "+<=12"},
};
constexpr int kRuns = 3;

// The bytes of the colour and attribute sequences (CSI ... m) in what was
// sent.
std::size_t colour_code_bytes(std::string_view sent) {
  std::size_t total = 0;
  for (std::size_t at = sent.find("\x1b["); at != std::string_view::npos;
       at = sent.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < sent.size() && (std::isdigit(static_cast<unsigned char>(sent[end])) ||
                                 sent[end] == ';' || sent[end] == ':')) {
      ++end;
    }
    if (end < sent.size() && sent[end] == 'm') total += end + 1 - at;
  }
  return total;
}

fs::path suite_directory() {
  const char* named = std::getenv("QUOR_SUITE_DIR");
  return fs::absolute(named != nullptr && *named != '\0' ? named : "build/suite");
}

void rows() {
  const fs::path suite = suite_directory();
  quor::bench::BenchDirectory directory;
  quor::bench::write_config(directory.file("QUOR-50.CFG"), "DEMO");
  const std::string demo = quor::bench::demo_table_bytes();
  auto fresh_table = [&] { std::ofstream(directory.file("DEMO.DAT"), std::ios::binary) << demo; };

  std::size_t most_later = 0;
  for (const FieldScript& field : kFields) {
    if (!fs::exists(suite / field.program)) give_up((suite / field.program).string() + " missing");
    // The fewest bytes of each key over the runs: the first, then the later.
    std::vector<std::size_t> fewest(1 + field.later.size(), SIZE_MAX);
    std::string first_bytes;
    for (int run = 0; run < kRuns; ++run) {
      fresh_table();
      RunningProgram program(suite / field.program, directory.path());
      for (std::string_view key : field.before) program.press(key);
      const std::string first = program.press(field.first);
      if (first.size() < fewest[0]) {
        fewest[0] = first.size();
        first_bytes = first;
      }
      for (std::size_t k = 0; k < field.later.size(); ++k) {
        fewest[k + 1] = std::min(fewest[k + 1], program.press(field.later[k]).size());
      }
    }
    std::fprintf(stderr, "%s: %zu bytes: %s\n", field.target.c_str(), fewest[0],
                 escaped(first_bytes).c_str());
    most_later = std::max(most_later, *std::max_element(fewest.begin() + 1, fewest.end()));
    quor::bench::report(field.key, field.target, static_cast<double>(fewest[0]), "bytes",
                        "colour codes", static_cast<double>(colour_code_bytes(first_bytes)),
                        field.goal);
  }
  quor::bench::report("keys-later", "every later key of those fields",
                      static_cast<double>(most_later), "bytes", "<=1");

  // From the Sun to Mercury of chart 1 on the grid's second page.
  std::size_t fewest = SIZE_MAX;
  for (int run = 0; run < kRuns; ++run) {
    fresh_table();
    RunningProgram gridly(suite / "GRIDLY.EXE", directory.path());
    gridly.press(kF1);
    gridly.press(kPageDown);
    fewest = std::min(fewest, gridly.press(kRight).size());
  }
  quor::bench::report("gridly-cell-move", "GRIDLY: the cursor to the next cell",
                      static_cast<double>(fewest), "bytes", "<64");
}

}  // namespace

int main() { rows(); }
