// MARKON in a real terminal: a demo chart in its own houses, recast from its
// Ascendant, printed to the file printer, and back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

TEST(MarkonEndToEnd, DemoChartRecastAndPrinted) {
  WorkDirectory dir;
  if (const std::string missing = dir.add_demo({"QUOR5.BIN", "MARKON.EXE"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not staged in " << suite_directory();
  }

  TmuxSession tmux(dir.path(), "./MARKON.EXE", {"QUOR_PRINTER=file:report.prn"});
  ASSERT_TRUE(tmux.wait_for_text("Signified Charts")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("Down");
  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("[Natal Ascendant Chart ]")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  // LONDON's own cusps: Ascendant 24.28916, cusp 2 at 61.16862.
  EXPECT_EQ(tmux.text(4, 65, 9), "1: 24AR17") << tmux.screen();
  EXPECT_EQ(tmux.text(5, 65, 9), "2: 01GE10");
  EXPECT_EQ(tmux.text(16, 22, 17), "Significators: 39");
  EXPECT_EQ(tmux.text(24, 6, 26), " F1 - Change Significator ");

  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Please Pick One. Esc Exits")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(17, 32, 15), "I) [Ascendant ]");
  tmux.send_text("i");
  ASSERT_TRUE(tmux.wait_for_text("[Ascendant Significator]")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(5, 65, 9), "2: 24TA17");

  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Please Pick One. Esc Exits")) << tmux.screen();
  tmux.send_text("W");
  ASSERT_TRUE(tmux.wait_for_text("Enter Value:")) << tmux.screen();
  tmux.send_text("45");
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("[User Entered Value    ]")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(4, 65, 9), "1: 15TA00");

  tmux.send_key("F9");
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.screen().find("Printing Attempt"), std::string::npos) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number:     0")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for([&] { return dir.has_file("report.prn"); }));
  const std::string printed = dir.read_file("report.prn");
  EXPECT_EQ(printed.substr(0, 35), "Chart Of \"LONDON NOON 1 JAN 1950\"\r\n");
  EXPECT_NE(printed.find("Chart Significator Used Was: [Entered   ] Valued At   45.00\r\n\f"),
            std::string::npos);

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

}  // namespace
}  // namespace quor::e2e
