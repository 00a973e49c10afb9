// The staged title and menu in a real terminal: what the user sees, a
// sub-menu, a missing module, a module started and left, the whole chain
// from the title, the way out, and the demo directory of `make run`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

constexpr int kHighlight = 0x3F;     // 15 on 3
constexpr int kItem = 0x30;          // 0 on 3
constexpr int kWhiteOnBlue = 0x1F;   // 15 on 1
constexpr int kYellowOnBlue = 0x1E;  // 14 on 1

// Waits until the cell shows the attribute (the highlight moves after the
// key has been read, so there is nothing else to wait for).
bool wait_for_attribute(const TmuxSession& tmux, int row, int column, int attribute) {
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    if (tmux.cell(row, column).attribute() == attribute) return true;
    std::this_thread::sleep_for(25ms);
  }
  return false;
}

bool wait_for_text_gone(const TmuxSession& tmux, const std::string& text) {
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    if (tmux.screen().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(25ms);
  }
  return false;
}

// A module that is not part of the suite, as the menu sees one: it shows a
// marker, keeps the terminal settings it was given, waits for a key and
// starts the menu again by its lower-case name, as the modules do.
constexpr const char* kStandIn = R"(#!/bin/sh
stty -a > module-stty.tmp
mv module-stty.tmp module-stty.txt
printf '\033[H\033[2JSTAND-IN SEVEN READY\n'
saved=$(stty -g)
stty -icanon -echo min 1 time 0
dd bs=1 count=1 > /dev/null 2>&1
stty "$saved"
for file in *; do
  case $file in [Qq][Uu][Oo][Rr]5.[Bb][Ii][Nn]) exec "./$file" ;; esac
done
exit 1
)";

class MenuEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite_has("QUOR5.BIN")) GTEST_SKIP() << "the menu is not staged in " << suite_directory();
    ASSERT_TRUE(dir.add_program("QUOR5.BIN"));
    dir.write_config("DEMO", 'N');
  }
  WorkDirectory dir;
};

TEST_F(MenuEndToEnd, MainMenuAsTheUserSeesIt) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());

  EXPECT_EQ(tmux.text(1, 1, 1), "┌");
  EXPECT_EQ(tmux.text(25, 80, 1), "┘");
  EXPECT_EQ(tmux.text(1, 46, 19), "[Free Disk Space C:");
  EXPECT_EQ(tmux.text(1, 79, 2), "]┐");
  EXPECT_EQ(tmux.cell(1, 46).attribute(), kWhiteOnBlue);
  EXPECT_EQ(tmux.text(2, 4, 23), "       Main Menu       ");
  EXPECT_EQ(tmux.cell(2, 11).attribute(), 0x06);
  EXPECT_EQ(tmux.text(3, 4, 23), std::string(23, '_'));
  EXPECT_EQ(tmux.cell(3, 4).attribute(), 0x0E);
  EXPECT_EQ(tmux.cell(4, 4).attribute(), 0x3E);

  const char* items[] = {" Set Up             1 ", " Listings Menu      2 ",
                         " Calculations Menu  3 ", " Maintenance Menu   4 ",
                         " Table To ASCII     5 ", " Synastry           6 ",
                         " 2nd Progressions   7 ", " EXIT QUOR-5.0      E "};
  for (int i = 0; i < 8; ++i) {
    int row = 5 + 2 * i;
    EXPECT_EQ(tmux.text(row, 4, 22), items[i]);
    EXPECT_EQ(tmux.cell(row, 4).attribute(), i == 0 ? kHighlight : kItem) << "row " << row;
  }
  EXPECT_EQ(tmux.text(22, 5, 70),
            "↑ ↓ ◄┘ 1 2 3 4 5 E Tab F1 F2 Esc F10        Are The Valid Key Strokes.");
  EXPECT_EQ(tmux.cell(22, 5).attribute(), kYellowOnBlue);
  EXPECT_EQ(tmux.cell(22, 49).attribute(), kWhiteOnBlue);
  EXPECT_EQ(tmux.text(24, 5, 73),
            "F1 - Help   F2 - Previous Menu   Esc - Exit Quor-5.0   F10 - Shell To DOS");
  EXPECT_EQ(tmux.cell(24, 5).attribute(), kYellowOnBlue);
  EXPECT_EQ(tmux.cell(24, 8).attribute(), kWhiteOnBlue);
  EXPECT_FALSE(tmux.cursor().visible);

  // Up from the first item wraps to the last.
  tmux.send_key("Up");
  ASSERT_TRUE(wait_for_attribute(tmux, 19, 4, kHighlight)) << tmux.screen();
  EXPECT_EQ(tmux.cell(5, 4).attribute(), kItem);
}

