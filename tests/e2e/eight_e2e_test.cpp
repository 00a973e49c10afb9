// EIGHT in a real terminal: started from the menu, the composite of the
// first two demo charts shown, printed to a file and appended to the table,
// then the form afresh and back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

TEST(EightEndToEnd, CompositeOfTwoDemoChartsShownPrintedAndAppended) {
  WorkDirectory dir;
  if (const std::string missing = dir.add_demo({"QUOR5.BIN", "EIGHT.EXE"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not staged in " << suite_directory();
  }
  const std::string table = dir.read_file("DEMO.DAT");
  ASSERT_EQ(table.size(), 16u * 400);

  TmuxSession tmux(dir.path(), "./QUOR5.BIN", {"QUOR_PRINTER=file:out.prn"});
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Composite Chart    3")) << tmux.screen();
  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Send To The Printer Or Not [y/N]:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(14, 14, 25), "Data Table Name: DEMO    ");

  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_text("2");
  tmux.send_key("Enter");
  tmux.send_key("Enter");
  tmux.send_text("london and edinburgh");
  tmux.send_key("Enter");
  tmux.send_text("y");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Are These What You Expected: [Y/n]")) << tmux.screen();
  EXPECT_EQ(tmux.text(10, 19, 36), "Chart One Is: LONDON NOON 1 JAN 1950");
  EXPECT_EQ(tmux.text(12, 19, 44), "Chart Two Is: EDINBURGH 06:40:15 5 MAR 1900 ");

  tmux.send_text("y");
  ASSERT_TRUE(tmux.wait_for_text("Hit Any Key. . . .")) << tmux.screen();
  // Sun 280.51437 and 344.26196 meet at 312.388; the Midheavens 279.60480
  // and 260.29242 at 269.949, so the Ascendant is 359.949.
  EXPECT_EQ(tmux.text(3, 7, 18), "Sun 312.39  12AQ23");
  EXPECT_EQ(tmux.text(3, 28, 1), "│");
  EXPECT_EQ(tmux.text(21, 28, 1), "┴");
  EXPECT_EQ(tmux.text(23, 6, 21), "1) 29PI57   2) 29AR57");

  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("Project Completed.")) << tmux.screen();
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("Chart One Number:     0")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(16, 17, 20), "Label If Any:       ");

  // Chart 17 is the composite: its label, type "C" and house system "Fixed".
  const std::string grown = dir.read_file("DEMO.DAT");
  ASSERT_EQ(grown.size(), 17u * 400);
  EXPECT_EQ(grown.substr(0, 16 * 400), table);
  const std::string composite = grown.substr(16 * 400);
  EXPECT_EQ(composite.substr(0, 30), "LONDON AND EDINBURGH          ");
  EXPECT_EQ(composite.substr(48, 16), "CFixed          ");

  // The report went to the printer when the program started over.
  const std::string printed = dir.read_file("out.prn");
  EXPECT_EQ(printed.rfind("Composite Placements For LONDON NOON 1 JAN 1950 and EDINBURGH", 0), 0u)
      << printed;
  EXPECT_NE(printed.find("Sun 312.39  12AQ23     "), std::string::npos) << printed;
  EXPECT_NE(printed.find("Save As Chart Name: LONDON AND EDINBURGH\r\n\f"), std::string::npos)
      << printed;

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

}  // namespace
}  // namespace quor::e2e
