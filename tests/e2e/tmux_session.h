// End-to-end driver: a staged program running in a real terminal, a pane of
// a private tmux server, 80 x 25, TERM=tmux-256color, LANG=C.UTF-8.
//
//   WorkDirectory dir;                       // fresh temporary directory
//   dir.add_program("QUOR5.BIN");            // copied from the staged suite
//   dir.write_config("DEMO", 'N');           // QUOR-50.CFG
//   dir.add_source_file("demo/DEMO.DAT", "DEMO.DAT");
//   TmuxSession tmux(dir.path(), "./QUOR5.BIN");
//   ASSERT_TRUE(tmux.wait_for_text("Main Menu"));
//   tmux.send_key("F1");                     // tmux key names
//   tmux.send_text("Smith");                 // literal text
//   ASSERT_TRUE(tmux.wait_until_idle());     // every key read and acted on
//   EXPECT_EQ(tmux.row(1), "...");           // UTF-8, trailing blanks stripped
//   EXPECT_EQ(tmux.cell(1, 1).attribute(), 0x1E);
//
// Never sleep and hope: wait for the text (or for the program to wait for
// its next key) with a deadline, and after Esc wait for its effect before
// the next key.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <functional>
#include <string>
#include <vector>

namespace quor::e2e {

using namespace std::chrono_literals;

// Long enough for a sanitizer build on a busy machine; waits end as soon as
// their condition holds.
inline constexpr std::chrono::milliseconds kDeadline = 15s;

// The staged suite: $QUOR_SUITE_DIR, else the build's staging directory.
std::filesystem::path suite_directory();
// Whether the staged suite holds the program (its DOS file name).
bool suite_has(const std::string& dos_name);

// A fresh temporary working directory, removed with the object, so tests
// never touch the source tree or the staged suite.
class WorkDirectory {
 public:
  WorkDirectory();
  ~WorkDirectory();
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Copies a staged program; false when the suite lacks it.
  bool add_program(const std::string& dos_name);
  // The demo set-up most tests start from: the staged programs, a
  // configuration naming DEMO (sound off) and the demo table. Returns the
  // first program the suite lacks, or an empty text when all were copied.
  std::string add_demo(std::initializer_list<const char*> programs);
  // Copies a file of the source tree (e.g. "demo/DEMO.DAT").
  void add_source_file(const std::string& source_path, const std::string& name);
  void write_file(const std::string& name, const std::string& bytes, bool executable = false);
  // QUOR-50.CFG: default table, sound flag, data path (52 bytes).
  void write_config(const std::string& default_table, char sound_flag,
                    const std::string& data_path = "");
  std::string read_file(const std::string& name) const;
  bool has_file(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// One cell of the pane. Colours are terminal colour numbers (-1: the
// terminal's default); pc_foreground()/pc_background() give the PC colour
// the backend meant, attribute() the attribute byte.
struct ScreenCell {
  char32_t character = U' ';
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  int pc_foreground() const;  // -1 when not one of the backend's colours
  int pc_background() const;
  // Background x 16 + foreground, plus 128 when blinking; -1 for default colours.
  int attribute() const;
};

struct Cursor {
  int row = 0;  // 1-based
  int column = 0;
  bool visible = false;
};

class TmuxSession {
 public:
  // Starts `command` (a shell command line; TERM=tmux-256color is exported
  // first) in `directory`. `environment` adds NAME=VALUE settings; NO_COLOR,
  // QUOR_PRINTER and TMUX are not inherited from the test's environment.
  TmuxSession(const std::filesystem::path& directory, const std::string& command,
              const std::vector<std::string>& environment = {});
  // Kills this session's own server, and nothing else.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Who reads the keys sent: the suite's programs (counted, see
  // wait_until_idle), or a program outside the suite (a shell, a stand-in
  // script).
  enum class ReadBy { suite, other };
  // Keys by tmux name: F1 ... F12, BTab, Up, Down, Left, Right, Home, End,
  // PPage, NPage, IC, DC, Escape, Enter, BSpace, Tab, C-a ...; one key each.
  void send_key(const std::string& name, ReadBy reader = ReadBy::suite);
  void send_keys(const std::vector<std::string>& names, ReadBy reader = ReadBy::suite);
  // Literal text, UTF-8 (send-keys -l); one key a character.
  void send_text(const std::string& text, ReadBy reader = ReadBy::suite);
  // Resizes the window (the program sees SIGWINCH).
  void resize(int columns, int rows) const;
  // Closes the pane's terminal, as a terminal window closed by its user.
  void close_terminal() const;
  // From now on appends every byte the pane's programs write to `file`, for
  // what a screen capture cannot show (the cursor's shape).
  void record_output(const std::filesystem::path& file) const;

  // The screen as UTF-8 text, trailing blanks stripped.
  std::vector<std::string> rows() const;
  std::string row(int row) const;  // 1-based
  std::string screen() const;      // all rows joined with '\n', for messages
  // Text of `length` cells from (row, column), 1-based, blanks kept.
  std::string text(int row, int column, int length) const;
  // 25 rows of 80 cells; cells past the end of what tmux reports are blank
  // in default colours.
  std::vector<std::vector<ScreenCell>> cells() const;
  ScreenCell cell(int row, int column) const;

  Cursor cursor() const;
  bool alternate_screen() const;
  // Any tmux format of the pane (display -p), e.g. "#{pane_tty}".
  std::string format(const std::string& tmux_format) const;
  pid_t pid() const;
  std::string tty() const;

  // Polls until `text` is on the screen; false at the deadline.
  bool wait_for_text(const std::string& text, std::chrono::milliseconds deadline = kDeadline) const;
  // Polls until the suite's program in the pane has read every key sent to
  // the suite and waits for the next with nothing unread, then until the
  // pane shows everything it drew; false at the deadline. What it waits on
  // is reported, never guessed from a pause: the program keeps the count of
  // keys it read in a file of the session's (QUOR_TEST_WAIT_FILE, see the
  // terminal backend), and a marker written to the pane's terminal after
  // the program's output has come through when tmux shows it in the pane's
  // title. (A program under a file-size limit too small for that file
  // cannot keep the count: wait for what the screen shows instead.)
  bool wait_until_idle(std::chrono::milliseconds deadline = kDeadline) const;
  // Polls until the suite's programs in the pane have read every key sent
  // to the suite, busy or not; false at the deadline.
  bool wait_until_keys_read(std::chrono::milliseconds deadline = kDeadline) const;
  // Polls until `condition` holds; false at the deadline.
  bool wait_for(const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = kDeadline) const;
  // Polls until the pane's command has ended (the pane stays, dead).
  bool wait_for_exit(std::chrono::milliseconds deadline = kDeadline) const;
  bool dead() const;
  int exit_status() const;  // of the dead pane's command; -1 while it runs

 private:
  std::string tmux(std::vector<std::string> arguments) const;
  std::string socket_;
  std::string socket_path_;  // removed with the server
  // The keys read as reported (twice the count, plus one while waiting).
  std::uintmax_t keys_reported() const;
  std::filesystem::path wait_file_;
  std::int64_t keys_sent_ = 0;
  mutable int markers_ = 0;
};

// Runs a command (no shell), returns its exit status and standard output.
struct CommandOutput {
  int status = -1;
  std::string output;
};
CommandOutput run_command(const std::vector<std::string>& arguments);

}  // namespace quor::e2e
