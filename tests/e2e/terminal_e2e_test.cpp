// The terminal backend in a real terminal: what the probe program's display
// memory looks like in tmux, which DOS codes the keys give, and that every
// way out leaves the terminal as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

// The probe runs between two snapshots of the line settings; the shell
// reports its exit status on the normal screen afterwards and keeps the
// pane alive, so the cursor the probe left can be seen.
constexpr const char* kProbeCommand =
    "stty -a > before.txt; ./PROBE; echo \"EXIT $?\"; stty -a > after.txt; echo DONE; "
    "exec sleep 600";

class TerminalProbe : public ::testing::Test {
 protected:
  // `terminal_type` replaces tmux-256color, to see how the backend meets
  // terminals with fewer colours.
  // `prelude` runs first, on the user's own screen.
  void start(const std::vector<std::string>& environment = {},
             const std::string& terminal_type = "", const std::string& prelude = "") {
    std::filesystem::copy_file(QUOR_TERMINAL_PROBE, directory_.path() / "PROBE");
    std::string command = prelude + kProbeCommand;
    if (!terminal_type.empty()) command = "export TERM=" + terminal_type + "; " + command;
    tmux_ = std::make_unique<TmuxSession>(directory_.path(), command, environment);
    ASSERT_TRUE(tmux_->wait_for_text("PROBE")) << tmux_->screen();
  }

  // Sends a key and waits until the probe has shown it.
  void press(const std::string& name) {
    tmux_->send_key(name);
    wait_for_key();
  }
  void type(const std::string& text) {
    tmux_->send_text(text);
    wait_for_key();
  }
  void wait_for_key() {
    ++keys_;
    ASSERT_TRUE(tmux_->wait_for_text("KEY " + std::to_string(keys_) + ":")) << tmux_->screen();
  }

  std::vector<std::string> logged_keys() const {
    std::vector<std::string> keys;
    std::istringstream in(directory_.read_file("keys.log"));
    for (std::string line; std::getline(in, line);) keys.push_back(line);
    return keys;
  }

  // The probe has ended with `status` on the normal screen, and the line
  // settings are what they were before it started.
  void expect_terminal_restored(const std::string& status) {
    ASSERT_TRUE(tmux_->wait_for_text("DONE")) << tmux_->screen();
    EXPECT_NE(tmux_->screen().find("EXIT " + status), std::string::npos) << tmux_->screen();
    EXPECT_FALSE(tmux_->alternate_screen());
    EXPECT_TRUE(tmux_->cursor().visible);
    EXPECT_EQ(directory_.read_file("after.txt"), directory_.read_file("before.txt"));
  }

  pid_t probe_pid() const { return std::stoi(directory_.read_file("probe.pid")); }

  WorkDirectory directory_;
  std::unique_ptr<TmuxSession> tmux_;
  int keys_ = 0;
};

TEST_F(TerminalProbe, DisplayMemoryShowsWithPcCharactersAndColours) {
  start();
  EXPECT_EQ(tmux_->row(1), "╔══╗ PROBE");
  EXPECT_EQ(tmux_->text(4, 1, 10), "☺↑↓◄⌂é▀  Z");
  EXPECT_EQ(tmux_->text(25, 80, 1), "E");
  EXPECT_TRUE(tmux_->alternate_screen());
  EXPECT_FALSE(tmux_->cursor().visible);

  std::vector<std::vector<ScreenCell>> cells = tmux_->cells();
  EXPECT_EQ(cells[0][0].attribute(), 0x1E) << "yellow on blue";
  EXPECT_EQ(cells[0][0].foreground, 227);
  EXPECT_EQ(cells[0][0].background, 19);
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(cells[1][static_cast<std::size_t>(colour)].attribute(), colour) << colour;
  }
  for (int colour = 0; colour < 8; ++colour) {
    EXPECT_EQ(cells[2][static_cast<std::size_t>(colour)].attribute(), colour << 4 | 15) << colour;
  }
  EXPECT_TRUE(cells[2][9].blink);
  EXPECT_EQ(cells[2][9].attribute(), 0x8E);
  EXPECT_EQ(cells[2][19].attribute(), 0x70);
}