TEST_F(MenuEndToEnd, SubMenuOpensAndF2GoesBack) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes."));
  ASSERT_TRUE(tmux.wait_until_idle());
  std::vector<std::string> main_menu = tmux.rows();

  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Solar Return")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(6, 22, 23), "     Sub Menu Two      ");
  EXPECT_EQ(tmux.text(21, 22, 22), " Solar Return       7 ");
  EXPECT_EQ(tmux.cell(9, 22).attribute(), kHighlight);

  tmux.send_key("F2");
  ASSERT_TRUE(wait_for_text_gone(tmux, "Sub Menu Two")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.rows(), main_menu);
  EXPECT_EQ(tmux.cell(5, 4).attribute(), kHighlight);
}

TEST_F(MenuEndToEnd, MissingModuleShowsTheProblemBox) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes."));
  ASSERT_TRUE(tmux.wait_until_idle());
  std::vector<std::string> main_menu = tmux.rows();

  tmux.send_key("6");
  ASSERT_TRUE(tmux.wait_for_text("That Module (BIVEX.EXE) Was Not Found.")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_NE(tmux.row(11).find("Problem"), std::string::npos);
  EXPECT_EQ(tmux.text(14, 17, 16), "Hit any key. . .");
  EXPECT_EQ(tmux.cell(13, 17).attribute(), kWhiteOnBlue);
  Cursor cursor = tmux.cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 14);
  EXPECT_EQ(cursor.column, 33);

  tmux.send_key("x");
  ASSERT_TRUE(wait_for_text_gone(tmux, "Was Not Found")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.rows(), main_menu);
  EXPECT_FALSE(tmux.cursor().visible);
  EXPECT_FALSE(dir.has_file("BIVEX.EXE"));
}

// F10: the announcement alone on a cleared screen (none of what the user
// had on the terminal before the suite), the shell there, and the menu back
// exactly as it was; the shell's session is gone when the suite has ended.
TEST_F(MenuEndToEnd, ShellRunsOnAClearedScreenAndTheMenuComesBack) {
  TmuxSession tmux(dir.path(),
                   "export SHELL=/bin/sh; echo BUILD OUTPUT OF THE USER; ./QUOR5.BIN; "
                   "echo SUITE ENDED; exec sleep 600");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes."));
  ASSERT_TRUE(tmux.wait_until_idle());
  std::vector<std::string> main_menu = tmux.rows();

  tmux.send_key("F10");
  ASSERT_TRUE(tmux.wait_for_text("Quor-5.0 To DOS Shell.")) << tmux.screen();
  EXPECT_EQ(tmux.row(1), "Quor-5.0 To DOS Shell.   Type EXIT To Return.");
  EXPECT_EQ(tmux.cell(1, 1).pc_foreground(), 10);
  EXPECT_EQ(tmux.screen().find("BUILD OUTPUT"), std::string::npos) << tmux.screen();
  EXPECT_TRUE(tmux.alternate_screen());
  tmux.send_text("echo SHELL-WAS-HERE", TmuxSession::ReadBy::other);
  tmux.send_key("Enter", TmuxSession::ReadBy::other);
  ASSERT_TRUE(tmux.wait_for_text("SHELL-WAS-HERE")) << tmux.screen();
  tmux.send_text("exit", TmuxSession::ReadBy::other);
  tmux.send_key("Enter", TmuxSession::ReadBy::other);
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.rows(), main_menu);

  tmux.send_key("Escape");
  ASSERT_TRUE(tmux.wait_for_text("Distribution Policy")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("SUITE ENDED")) << tmux.screen();
  const std::string screen = tmux.screen();
  EXPECT_NE(screen.find("BUILD OUTPUT OF THE USER"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("SHELL-WAS-HERE"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("To DOS Shell"), std::string::npos) << screen;
}

TEST_F(MenuEndToEnd, ShellThatCannotStartIsReportedInTheProblemBox) {
  TmuxSession tmux(dir.path(), "export SHELL=/nonexistent/shell; ./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes."));
  ASSERT_TRUE(tmux.wait_until_idle());
  std::vector<std::string> main_menu = tmux.rows();

  tmux.send_key("F10");
  ASSERT_TRUE(tmux.wait_for_text("The Shell Could Not Be Started.")) << tmux.screen();
  EXPECT_NE(tmux.row(11).find("Problem"), std::string::npos) << tmux.screen();
  tmux.send_key("x");
  ASSERT_TRUE(wait_for_text_gone(tmux, "Could Not Be Started")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.rows(), main_menu);
}

