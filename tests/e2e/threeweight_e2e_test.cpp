// THREE and WEIGHT in a real terminal, started from the Listings menu on the
// demo table: a chart's raw pages turned, the next chart, printed and left;
// the weights of the whole table and of one chart; and Esc during the pass
// over a table far too large to finish, which shows a partial total and
// leaves the program answering keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

constexpr const char* kMenuReady = "Are The Valid Key Strokes.";

class ThreeWeightEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = dir.add_demo({"QUOR5.BIN", "THREE.EXE", "WEIGHT.EXE"});
        !missing.empty()) {
      GTEST_SKIP() << missing << " is not staged in " << suite_directory();
    }
  }
  std::string printer() const {
    return "QUOR_PRINTER=file:" + (dir.path() / "printed.txt").string();
  }
  WorkDirectory dir;
};

TEST_F(ThreeWeightEndToEnd, RawChartFromTheListingsMenu) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN", {printer()});
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
  tmux.send_text("23");  // Listings, then Display Raw Chart
  ASSERT_TRUE(tmux.wait_for_text("Data Table Name: DEMO")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Display Raw Chart"), std::string::npos);
  tmux.send_text("2");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Raw Chart 2 Of DEMO.DAT, Page 1 Of 3: The Fields"))
      << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_NE(tmux.row(3).find("Name          0  30 Bytes                 "
                             "\"EDINBURGH 06:40:15 5 MAR 1900·\""),
            std::string::npos)
      << tmux.row(3);
  EXPECT_EQ(tmux.cell(2, 3).attribute(), 0x1E);
  EXPECT_EQ(tmux.text(24, 3, 18), "PgDn/PgUp - Page  ");

  tmux.send_key("NPage");
  ASSERT_TRUE(tmux.wait_for_text("Page 2 Of 3: The Placements, Part 1 Of 2")) << tmux.screen();
  EXPECT_EQ(tmux.text(3, 3, 14), "Sun  344.26196");
  tmux.send_key("Right");
  ASSERT_TRUE(tmux.wait_for_text("Raw Chart 3 Of DEMO.DAT, Page 2 Of 3")) << tmux.screen();
  tmux.send_key("F9");
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number:     0")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
  const std::string printed = dir.read_file("printed.txt");
  EXPECT_EQ(printed.rfind("Raw Chart 3 Of DEMO.DAT, Page 1 Of 3: The Fields\r\n", 0), 0u)
      << printed;
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), '\f');
}

TEST_F(ThreeWeightEndToEnd, WeightsFromTheListingsMenu) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN", {printer()});
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
  tmux.send_text("25");  // Listings, then Weights
  ASSERT_TRUE(tmux.wait_for_text("Chart Number (0 = All):     0")) << tmux.screen();
  tmux.send_key("F1");  // nothing typed: the whole table
  ASSERT_TRUE(tmux.wait_for_text("Charts Read: 16   Empty Slots Skipped: 0")) << tmux.screen();
  EXPECT_EQ(tmux.text(5, 4, 10), "Pla  AR  T");
  ASSERT_TRUE(tmux.wait_for_text("[ Hit Any Key ]")) << tmux.screen();
  tmux.send_key("Space");
  ASSERT_TRUE(tmux.wait_for_text("Weights, Page 2 Of 2")) << tmux.screen();
  tmux.send_key("F9");
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number (0 = All):     0")) << tmux.screen();

  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Chart     1: LONDON NOON 1 JAN 1950")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Dominant: "), std::string::npos);
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number (0 = All):     0")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
  const std::string printed = dir.read_file("printed.txt");
  EXPECT_EQ(printed.rfind("Weights Of DEMO.DAT\r\nCharts Read: 16", 0), 0u) << printed;
}

// 2^31 records, the demo charts first and empty slots after them (a sparse
// file): the pass would take many minutes. Esc stops it where it is.
TEST_F(ThreeWeightEndToEnd, EscStopsAPassOverAHugeTable) {
  std::filesystem::resize_file(dir.path() / "DEMO.DAT", 400ull * (1ull << 31));
  TmuxSession tmux(dir.path(), "./WEIGHT.EXE");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number (0 = All):     0")) << tmux.screen();
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Of 2147483648.  Esc Stops.")) << tmux.screen();
  tmux.send_key("Escape");
  ASSERT_TRUE(tmux.wait_for_text("Partial: Stopped By Esc After")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Charts Read: 16   Empty Slots Skipped:"), std::string::npos);
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number (0 = All):     0")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
}

}  // namespace
}  // namespace quor::e2e