TEST_F(TerminalProbe, KeysArriveAsDosCodes) {
  start();
  struct Case {
    const char* tmux_key;
    const char* logged;
  };
  const Case cases[] = {
      {"F1", "00 3B"},   {"F10", "00 44"},   {"F12", "00 86"},   {"BTab", "00 0F"},
      {"Home", "00 47"}, {"End", "00 4F"},   {"Up", "00 48"},    {"Down", "00 50"},
      {"Left", "00 4B"}, {"Right", "00 4D"}, {"PPage", "00 49"}, {"NPage", "00 51"},
      {"IC", "00 52"},   {"DC", "00 53"},    {"Enter", "0D"},    {"BSpace", "08"},
      {"Tab", "09"},     {"Escape", "1B"},   {"C-a", "01"},      {"C-c", "03"},
  };
  for (const Case& c : cases) press(c.tmux_key);
  type("é");
  // A character the PC has no code for is refused: the next key is the next
  // one logged.
  tmux_->send_text("€");
  type("z");
  std::vector<std::string> logged = logged_keys();
  ASSERT_EQ(logged.size(), std::size(cases) + 2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(logged[i], cases[i].logged) << cases[i].tmux_key;
  }
  EXPECT_EQ(logged[std::size(cases)], "82");
  EXPECT_EQ(logged[std::size(cases) + 1], "7A");
}

TEST_F(TerminalProbe, ShiftTabIsKnownWhereTerminfoLacksIt) {
  start({}, "vt100");  // no kcbt
  press("BTab");
  EXPECT_EQ(logged_keys(), std::vector<std::string>{"00 0F"});
}

TEST_F(TerminalProbe, CursorIsShownWherePlacedAndHiddenAgain) {
  start();
  type("c");
  Cursor cursor = tmux_->cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 10);
  EXPECT_EQ(cursor.column, 20);
  type("h");
  EXPECT_FALSE(tmux_->cursor().visible);
}

TEST_F(TerminalProbe, ReadWithTimeoutReturnsWithoutAKey) {
  start();
  type("w");
  EXPECT_TRUE(tmux_->wait_for_text("TIMEOUT")) << tmux_->screen();
}

TEST_F(TerminalProbe, NormalReturnRestoresTheTerminal) {
  start();
  type("c");  // a block cursor to take back
  tmux_->send_text("q");
  expect_terminal_restored("0");
}

TEST_F(TerminalProbe, EndProgramExitsWithItsStatus) {
  start();
  tmux_->send_text("x");
  expect_terminal_restored("3");
}

TEST_F(TerminalProbe, AnExceptionEndsWithAMessageAndARestoredTerminal) {
  start();
  tmux_->send_text("e");
  expect_terminal_restored("1");
  EXPECT_NE(tmux_->screen().find("probe failure"), std::string::npos) << tmux_->screen();
}

TEST_F(TerminalProbe, SigtermRestoresTheTerminal) {
  start();
  ASSERT_EQ(kill(probe_pid(), SIGTERM), 0);
  expect_terminal_restored("143");
}

TEST_F(TerminalProbe, SigintFromOutsideRestoresTheTerminal) {
  start();
  ASSERT_EQ(kill(probe_pid(), SIGINT), 0);
  expect_terminal_restored("130");
}

TEST_F(TerminalProbe, AbortRestoresTheTerminal) {
  start();
  tmux_->send_text("A");
  expect_terminal_restored("134");
}

TEST_F(TerminalProbe, SegmentationFaultRestoresTheTerminal) {
  start();
  tmux_->send_text("V");
  ASSERT_TRUE(tmux_->wait_for_text("DONE")) << tmux_->screen();
  EXPECT_FALSE(tmux_->alternate_screen());
  EXPECT_EQ(directory_.read_file("after.txt"), directory_.read_file("before.txt"));
}

TEST_F(TerminalProbe, HangupEndsTheProgram) {
  start();
  ASSERT_EQ(kill(probe_pid(), SIGHUP), 0);
  ASSERT_TRUE(tmux_->wait_for_text("DONE")) << tmux_->screen();
  EXPECT_EQ(directory_.read_file("after.txt"), directory_.read_file("before.txt"));
}