// Keys typed while the terminal is too small act on nothing: Down and 1
// would have opened a sub-menu nobody saw.
TEST_F(MenuEndToEnd, KeysDoNothingWhileTheTerminalIsTooSmall) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes."));
  ASSERT_TRUE(tmux.wait_until_idle());
  std::vector<std::string> main_menu = tmux.rows();
  tmux.resize(80, 24);
  ASSERT_TRUE(tmux.wait_for_text("It is 80 x 24.")) << tmux.screen();
  tmux.send_keys({"Down", "1"});
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.rows(), main_menu);
  EXPECT_EQ(tmux.cell(5, 4).attribute(), kHighlight);
}

TEST_F(MenuEndToEnd, ModuleStartsInPlaceOfTheMenuAndTheMenuComesBack) {
  dir.write_file("SEVEN.EXE", kStandIn, true);
  TmuxSession tmux(dir.path(), "stty -a > user-stty.txt; exec ./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes."));
  ASSERT_TRUE(tmux.wait_until_idle());
  std::vector<std::string> main_menu = tmux.rows();
  pid_t menu_pid = tmux.pid();

  tmux.send_key("4");
  ASSERT_TRUE(tmux.wait_for_text("Sub Menu Two"));
  tmux.send_key("1");
  ASSERT_TRUE(tmux.wait_for_text("STAND-IN SEVEN READY")) << tmux.screen();
  // The module was started in place of the menu and found the terminal as
  // the user had it.
  EXPECT_EQ(tmux.pid(), menu_pid);
  EXPECT_EQ(dir.read_file("module-stty.txt"), dir.read_file("user-stty.txt"));

  tmux.send_key("x", TmuxSession::ReadBy::other);
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  // A new start of the menu: all but the free space, which others' files
  // may have changed meanwhile.
  std::vector<std::string> again = tmux.rows();
  EXPECT_EQ(std::vector(again.begin() + 1, again.end()),
            std::vector(main_menu.begin() + 1, main_menu.end()));
  EXPECT_EQ(tmux.cell(5, 4).attribute(), kHighlight);
}

TEST_F(MenuEndToEnd, RealModuleComesBackToTheMenuThroughItsLowerCaseName) {
  if (!suite_has("TWO.EXE")) GTEST_SKIP() << "TWO.EXE is not staged";
  ASSERT_TRUE(dir.add_program("TWO.EXE"));
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes."));
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("Sub Menu Two"));
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List Data File")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

TEST_F(MenuEndToEnd, TitleLeadsToTheMenuAndAKeyTypedMeanwhileReachesIt) {
  if (!suite_has("QUOR")) GTEST_SKIP() << "QUOR is not staged";
  ASSERT_TRUE(dir.add_program("QUOR"));
  TmuxSession tmux(dir.path(), "./QUOR");
  ASSERT_TRUE(tmux.wait_for_text("(tm)")) << tmux.screen();
  EXPECT_EQ(tmux.cell(3, 2).attribute(), kYellowOnBlue);
  EXPECT_EQ(tmux.text(1, 1, 1), "╔");
  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Solar Return", 20s)) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Main Menu"), std::string::npos);
}

