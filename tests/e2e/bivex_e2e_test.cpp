// BIVEX in a real terminal: two demo charts compared, both displays of the
// house grid, a report printed to the file printer, and back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

TEST(BivexEndToEnd, DemoChartsBothDisplaysAndAPrintedReport) {
  WorkDirectory dir;
  // A non-empty result names a program that is not staged, and the test is then skipped, not
  // failed. The menu program is needed although BIVEX is started directly, because the last F2
  // goes to the menu.
  if (const std::string missing = dir.add_demo({"QUOR5.BIN", "BIVEX.EXE"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not staged in " << suite_directory();
  }

  TmuxSession tmux(dir.path(), "./BIVEX.EXE", {"QUOR_PRINTER=file:report.prn"});
  ASSERT_TRUE(tmux.wait_for_text("Synastry Functions")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  // The 25 cells take in the blanks after DEMO, so the name must fill a field of eight.
  EXPECT_EQ(tmux.text(14, 14, 25), "Data Table Name: DEMO    ");
  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_text("2");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Are These What You Expected: [Y/n]")) << tmux.screen();
  EXPECT_EQ(tmux.text(10, 19, 36), "Chart One Is: LONDON NOON 1 JAN 1950");
  EXPECT_EQ(tmux.text(12, 19, 43), "Chart Two Is: EDINBURGH 06:40:15 5 MAR 1900");

  tmux.send_text("y");
  ASSERT_TRUE(tmux.wait_for_text("Swap Charts")) << tmux.screen();
  // The awaited text can appear before the rest of the display is drawn, and the cells below are
  // read only once.
  ASSERT_TRUE(tmux.wait_until_idle());
  // Chart two's houses first: its Ascendant 329.63867 is 29AQ38.
  EXPECT_EQ(tmux.text(4, 65, 9), "1: 29AQ38") << tmux.screen();
  EXPECT_EQ(tmux.text(2, 4, 3), "╔══");
  EXPECT_EQ(tmux.text(12, 4, 2), "╠═");
  EXPECT_EQ(tmux.text(1, 3, 22), "LONDON NOON 1 JAN 1950");
  EXPECT_EQ(tmux.cell(1, 3).attribute(), 0x1B);
  EXPECT_EQ(tmux.cell(1, 31).attribute(), 0x1E);
  // The year goes with the chart whose houses are shown: 1,900 for chart two here, 1,950 after F1
  // swaps them.
  EXPECT_EQ(tmux.text(10, 22, 13), "Year:   1,900");

  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("1: 24AR17")) << tmux.screen();
  EXPECT_EQ(tmux.text(10, 22, 13), "Year:   1,950");

  tmux.send_key("F9");
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.screen().find("Printing Attempt"), std::string::npos) << tmux.screen();
  EXPECT_EQ(tmux.text(4, 65, 9), "1: 24AR17");

  // Leaving the display hands the printed job to the printer.
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart One Number:     0")) << tmux.screen();
  // The form can be back before the report file exists, so the file is waited for separately.
  ASSERT_TRUE(tmux.wait_for([&] { return dir.has_file("report.prn"); }));
  const std::string printed = dir.read_file("report.prn");
  // Names are cut to 15 characters, so "EDINBURGH 06:40:15 5 MAR 1900" gives "EDINBURGH 06:40".
  // The houses are chart one's because F9 came after the swap.
  const std::string title =
      "Chart Of \"LONDON NOON 1 J\" And \"EDINBURGH 06:40\" In \"LONDON NOON 1 J's\" "
      "Houses.\r\nFrom Data Table: ";
  EXPECT_EQ(printed.substr(0, title.size()), title);
  EXPECT_NE(printed.find("DEMO.DAT\r\n"), std::string::npos);
  EXPECT_EQ(printed.back(), '\f');

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

}  // namespace
}  // namespace quor::e2e
