// ONE in a real terminal: started from the Listings menu, a demo chart
// displayed and printed to the file printer, and back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/two/table_bytes.h"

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

// Demo chart 1 on the screen with its time and zone read as the clock and
// the zone name them, then F8: the wheel's two files beside the table, and
// the message naming them.
TEST_F(OneEndToEnd, DemoChartOneDrawnAsAWheel) {
  TmuxSession tmux(dir.path(), "./ONE.EXE");
  ASSERT_TRUE(tmux.wait_for_text("Data Table Name: DEMO")) << tmux.screen();
  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("LONDON NOON 1 JAN 1950")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(3, 4, 50), "Date:  1/ 1/1950   Time: 12:00:00   Zone: 0h00m   ");
  EXPECT_EQ(tmux.text(4, 4, 27), "Long:    0.07   Lat:  51.30");
  EXPECT_EQ(tmux.text(24, 9, 63),
            "F2 - New Chart   F8 - Wheel   F9 - Printer   F10 - Shell To DOS");

  tmux.send_key("F8");
  ASSERT_TRUE(tmux.wait_for_text("The Wheel Is In DEMO-1.SVG And DEMO-1.PDF In This Directory."))
      << tmux.screen();
  ASSERT_TRUE(dir.has_file("DEMO-1.SVG"));
  ASSERT_TRUE(dir.has_file("DEMO-1.PDF"));
  EXPECT_NE(dir.read_file("DEMO-1.SVG").find("<svg"), std::string::npos);
  EXPECT_EQ(dir.read_file("DEMO-1.PDF").substr(0, 5), "%PDF-");
  tmux.send_key("Enter");
  ASSERT_TRUE(
      tmux.wait_for([&] { return tmux.screen().find("The Wheel Is In") == std::string::npos; }));
  EXPECT_EQ(tmux.text(2, 4, 13), "Chart     1: ");
}

// A chart calculated with its cusps switched off says so where the cusps
// would be; a chart number beyond the count makes its own field current.
TEST_F(OneEndToEnd, ChartWithoutCuspsAndANumberBeyondTheCount) {
  testing::TestChart chart;
  chart.name = "NO CUSPS";
  chart.placement[0] = 280.5f;   // the Sun
  chart.placement[24] = 10.25f;  // the Ascendant alone
  chart.placement[31] = 280.75f;
  dir.write_file("NOCUSPS.DAT", testing::chart_bytes(chart));
  TmuxSession tmux(dir.path(), "./ONE.EXE");
  ASSERT_TRUE(tmux.wait_for_text("Data Table Name: DEMO")) << tmux.screen();
  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_text("NOCUSPS");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("NO CUSPS")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(20, 6, 47), "House Cusps Were Not Calculated For This Chart.");
  EXPECT_EQ(tmux.text(21, 6, 17), "Ascendant: 10AR15");

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number:     0")) << tmux.screen();
  tmux.send_text("5");
  tmux.send_key("Enter");
  tmux.send_text("NOCUSPS");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("There Are Only 1 Charts in Table NOCUSPS.DAT")) << tmux.screen();
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.cursor().row == 10; })) << tmux.screen();
  EXPECT_EQ(tmux.cell(10, 20).attribute(), 0x3F);
  EXPECT_EQ(tmux.cell(13, 17).attribute(), 0x30);
  EXPECT_EQ(tmux.text(10, 20, 19), "Chart Number:     5");
}

}  // namespace
}  // namespace quor::e2e
