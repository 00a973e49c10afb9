// BIVEX in a real terminal: two demo charts compared, both displays of the
// house grid, a report printed to the file printer, and back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/two/table_bytes.h"

namespace quor::e2e {
namespace {

TEST(BivexEndToEnd, DemoChartsBothDisplaysAndAPrintedReport) {
  WorkDirectory dir;
  if (const std::string missing = dir.add_demo({"QUOR5.BIN", "BIVEX.EXE"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not staged in " << suite_directory();
  }

  TmuxSession tmux(dir.path(), "./BIVEX.EXE", {"QUOR_PRINTER=file:report.prn"});
  ASSERT_TRUE(tmux.wait_for_text("Synastry Functions")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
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
  ASSERT_TRUE(tmux.wait_until_idle());
  // Chart two's houses first: its Ascendant 329.63867 is 29AQ38.
  EXPECT_EQ(tmux.text(4, 65, 9), "1: 29AQ38") << tmux.screen();
  EXPECT_EQ(tmux.text(2, 4, 3), "╔══");
  EXPECT_EQ(tmux.text(12, 4, 2), "╠═");
  EXPECT_EQ(tmux.text(1, 3, 22), "LONDON NOON 1 JAN 1950");
  EXPECT_EQ(tmux.cell(1, 3).attribute(), 0x1B);
  EXPECT_EQ(tmux.cell(1, 31).attribute(), 0x1E);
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
  ASSERT_TRUE(tmux.wait_for([&] { return dir.has_file("report.prn"); }));
  const std::string printed = dir.read_file("report.prn");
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

// BIVEX alone on the demo set-up.
class BivexForm : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = dir.add_demo({"BIVEX.EXE"}); !missing.empty()) {
      GTEST_SKIP() << missing << " is not staged in " << suite_directory();
    }
  }
  // Charts 1 and 2 typed into the form of the table named `table`.
  static void type_charts(TmuxSession& tmux, const std::string& table) {
    ASSERT_TRUE(tmux.wait_for_text("Data Table Name: " + table)) << tmux.screen();
    for (const char* number : {"1", "2"}) {
      tmux.send_text(number);
      tmux.send_key("Enter");
    }
  }
  WorkDirectory dir;
};

// After a failed table check only the table field is lit, and chart one's
// field shows the number F1 used, not the digit typed into it since.
TEST_F(BivexForm, AFailedTableCheckLightsOnlyTheTableField) {
  TmuxSession tmux(dir.path(), "./BIVEX.EXE");
  type_charts(tmux, "DEMO");
  tmux.send_text("NOPE");
  tmux.send_key("Enter");  // on round to chart one
  tmux.send_text("5");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("That Data Table Is Empty Or Not Found.")) << tmux.screen();
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.cursor().row == 14; })) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(10, 13, 23), "Chart One Number:     1");
  EXPECT_EQ(tmux.cell(10, 13).attribute(), 0x30);
  EXPECT_EQ(tmux.cell(10, 35).attribute(), 0x30);
  EXPECT_EQ(tmux.cell(14, 14).attribute(), 0x3F);
  EXPECT_FALSE(dir.has_file("NOPE.DAT"));
}

// Chart one holds 24 bodies and the Vertex in its first house: in its own
// houses thirteen overflow, and the list goes on in a second column.
TEST_F(BivexForm, ACrowdedBoxListsEveryPlacement) {
  testing::TestChart crowded;
  crowded.name = "CROWDED";
  for (int i = 0; i < 6; ++i) crowded.placement[24 + i] = 10 + 30.0f * static_cast<float>(i);
  for (int p = 0; p < 24; ++p) crowded.placement[p] = 15 + static_cast<float>(p);
  crowded.placement[30] = 39;  // the Vertex
  testing::TestChart other;
  other.name = "OTHER";
  for (int i = 0; i < 6; ++i) other.placement[24 + i] = 200 + 30.0f * static_cast<float>(i);
  other.placement[0] = 300;
  dir.write_file("CROWD.DAT", testing::chart_bytes(crowded) + testing::chart_bytes(other));
  dir.write_config("CROWD", 'N');
  TmuxSession tmux(dir.path(), "./BIVEX.EXE");
  type_charts(tmux, "CROWD");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Are These What You Expected: [Y/n]")) << tmux.screen();
  tmux.send_text("y");
  ASSERT_TRUE(tmux.wait_for_text("Swap Charts")) << tmux.screen();
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text(" 1: Cer  1: Vtx")) << tmux.screen();
  EXPECT_EQ(tmux.text(11, 65, 15), " 1: Cer  1: Vtx");
  EXPECT_EQ(tmux.text(22, 65, 15), " 1: Pos        ");
  EXPECT_EQ(tmux.text(23, 65, 3), "═══");
}

}  // namespace
}  // namespace quor::e2e