// The suite as a user runs it: the title, the menu, a module and the menu
// again, then out. Keys typed during the title carry through two programs;
// the alternate screen is left only once, at the very end, so no shell
// screen shows between programs.
TEST_F(MenuEndToEnd, WholeChainFromTheTitleToTheEndKeepsTheTerminal) {
  if (!suite_has("QUOR") || !suite_has("TWO.EXE")) GTEST_SKIP() << "QUOR or TWO.EXE not staged";
  ASSERT_TRUE(dir.add_program("QUOR"));
  ASSERT_TRUE(dir.add_program("TWO.EXE"));
  dir.add_source_file("demo/DEMO.DAT", "DEMO.DAT");
  TmuxSession tmux(dir.path(),
                   "stty -a > before.txt; ./QUOR; echo $? > status.txt; stty -a > after.txt");
  ASSERT_TRUE(tmux.wait_for_text("(tm)")) << tmux.screen();
  tmux.record_output(dir.path() / "output.bin");
  tmux.send_text("22");  // Listings, then List A Data Table
  ASSERT_TRUE(tmux.wait_for_text("List Data File", 20s)) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_NE(tmux.screen().find("Data Table: DEMO"), std::string::npos) << tmux.screen();

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.cell(5, 4).attribute(), kHighlight);
  tmux.send_key("Escape");
  ASSERT_TRUE(tmux.wait_for_text("Distribution Policy")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_exit()) << tmux.screen();

  EXPECT_EQ(dir.read_file("status.txt"), "0\n");
  EXPECT_EQ(dir.read_file("after.txt"), dir.read_file("before.txt"));
  std::string output = dir.read_file("output.bin");
  std::size_t last_enter = output.rfind("\x1b[?1049h");
  std::size_t first_leave = output.find("\x1b[?1049l");
  ASSERT_NE(first_leave, std::string::npos) << "the suite never left the alternate screen";
  EXPECT_TRUE(last_enter == std::string::npos || last_enter < first_leave)
      << "the alternate screen was left between programs";
  EXPECT_EQ(output.find("\x1b[?1049l", first_leave + 1), std::string::npos);
}

TEST_F(MenuEndToEnd, ClosingScreenDissolvesAndLeavesTheTerminalAsItWas) {
  TmuxSession tmux(dir.path(),
                   "stty -a > before.txt; ./QUOR5.BIN; echo $? > status.txt; "
                   "stty -a > after.txt");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes."));
  tmux.send_key("Escape");
  ASSERT_TRUE(tmux.wait_for_text("Distribution Policy")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("Hit any key. . . ."));
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_TRUE(tmux.cell(24, 33).blink);
  EXPECT_EQ(tmux.cell(24, 33).attribute(), 0x9F);
  EXPECT_EQ(tmux.cell(20, 13).attribute(), 0x8E);
  EXPECT_FALSE(tmux.dead()) << "the closing screen waits for its key";

  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_exit()) << tmux.screen();
  EXPECT_EQ(dir.read_file("status.txt"), "0\n");
  EXPECT_EQ(dir.read_file("after.txt"), dir.read_file("before.txt"));
  EXPECT_FALSE(tmux.alternate_screen());
  EXPECT_EQ(tmux.screen().find("Distribution Policy"), std::string::npos);
}

// `make run` prepares its demo directory with tools/make-demo: the staged
// programs, a configuration naming DEMO with the sound off and no data
// path, and the demo table. Run again, it leaves the user's files alone.
TEST(MakeDemo, PreparesTheDemoDirectoryAndKeepsWhatTheUserChanged) {
  if (!suite_has("QUOR5.BIN")) GTEST_SKIP() << "the menu is not staged in " << suite_directory();
  WorkDirectory dir;
  const std::filesystem::path source(QUOR_SOURCE_DIR);
  const std::vector<std::string> make_demo = {
      (source / "tools/make-demo").string(), (dir.path() / "demo").string(),
      suite_directory().string(), (source / "demo").string()};
  ASSERT_EQ(run_command(make_demo).status, 0);
  for (const char* program : {"QUOR", "QUOR5.BIN"}) {
    EXPECT_EQ(access((dir.path() / "demo" / program).c_str(), X_OK), 0) << program;
  }
  // SpareName, DefaultTable, SoundFlag, DataPath, all padded with blanks.
  EXPECT_EQ(dir.read_file("demo/QUOR-50.CFG"),
            std::string(8, ' ') + "DEMO    " + "N" + std::string(35, ' '));
  std::string table = dir.read_file("demo/DEMO.DAT");
  ASSERT_EQ(table.size(), 16u * 400u);
  {
    std::ifstream original(source / "demo/DEMO.DAT", std::ios::binary);
    EXPECT_EQ(table, std::string(std::istreambuf_iterator<char>(original), {}));
  }

  std::string edited = table;
  edited.replace(0, 5, "EDITD");
  dir.write_file("demo/DEMO.DAT", edited);
  const std::string config = std::string(8, ' ') + "MINE    Y" + std::string(35, ' ');
  dir.write_file("demo/QUOR-50.CFG", config);
  ASSERT_EQ(run_command(make_demo).status, 0);
  EXPECT_EQ(dir.read_file("demo/DEMO.DAT"), edited);
  EXPECT_EQ(dir.read_file("demo/QUOR-50.CFG"), config);
}

}  // namespace
}  // namespace quor::e2e