// The window closes while the shell that started the probe ignores SIGHUP,
// so none is passed on: the probe must see the terminal gone and end rather
// than wait on it in a spin.
TEST_F(TerminalProbe, ClosedTerminalEndsTheProgramWithoutASignal) {
  std::filesystem::copy_file(QUOR_TERMINAL_PROBE, directory_.path() / "PROBE");
  tmux_ = std::make_unique<TmuxSession>(directory_.path(), "trap '' HUP; ./PROBE; true");
  ASSERT_TRUE(tmux_->wait_for_text("PROBE")) << tmux_->screen();
  const pid_t probe = probe_pid();
  tmux_->close_terminal();
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (kill(probe, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  const bool still_running = kill(probe, 0) == 0;
  if (still_running) kill(probe, SIGKILL);
  EXPECT_FALSE(still_running) << "the probe kept running without its terminal";
}

// The shell runs on the suite's own screen, cleared in bright green on
// black with the announcement on top: none of the user's own screen shows
// there, and none of the shell's session is left on the user's screen when
// the program ends.
TEST_F(TerminalProbe, ShellRunsOnAClearedScreenOfItsOwnAndTheDisplayComesBackExactly) {
  start({}, "", "export SHELL=/bin/sh; echo USER SCREEN LINE; ");
  type("c");
  std::vector<std::vector<ScreenCell>> before = tmux_->cells();
  tmux_->send_text("S");
  ++keys_;
  ASSERT_TRUE(tmux_->wait_for_text("SHELL ANNOUNCEMENT")) << tmux_->screen();
  EXPECT_TRUE(tmux_->alternate_screen());
  EXPECT_EQ(tmux_->row(1), "SHELL ANNOUNCEMENT");
  EXPECT_EQ(tmux_->screen().find("USER SCREEN LINE"), std::string::npos) << tmux_->screen();
  EXPECT_EQ(tmux_->screen().find("PROBE"), std::string::npos) << tmux_->screen();
  ScreenCell first = tmux_->cell(1, 1);
  EXPECT_EQ(first.pc_foreground(), 10) << "bright green";
  EXPECT_EQ(first.pc_background(), 0);
  for (auto [row, column] : {std::pair{1, 80}, std::pair{12, 40}, std::pair{25, 80}}) {
    EXPECT_EQ(tmux_->cell(row, column).pc_background(), 0) << row << "," << column;
  }
  ASSERT_TRUE(tmux_->wait_for([&] { return tmux_->cursor().row == 2; })) << tmux_->screen();
  tmux_->send_text("echo INSIDE-$((6*7))", TmuxSession::ReadBy::other);
  tmux_->send_key("Enter", TmuxSession::ReadBy::other);
  ASSERT_TRUE(tmux_->wait_for_text("INSIDE-42")) << tmux_->screen();
  tmux_->send_text("exit", TmuxSession::ReadBy::other);
  tmux_->send_key("Enter", TmuxSession::ReadBy::other);
  ASSERT_TRUE(tmux_->wait_for_text("SHELL RETURNED")) << tmux_->screen();
  ASSERT_TRUE(tmux_->wait_until_idle());
  EXPECT_TRUE(tmux_->alternate_screen());
  // Exactly the screen of before, but for the lines that show the S and
  // what the shell returned.
  std::vector<std::vector<ScreenCell>> after = tmux_->cells();
  EXPECT_EQ(tmux_->row(6), "KEY 2: 53");
  for (std::size_t row = 0; row < before.size(); ++row) {
    if (row == 5 || row == 8) continue;
    for (std::size_t column = 0; column < before[row].size(); ++column) {
      EXPECT_EQ(after[row][column].character, before[row][column].character)
          << row << "," << column;
      EXPECT_EQ(after[row][column].attribute(), before[row][column].attribute())
          << row << "," << column;
    }
  }
  Cursor cursor = tmux_->cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 10);
  EXPECT_EQ(cursor.column, 20);
  type("z");  // still reading keys
  tmux_->send_text("q");
  expect_terminal_restored("0");
  const std::string screen = tmux_->screen();
  EXPECT_NE(screen.find("USER SCREEN LINE"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("INSIDE-42"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("SHELL ANNOUNCEMENT"), std::string::npos) << screen;
}

// $SHELL names nothing that can be started: the program hears so and goes
// on, on its own screen, without the shell's screen flashing up.
TEST_F(TerminalProbe, ShellThatCannotStartIsReportedAndTheProgramGoesOn) {
  directory_.write_file("notes.txt", "not a program\n");
  directory_.write_file("garbage", "\x01\x02 neither a script nor a program\n", true);
  const std::string here = directory_.path().string();
  const std::string shells[] = {
      "/nonexistent/shell",  // missing
      here + "/notes.txt",   // not executable
      here,                  // a directory
      here + "/garbage",     // executable, but exec refuses it
      "garbage",             // not an absolute path
  };
  for (const std::string& shell : shells) {
    SCOPED_TRACE(shell);
    keys_ = 0;
    std::filesystem::remove(directory_.path() / "PROBE");
    std::filesystem::remove(directory_.path() / "keys.log");
    // tmux gives its panes its own SHELL: the probe's is set in the pane.
    start({}, "", "export SHELL='" + shell + "'; ");
    type("S");
    ASSERT_TRUE(tmux_->wait_for_text("SHELL FAILED")) << tmux_->screen();
    EXPECT_TRUE(tmux_->alternate_screen());
    EXPECT_EQ(tmux_->row(1), "╔══╗ PROBE");
    type("z");
    tmux_->send_text("q");
    expect_terminal_restored("0");
  }
}

TEST_F(TerminalProbe, HandOverKeepsTheScreenTheLineSettingsAndTheTypeahead) {
  directory_.write_file("NEXT",
                        "#!/bin/sh\n"
                        "stty -a > next.txt\n"
                        "old=$(stty -g); stty raw -echo\n"
                        "key=$(dd bs=1 count=1 2>/dev/null)\n"
                        "stty \"$old\"\n"
                        "echo \"NEXT GOT [$key]\"\n",
                        true);
  start();
  // The key after H is typed before the probe hands over.
  tmux_->send_text("Hk");
  ASSERT_TRUE(tmux_->wait_for_text("NEXT GOT [k]")) << tmux_->screen();
  // No shell screen in between: still the alternate screen, the probe's
  // picture behind the next program's output.
  EXPECT_TRUE(tmux_->alternate_screen());
  EXPECT_EQ(tmux_->row(1), "╔══╗ PROBE");
  EXPECT_EQ(directory_.read_file("next.txt"), directory_.read_file("before.txt"));
}

TEST_F(TerminalProbe, HandOverToACursesProgramKeepsTheTypeahead) {
  std::filesystem::copy_file(QUOR_TERMINAL_PROBE, directory_.path() / "NEXT");
  start();
  tmux_->send_text("Hz");
  // The second probe counts its keys from 1: its first is the z.
  ASSERT_TRUE(tmux_->wait_for_text("KEY 1: 7A")) << tmux_->screen();
  EXPECT_TRUE(tmux_->alternate_screen());
  tmux_->send_text("q");
  expect_terminal_restored("0");
}

// The next program may never show a cursor and so never restore its shape;
// the steady block must not outlive the program that asked for it. The
// terminal type here tells "steady block" (\E[2 q) from "the user's shape"
// (\E[0 q), which tmux-256color writes alike.
TEST_F(TerminalProbe, HandOverGivesTheCursorShapeBack) {
  const std::filesystem::path terminfo = directory_.path() / "terminfo";
  directory_.write_file("shape.src",
                        "quor-shape|tmux-256color with a distinct cursor reset,\n"
                        "\tSe=\\E[0 q, use=tmux-256color,\n");
  CommandOutput compiled = run_command(
      {"tic", "-x", "-o", terminfo.string(), (directory_.path() / "shape.src").string()});
  if (compiled.status != 0) GTEST_SKIP() << "tic cannot compile a terminal type";
  directory_.write_file("NEXT", "#!/bin/sh\necho NEXT STARTED\n", true);
  start({"TERMINFO=" + terminfo.string()}, "quor-shape");
  const std::filesystem::path output = directory_.path() / "output.log";
  tmux_->record_output(output);
  type("c");
  tmux_->send_text("H");
  ASSERT_TRUE(tmux_->wait_for([&] {
    return directory_.read_file("output.log").find("NEXT STARTED") != std::string::npos;
  })) << tmux_->screen();
  const std::string written = directory_.read_file("output.log");
  const std::size_t block = written.rfind("\x1b[2 q");
  ASSERT_NE(block, std::string::npos) << "the probe showed no block cursor";
  const std::size_t reset = written.rfind("\x1b[0 q");
  ASSERT_NE(reset, std::string::npos) << "the cursor shape was not given back";
  EXPECT_GT(reset, block);
  EXPECT_LT(reset, written.find("NEXT STARTED"));
}

TEST_F(TerminalProbe, FailedHandOverReportsTheReasonAndGoesOn) {
  start();
  type("H");
  EXPECT_TRUE(tmux_->wait_for_text("HAND-OVER FAILED: No such file or directory"))
      << tmux_->screen();
  type("z");
  tmux_->send_text("q");
  expect_terminal_restored("0");
}

TEST_F(TerminalProbe, SmallTerminalShowsANoticeAndRepaintsWhenItGrows) {
  start();
  tmux_->resize(60, 20);
  ASSERT_TRUE(tmux_->wait_for_text("Please make this terminal at least 80 x 25."))
      << tmux_->screen();
  tmux_->resize(80, 25);
  ASSERT_TRUE(tmux_->wait_for_text("PROBE")) << tmux_->screen();
  EXPECT_EQ(tmux_->row(1), "╔══╗ PROBE");
  EXPECT_EQ(tmux_->text(25, 80, 1), "E");
  // The resizes never reached the program as keys.
  type("z");
  EXPECT_EQ(logged_keys(), std::vector<std::string>{"7A"});
}

TEST_F(TerminalProbe, NoColorGivesMonochrome) {
  start({"NO_COLOR=1"});
  type("m");
  EXPECT_TRUE(tmux_->wait_for_text("MODE 7"));
  ScreenCell reverse = tmux_->cell(3, 20);
  EXPECT_TRUE(reverse.reverse);
  EXPECT_EQ(reverse.foreground, -1);
  EXPECT_TRUE(tmux_->cell(3, 21).bold);
  EXPECT_TRUE(tmux_->cell(3, 10).blink);
}

TEST_F(TerminalProbe, EightColourTerminalShowsBrightColoursBold) {
  start({}, "xterm");
  ScreenCell yellow_on_blue = tmux_->cell(1, 1);
  EXPECT_EQ(yellow_on_blue.foreground, 3);  // ANSI yellow
  EXPECT_EQ(yellow_on_blue.background, 4);  // ANSI blue
  EXPECT_TRUE(yellow_on_blue.bold);
  ScreenCell red = tmux_->cell(2, 5);  // PC colour 4
  EXPECT_EQ(red.foreground, 1);
  EXPECT_FALSE(red.bold);
}

TEST_F(TerminalProbe, TerminalWithoutColoursIsMonochrome) {
  start({}, "vt100");
  type("m");
  EXPECT_TRUE(tmux_->wait_for_text("MODE 7"));
  EXPECT_EQ(tmux_->cell(1, 1).foreground, -1);
  EXPECT_TRUE(tmux_->cell(3, 20).reverse);
}

TEST_F(TerminalProbe, ColourTerminalIsMode3) {
  start();
  type("m");
  EXPECT_TRUE(tmux_->wait_for_text("MODE 3"));
}

TEST_F(TerminalProbe, NonUtf8LocaleDrawsAsciiLookAlikes) {
  start({"LANG=C", "LC_ALL=C"});
  EXPECT_EQ(tmux_->row(1), "+--+ PROBE");
  EXPECT_EQ(tmux_->text(4, 1, 10), "o^v<^e#  Z");
}

TEST_F(TerminalProbe, FilePrinterReceivesTheJob) {
  start({"QUOR_PRINTER=file:out.prn"});
  type("p");
  EXPECT_TRUE(tmux_->wait_for_text("PRINTER 90")) << tmux_->screen();
  EXPECT_EQ(directory_.read_file("out.prn"), "JOB\r\n");
}

TEST_F(TerminalProbe, NoPrinterIsNotSelected) {
  start({"QUOR_PRINTER=none"});
  type("p");
  EXPECT_TRUE(tmux_->wait_for_text("PRINTER 80")) << tmux_->screen();
}

// Nothing set and no print server (the CUPS library finds no destination):
// the jobs go to LPT1.PRN, the first says so, and the spooler commands on
// the search path are never run.
TEST_F(TerminalProbe, WithNoPrinterJobsGoToLpt1PrnAndTheFirstSaysSo) {
  const std::string ran = (directory_.path() / "ran").string();
  for (const char* name : {"lpstat", "lp"}) {
    directory_.write_file(name, "#!/bin/sh\necho \"$0\" >> '" + ran + "'\n", true);
  }
  const char* path = std::getenv("PATH");
  start({"CUPS_SERVER=/nonexistent/quor-e2e/cups.sock", "HOME=" + directory_.path().string(),
         "PATH=" + directory_.path().string() + ":" + (path ? path : "/usr/bin:/bin")});
  type("p");
  EXPECT_TRUE(tmux_->wait_for_text("NOTICE Printed To LPT1.PRN In This Directory."))
      << tmux_->screen();
  EXPECT_EQ(tmux_->row(8), "PRINTER 90");
  type("p");
  EXPECT_TRUE(tmux_->wait_for([&] { return tmux_->row(9) == "NOTICE"; })) << tmux_->screen();
  EXPECT_TRUE(tmux_->wait_for([&] { return directory_.read_file("LPT1.PRN") == "JOB\r\nJOB\r\n"; }))
      << directory_.read_file("LPT1.PRN");
  EXPECT_FALSE(directory_.has_file("ran")) << directory_.read_file("ran");
}

// Started in a terminal smaller than 80 x 25: the program asks the terminal
// once to grow, says what it has and what it needs, and no key reaches the
// hidden screen (each rings the bell) until the terminal has grown.
TEST_F(TerminalProbe, SmallTerminalAtStartIsAskedToGrowAndKeysWaitForIt) {
  std::filesystem::copy_file(QUOR_TERMINAL_PROBE, directory_.path() / "PROBE");
  tmux_ = std::make_unique<TmuxSession>(
      directory_.path(), std::string("while [ ! -e go ]; do sleep 0.05; done; ") + kProbeCommand);
  tmux_->resize(70, 24);
  ASSERT_TRUE(
      tmux_->wait_for([&] { return tmux_->format("#{pane_width}x#{pane_height}") == "70x24"; }));
  const std::filesystem::path output = directory_.path() / "output.log";
  tmux_->record_output(output);
  directory_.write_file("go", "");
  ASSERT_TRUE(tmux_->wait_for_text("Please make this terminal at least 80 x 25. It is 70 x 24."))
      << tmux_->screen();
  tmux_->send_keys({"Down", "1", "q"});
  ASSERT_TRUE(tmux_->wait_for([&] {
    const std::string written = directory_.read_file("output.log");
    return std::count(written.begin(), written.end(), '\a') >= 3;
  })) << "three keys, three bells";
  const std::string written = directory_.read_file("output.log");
  const std::string request = "\x1b[8;25;80t";
  ASSERT_NE(written.find(request), std::string::npos);
  EXPECT_EQ(written.find(request), written.rfind(request)) << "asked once";
  tmux_->resize(80, 25);
  ASSERT_TRUE(tmux_->wait_for_text("PROBE")) << tmux_->screen();
  EXPECT_EQ(tmux_->row(1), "╔══╗ PROBE");
  type("z");
  EXPECT_EQ(logged_keys(), std::vector<std::string>{"7A"});
}

// Two days of melody that no one can hear (an effect, then the error
// signal, which rings the bell at once): the next key answers.
TEST_F(TerminalProbe, InaudibleSoundsDoNotHoldUpTheKeys) {
  start();
  type("l");
  tmux_->send_text("z");
  EXPECT_TRUE(tmux_->wait_for_text("KEY 2: 7A")) << tmux_->screen();
  EXPECT_NE(tmux_->screen().find("PLAYED"), std::string::npos) << tmux_->screen();
}

// A terminal that cannot place the cursor is refused with one line, before
// anything is drawn or the line settings are touched.
TEST_F(TerminalProbe, TerminalThatCannotPlaceTheCursorIsRefused) {
  std::filesystem::copy_file(QUOR_TERMINAL_PROBE, directory_.path() / "PROBE");
  tmux_ = std::make_unique<TmuxSession>(
      directory_.path(),
      "stty -a > before.txt; TERM=dumb ./PROBE 2> error.txt; echo \"EXIT $?\"; "
      "stty -a > after.txt; echo DONE; exec sleep 600");
  ASSERT_TRUE(tmux_->wait_for_text("DONE")) << tmux_->screen();
  EXPECT_NE(tmux_->screen().find("EXIT 1"), std::string::npos) << tmux_->screen();
  EXPECT_FALSE(directory_.has_file("probe.pid")) << "the program ran";
  EXPECT_EQ(directory_.read_file("after.txt"), directory_.read_file("before.txt"));
  const std::string error = directory_.read_file("error.txt");
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_NE(error.find("\"dumb\" cannot place the cursor"), std::string::npos) << error;
}

// Hundreds of small updates, each sent as only what changed, leave the
// terminal showing exactly the display memory, on terminals of every depth.
TEST_F(TerminalProbe, UpdatesOfOnlyWhatChangedShowTheDisplayExactly) {
  struct Case {
    const char* terminal_type;
    std::vector<std::string> environment;
    platform::ColourDepth depth;
  };
  const Case cases[] = {
      {"", {}, platform::ColourDepth::colours_256},
      // A terminal type that can repeat a character and joins codes: tmux
      // draws what it is told in xterm's terms too.
      {"xterm-256color", {}, platform::ColourDepth::colours_256},
      {"xterm", {}, platform::ColourDepth::colours_8},
      {"", {"NO_COLOR=1"}, platform::ColourDepth::monochrome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal_type);
    keys_ = 0;
    std::filesystem::remove(directory_.path() / "PROBE");
    std::filesystem::remove(directory_.path() / "expected.txt");
    start(c.environment, c.terminal_type);
    type("r");
    ASSERT_TRUE(tmux_->wait_until_idle());
    std::istringstream expected(directory_.read_file("expected.txt"));
    std::vector<std::vector<ScreenCell>> shown = tmux_->cells();
    int wrong = 0;
    for (int row = 0; row < 25; ++row) {
      std::string attributes, characters;
      ASSERT_TRUE(expected >> attributes >> characters);
      if (row == 5) continue;  // the key line
      for (int column = 0; column < 80; ++column) {
        auto byte = [](const std::string& hex, int at) {
          return static_cast<std::uint8_t>(
              std::stoi(hex.substr(static_cast<std::size_t>(at * 2), 2), nullptr, 16));
        };
        const std::uint8_t attribute = byte(attributes, column);
        const std::uint8_t character = byte(characters, column);
        const platform::CellStyle style = platform::cell_style(attribute, c.depth);
        const ScreenCell& cell =
            shown[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        char32_t glyph = platform::cp437_to_unicode(character);
        bool same = cell.character == glyph && cell.foreground == style.foreground &&
                    cell.background == style.background && cell.bold == style.bold &&
                    cell.blink == style.blink && cell.reverse == style.reverse;
        if (!same && ++wrong <= 5) {
          ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << ": attribute "
                        << int(attribute) << " character " << int(character);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    tmux_->send_text("q");
    expect_terminal_restored("0");
  }
}

}  // namespace
}  // namespace quor::e2e
