#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "tests/platform/rendition.h"

extern char** environ;

namespace quor::e2e {

namespace {

using platform::append_utf8;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr auto kPollInterval = 25ms;
constexpr const char* kSession = "e2e";

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The environment the tmux server (and so every pane) starts from: the
// test's own, less what would change how the suite behaves or nest tmux.
std::vector<std::string> server_environment() {
  constexpr std::string_view kDropped[] = {
      "TMUX=", "TMUX_PANE=", "NO_COLOR=", "QUOR_PRINTER=", "LINES=", "COLUMNS=", "SHELL="};
  std::vector<std::string> environment = {"SHELL=/bin/sh"};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool dropped = false;
    for (std::string_view name : kDropped) dropped = dropped || starts_with(*entry, name);
    if (!dropped) environment.emplace_back(*entry);
  }
  return environment;
}

// Decodes one UTF-8 character at `at`, moving past it.
char32_t next_character(std::string_view text, std::size_t& at) {
  auto byte = static_cast<unsigned char>(text[at++]);
  int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  char32_t character = more == 0 ? byte : byte & (0x3F >> more);
  for (; more > 0 && at < text.size(); --more) {
    character = (character << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return character;
}

// The cells of `capture-pane -p -e -N`: the SGR state carries from one line
// to the next; other escape sequences are skipped.
std::vector<std::vector<ScreenCell>> parse_capture(std::string_view capture) {
  std::vector<std::vector<ScreenCell>> cells(kRows, std::vector<ScreenCell>(kColumns));
  quor::testing::Rendition state;
  int row = 0;
  int column = 0;
  std::size_t at = 0;
  while (at < capture.size() && row < kRows) {
    char c = capture[at];
    if (c == '\n') {
      ++row;
      column = 0;
      ++at;
      continue;
    }
    if (c == '\033') {
      ++at;
      if (at < capture.size() && capture[at] == '[') {
        std::size_t end = at + 1;
        while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
        if (end < capture.size() && capture[end] == 'm') {
          quor::testing::apply_rendition(state, capture.substr(at + 1, end - at - 1));
        }
        at = end + 1;
      } else if (at < capture.size()) {
        ++at;  // a two-character escape (charset selection and the like)
      }
      continue;
    }
    char32_t character = next_character(capture, at);
    if (column < kColumns) {
      ScreenCell& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      cell.character = character;
      cell.foreground = state.foreground;
      cell.background = state.background;
      cell.bold = state.bold;
      cell.blink = state.blink;
      cell.reverse = state.reverse;
    }
    ++column;
  }
  return cells;
}

// PC colour of a terminal colour number as the backend chose it: its
// 256-colour indexes, or the ANSI numbers of a 16-colour terminal.
int pc_colour_of(int terminal_colour) {
  if (terminal_colour >= 16) {
    return platform::pc_colour(terminal_colour, platform::ColourDepth::colours_256);
  }
  if (terminal_colour >= 0) {
    return platform::pc_colour(terminal_colour, platform::ColourDepth::colours_16);
  }
  return -1;
}

std::string strip_trailing_blanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::atomic<int> session_counter{0};

}  // namespace

CommandOutput run_command(const std::vector<std::string>& arguments) {
  CommandOutput result;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> environment = server_environment();
  std::vector<char*> environment_pointers;
  for (std::string& entry : environment) environment_pointers.push_back(entry.data());
  environment_pointers.push_back(nullptr);
  std::vector<std::string> copies = arguments;
  std::vector<char*> argument_pointers;
  for (std::string& argument : copies) argument_pointers.push_back(argument.data());
  argument_pointers.push_back(nullptr);
  pid_t child = -1;
  int spawned = posix_spawnp(&child, argument_pointers[0], &actions, nullptr,
                             argument_pointers.data(), environment_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    return result;
  }
  char buffer[8192];
  for (;;) {
    ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::filesystem::path suite_directory() {
  const char* configured = std::getenv("QUOR_SUITE_DIR");
  if (configured != nullptr && *configured != '\0') return configured;
  return QUOR_DEFAULT_SUITE_DIR;
}

bool suite_has(const std::string& dos_name) {
  return std::filesystem::is_regular_file(suite_directory() / dos_name);
}

WorkDirectory::WorkDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quor-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

WorkDirectory::~WorkDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool WorkDirectory::add_program(const std::string& dos_name) {
  if (!suite_has(dos_name)) return false;
  std::filesystem::copy_file(suite_directory() / dos_name, path_ / dos_name,
                             std::filesystem::copy_options::overwrite_existing);
  return true;
}

std::string WorkDirectory::add_demo(std::initializer_list<const char*> programs) {
  for (const char* program : programs) {
    if (!add_program(program)) return program;
  }
  write_config("DEMO", 'N');
  add_source_file("demo/DEMO.DAT", "DEMO.DAT");
  return {};
}

void WorkDirectory::add_source_file(const std::string& source_path, const std::string& name) {
  std::filesystem::path target = path_ / name;
  std::filesystem::copy_file(std::filesystem::path(QUOR_SOURCE_DIR) / source_path, target,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

void WorkDirectory::write_file(const std::string& name, const std::string& bytes, bool executable) {
  std::filesystem::path target = path_ / name;
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (executable) {
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
  }
}

void WorkDirectory::write_config(const std::string& default_table, char sound_flag,
                                 const std::string& data_path) {
  // SpareName (8), DefaultTable (8), SoundFlag (1), DataPath (35).
  std::string record(52, ' ');
  record.replace(8, std::min<std::size_t>(8, default_table.size()), default_table.substr(0, 8));
  record[16] = sound_flag;
  record.replace(17, std::min<std::size_t>(35, data_path.size()), data_path.substr(0, 35));
  write_file("QUOR-50.CFG", record);
}

std::string WorkDirectory::read_file(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool WorkDirectory::has_file(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

int ScreenCell::pc_foreground() const { return pc_colour_of(foreground); }
int ScreenCell::pc_background() const { return pc_colour_of(background); }

int ScreenCell::attribute() const {
  int fg = pc_foreground();
  int bg = pc_background();
  if (fg < 0 || bg < 0) return -1;
  return (blink ? 0x80 : 0) | (bg & 7) << 4 | fg;
}

TmuxSession::TmuxSession(const std::filesystem::path& directory, const std::string& command,
                         const std::vector<std::string>& environment) {
  socket_ = "quor-e2e-" + std::to_string(getpid()) + "-" + std::to_string(session_counter++);
  wait_file_ = std::filesystem::temp_directory_path() / (socket_ + ".waits");
  std::filesystem::remove(wait_file_);
  // clang-format off
  std::vector<std::string> arguments = {
      "tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-s", kSession,
      "-x", "80", "-y", "25", "-c", directory.string(), "-e", "LANG=C.UTF-8",
      "-e", "QUOR_TEST_WAIT_FILE=" + wait_file_.string()};
  // clang-format on
  for (const std::string& setting : environment) {
    arguments.emplace_back("-e");
    arguments.push_back(setting);
  }
  arguments.push_back("export TERM=tmux-256color; " + command);
  // The options follow in the same client command, before the server's
  // event loop can notice an early exit of the pane.
  for (std::vector<std::string> option :
       {std::vector<std::string>{"set", "-g", "remain-on-exit", "on"},
        {"set", "-g", "window-size", "manual"},
        {"set", "-g", "status", "off"},
        {"set", "-sg", "escape-time", "0"}}) {
    arguments.emplace_back(";");
    arguments.insert(arguments.end(), option.begin(), option.end());
  }
  CommandOutput started = run_command(arguments);
  if (started.status != 0) throw std::runtime_error("tmux could not start: " + started.output);
  socket_path_ = format("#{socket_path}");
}

TmuxSession::~TmuxSession() {
  run_command({"tmux", "-L", socket_, "kill-server"});
  if (!socket_path_.empty()) unlink(socket_path_.c_str());
  std::error_code ignored;
  std::filesystem::remove(wait_file_, ignored);
}

std::string TmuxSession::tmux(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), {"tmux", "-L", socket_});
  return run_command(arguments).output;
}

void TmuxSession::send_key(const std::string& name, ReadBy reader) {
  tmux({"send-keys", "-t", kSession, name});
  if (reader == ReadBy::suite) ++keys_sent_;
}

void TmuxSession::send_keys(const std::vector<std::string>& names, ReadBy reader) {
  for (const std::string& name : names) send_key(name, reader);
}

void TmuxSession::send_text(const std::string& text, ReadBy reader) {
  // "--" ends the options, so a text that starts with "-" is still typed.
  tmux({"send-keys", "-t", kSession, "-l", "--", text});
  if (reader == ReadBy::other) return;
  // One key a character: every byte but the continuation bytes of UTF-8.
  for (char byte : text) keys_sent_ += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

void TmuxSession::resize(int columns, int rows) const {
  tmux(
      {"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::close_terminal() const { tmux({"kill-pane", "-t", kSession}); }

void TmuxSession::record_output(const std::filesystem::path& file) const {
  tmux({"pipe-pane", "-o", "-t", kSession, "cat >> '" + file.string() + "'"});
}

std::vector<std::vector<ScreenCell>> TmuxSession::cells() const {
  return parse_capture(tmux({"capture-pane", "-p", "-e", "-N", "-t", kSession}));
}

ScreenCell TmuxSession::cell(int row, int column) const {
  return cells()[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::vector<std::string> TmuxSession::rows() const {
  std::vector<std::string> rows;
  for (const std::vector<ScreenCell>& line : cells()) {
    std::string text;
    for (const ScreenCell& cell : line) append_utf8(text, cell.character);
    rows.push_back(strip_trailing_blanks(std::move(text)));
  }
  return rows;
}

std::string TmuxSession::row(int row) const { return rows()[static_cast<std::size_t>(row - 1)]; }

std::string TmuxSession::screen() const {
  std::string all;
  for (const std::string& line : rows()) all += line + '\n';
  return all;
}

std::string TmuxSession::text(int row, int column, int length) const {
  std::vector<std::vector<ScreenCell>> all = cells();
  std::string text;
  for (int c = column; c < column + length && c <= kColumns; ++c) {
    append_utf8(text,
                all[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c - 1)].character);
  }
  return text;
}

std::string TmuxSession::format(const std::string& tmux_format) const {
  std::string value = tmux({"display-message", "-p", "-t", kSession, tmux_format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

Cursor TmuxSession::cursor() const {
  std::string value = format("#{cursor_x} #{cursor_y} #{cursor_flag}");
  Cursor cursor;
  std::istringstream in(value);
  int flag = 0;
  in >> cursor.column >> cursor.row >> flag;
  cursor.column += 1;
  cursor.row += 1;
  cursor.visible = flag != 0;
  return cursor;
}

bool TmuxSession::alternate_screen() const { return format("#{alternate_on}") == "1"; }

pid_t TmuxSession::pid() const { return static_cast<pid_t>(std::stol(format("#{pane_pid}"))); }

std::string TmuxSession::tty() const { return format("#{pane_tty}"); }

bool TmuxSession::wait_for(const std::function<bool()>& condition,
                           std::chrono::milliseconds deadline) const {
  auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::wait_for_text(const std::string& text, std::chrono::milliseconds deadline) const {
  return wait_for([&] { return screen().find(text) != std::string::npos; }, deadline);
}

std::uintmax_t TmuxSession::keys_reported() const {
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(wait_file_, missing);
  return missing ? 0 : size;
}

bool TmuxSession::wait_until_keys_read(std::chrono::milliseconds deadline) const {
  return wait_for([&] { return keys_reported() / 2 == static_cast<std::uintmax_t>(keys_sent_); },
                  deadline);
}

bool TmuxSession::wait_until_idle(std::chrono::milliseconds deadline) const {
  const auto until = std::chrono::steady_clock::now() + deadline;
  const auto waiting = static_cast<std::uintmax_t>(keys_sent_) * 2 + 1;
  std::uintmax_t reported = 0;
  const bool idle = wait_for(
      [&] {
        reported = keys_reported();
        return reported == waiting;
      },
      deadline);
  if (!idle) {
    std::fprintf(stderr, "wait_until_idle: %lld keys sent, %ju read, %s\n",
                 static_cast<long long>(keys_sent_), reported / 2,
                 reported % 2 != 0 ? "waiting" : "not waiting");
    return false;
  }
  // The program wrote all it drew before it began to wait: a marker written
  // to its terminal now comes through behind all of it.
  const std::string marker = "quor-idle-" + std::to_string(++markers_);
  const std::string sequence = "\033]2;" + marker + "\033\\";
  const int terminal = open(tty().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return false;
  const bool written =
      write(terminal, sequence.data(), sequence.size()) == static_cast<ssize_t>(sequence.size());
  close(terminal);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - std::chrono::steady_clock::now());
  return written && wait_for([&] { return format("#{pane_title}") == marker; }, left);
}

bool TmuxSession::dead() const { return format("#{pane_dead}") == "1"; }

bool TmuxSession::wait_for_exit(std::chrono::milliseconds deadline) const {
  return wait_for([&] { return dead(); }, deadline);
}

int TmuxSession::exit_status() const {
  std::string value = format("#{pane_dead_status}");
  if (!dead() || value.empty()) return -1;
  return std::stoi(value);
}

}  // namespace quor::e2e
