// ONE in a real terminal: started from the Listings menu, a demo chart
// displayed and printed to the file printer, and back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

class OneEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = dir.add_demo({"QUOR5.BIN", "ONE.EXE"}); !missing.empty()) {
      GTEST_SKIP() << missing << " is not staged in " << suite_directory();
    }
  }
  WorkDirectory dir;
};

TEST_F(OneEndToEnd, DemoChartDisplayedPrintedAndLeft) {
  const std::string printer = (dir.path() / "printed.txt").string();
  TmuxSession tmux(dir.path(), "./QUOR5.BIN", {"QUOR_PRINTER=file:" + printer});
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_text("21");  // Listings, then Display A Chart
  ASSERT_TRUE(tmux.wait_for_text("Display A Chart")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("Data Table Name: DEMO")) << tmux.screen();
  tmux.send_text("14");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("NEW YORK 3:47:30 PM 3 MAR")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(2, 4, 13), "Chart    14: ");
  EXPECT_EQ(tmux.text(6, 6, 22), "Pla   Long Sign   R Hs");
  EXPECT_EQ(tmux.text(9, 6, 3), "Sun");
  EXPECT_EQ(tmux.cell(9, 6).attribute(), 0x30);
  EXPECT_EQ(tmux.text(19, 6, 11), "House Cusps");
  EXPECT_EQ(tmux.text(20, 6, 4), " 1: ");

  tmux.send_key("F9");
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number:     0")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  const std::string printed = dir.read_file("printed.txt");
  EXPECT_EQ(printed.rfind("Chart    14: NEW YORK 3:47:30 PM 3 MAR", 0), 0u) << printed;
  EXPECT_NE(printed.find("\r\nHouse Cusps\r\n"), std::string::npos);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), '\f');
}

}  // namespace
}  // namespace quor::e2e
