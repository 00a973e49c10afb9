// The staged title program QUOR in a real terminal: the title screen as the
// user sees it, and the hand-over to the menu program QUOR5.BIN (a stand-in
// script here) with no shell screen in between, the line settings sane and
// a key typed during the title wait reaching the menu.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

constexpr const char* kTitleCommand =
    "stty -a > before.txt; ./QUOR; echo \"EXIT $?\"; stty -a > after.txt; echo DONE; "
    "exec sleep 600";

// Stands in for the menu: notes the line settings it was started with and
// reads one key in raw mode, as a curses program would.
constexpr const char* kMenuStandIn =
    "#!/bin/sh\n"
    "stty -a > handover.txt\n"
    "old=$(stty -g); stty raw -echo\n"
    "key=$(dd bs=1 count=1 2>/dev/null)\n"
    "stty \"$old\"\n"
    "echo \"MENU STAND-IN GOT [$key]\"\n";

constexpr std::chrono::milliseconds kTitleDeadline = 40s;

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class Title : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite_has("QUOR")) GTEST_SKIP() << "QUOR is not staged in " << suite_directory();
    ASSERT_TRUE(directory_.add_program("QUOR"));
  }

  void start() { tmux_ = std::make_unique<TmuxSession>(directory_.path(), kTitleCommand); }

  // The title screen is complete once the notice is written into its window.
  bool title_complete() const {
    std::vector<std::vector<ScreenCell>> cells = tmux_->cells();
    if (cells[24][0].character != U'╚' || cells[19][13].character != U'╚') return false;
    for (int column = 15; column <= 64; ++column) {
      if (cells[15][static_cast<std::size_t>(column)].character != U' ') return true;
    }
    return false;
  }

  void wait_for_title() {
    ASSERT_TRUE(tmux_->wait_for([&] { return title_complete(); }, kTitleDeadline))
        << tmux_->screen();
  }

  // A logo line inside the frame, trailing blanks stripped.
  std::string logo_line(int row) const {
    std::string line = tmux_->text(row + 1, 8, 72);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }

  WorkDirectory directory_;
  std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(Title, ScreenAsTheUserSeesIt) {
  directory_.write_file("QUOR5.BIN", kMenuStandIn, true);
  start();
  wait_for_title();
  std::vector<std::string> rows = tmux_->rows();
  std::vector<std::vector<ScreenCell>> cells = tmux_->cells();

  // A double frame on the screen edge, yellow on blue.
  EXPECT_EQ(rows[0], "╔" + repeat("═", 78) + "╗");
  EXPECT_EQ(rows[24], "╚" + repeat("═", 78) + "╝");
  for (std::size_t row = 0; row < 25; ++row) {
    EXPECT_EQ(cells[row][0].attribute(), 0x1E) << "row " << row + 1;
    EXPECT_EQ(cells[row][79].attribute(), 0x1E) << "row " << row + 1;
    if (row > 0 && row < 24) {
      EXPECT_EQ(cells[row][0].character, U'║') << "row " << row + 1;
      EXPECT_EQ(cells[row][79].character, U'║') << "row " << row + 1;
    }
  }
  for (std::size_t column = 0; column < 80; ++column) {
    EXPECT_EQ(cells[0][column].attribute(), 0x1E);
    EXPECT_EQ(cells[24][column].attribute(), 0x1E);
  }

  // The logo: rows 3 to 12 from column 8, upper half blocks and blanks in
  // yellow on blue, "(c)" and "(tm)" closing the first two lines.
  for (std::size_t row = 2; row <= 11; ++row) {
    int blocks = 0;
    for (std::size_t column = 7; column < 79; ++column) {
      const ScreenCell& cell = cells[row][column];
      EXPECT_EQ(cell.attribute(), 0x1E) << "row " << row + 1 << " column " << column + 1;
      if (cell.character == U'▀') ++blocks;
      if (row > 3) {
        EXPECT_TRUE(cell.character == U'▀' || cell.character == U' ')
            << "row " << row + 1 << " column " << column + 1;
      }
    }
    EXPECT_GT(blocks, 0) << "row " << row + 1;
  }
  EXPECT_TRUE(logo_line(2).ends_with("(c)")) << rows[2];
  EXPECT_TRUE(logo_line(3).ends_with("(tm)")) << rows[3];
  EXPECT_EQ(rows[4], rows[5]);
  EXPECT_EQ(rows[8], rows[9]);

  // The notice window: frame rows 15 and 20, columns 14 and 66, bright green
  // on black, the notice inside.
  EXPECT_EQ(tmux_->text(15, 14, 53), "╔" + repeat("═", 51) + "╗");
  EXPECT_EQ(tmux_->text(20, 14, 53), "╚" + repeat("═", 51) + "╝");
  for (std::size_t row = 14; row <= 19; ++row) {
    for (std::size_t column = 13; column <= 65; ++column) {
      EXPECT_EQ(cells[row][column].attribute(), 0x0A)
          << "row " << row + 1 << " column " << column + 1;
    }
  }
  EXPECT_TRUE(tmux_->alternate_screen());
  EXPECT_FALSE(tmux_->cursor().visible);
}

TEST_F(Title, HandsOverToTheMenuWithTheTypeaheadAndNoShellScreenBetween) {
  directory_.write_file("QUOR5.BIN", kMenuStandIn, true);
  start();
  wait_for_title();
  // Typed during the title wait: the title leaves it for the menu.
  tmux_->send_text("k", TmuxSession::ReadBy::other);
  bool left_alternate_screen = false;
  ASSERT_TRUE(tmux_->wait_for(
      [&] {
        if (!tmux_->alternate_screen()) left_alternate_screen = true;
        return tmux_->screen().find("MENU STAND-IN GOT [k]") != std::string::npos;
      },
      kTitleDeadline))
      << tmux_->screen();
  // The menu starts over the title screen, never over the shell's.
  EXPECT_FALSE(left_alternate_screen);
  EXPECT_TRUE(tmux_->alternate_screen());
  EXPECT_EQ(tmux_->row(1), "╔" + repeat("═", 78) + "╗");
  // The menu is started with the line settings the user had.
  EXPECT_EQ(directory_.read_file("handover.txt"), directory_.read_file("before.txt"));
  ASSERT_TRUE(tmux_->wait_for_text("DONE")) << tmux_->screen();
  EXPECT_EQ(directory_.read_file("after.txt"), directory_.read_file("before.txt"));
}

TEST_F(Title, MissingMenuProgramGivesAMessageAndASaneTerminal) {
  start();
  ASSERT_TRUE(tmux_->wait_for_text("QUOR5.BIN", kTitleDeadline)) << tmux_->screen();
  tmux_->send_key("Enter");
  ASSERT_TRUE(tmux_->wait_for_text("DONE")) << tmux_->screen();
  EXPECT_EQ(tmux_->screen().find("EXIT 0"), std::string::npos) << tmux_->screen();
  EXPECT_NE(tmux_->screen().find("EXIT "), std::string::npos) << tmux_->screen();
  EXPECT_FALSE(tmux_->alternate_screen());
  EXPECT_TRUE(tmux_->cursor().visible);
  EXPECT_EQ(directory_.read_file("after.txt"), directory_.read_file("before.txt"));
}

}  // namespace
}  // namespace quor::e2e
