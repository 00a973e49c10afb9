// MIDSUM and HARMAC in a real terminal, started from the Calculations menu
// (keys 4 and 5): the midpoint sort and trees of a demo chart with their
// pauses, a harmonic chart saved to the demo table and listed by TWO.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

class MidsumHarmacEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing =
            dir.add_demo({"QUOR5.BIN", "MIDSUM.EXE", "HARMAC.EXE", "TWO.EXE"});
        !missing.empty()) {
      GTEST_SKIP() << missing << " is not staged in " << suite_directory();
    }
  }
  WorkDirectory dir;
};

TEST_F(MidsumHarmacEndToEnd, MidpointsOfADemoChartFromTheMenu) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_text("34");  // Calculations, then Midpoints / Sums
  ASSERT_TRUE(tmux.wait_for_text("Midpoints / Sums")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("Dial (360/90/45): 90")) << tmux.screen();
  EXPECT_EQ(tmux.text(12, 44, 9), "Orb: 1.50");
  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Midpoint Sort: \"LONDON NOON 1 JAN 1950\", 90 Dial"))
      << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("[ Hit Any Key ]")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  // Every slot holds a name, a dial position in degrees and minutes and a
  // sign notation; the first is the lowest on the dial.
  const std::string first = tmux.text(2, 3, 22);
  EXPECT_EQ(first.substr(11, 2), "°") << first;  // the degree sign, as UTF-8
  EXPECT_EQ(tmux.cell(2, 3).attribute(), 0x1E);

  tmux.send_key("Enter");  // the next page, then the trees
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("Midpoint Trees: \"LONDON NOON 1 JAN 1950\", 90 Dial, Orb 1.50"))
      << tmux.screen();
  tmux.send_key("Escape");
  ASSERT_TRUE(tmux.wait_for_text("Project Completed.")) << tmux.screen();
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number:     0")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
}

TEST_F(MidsumHarmacEndToEnd, AHarmonicChartSavedAndListed) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_text("35");  // Calculations, then Harmonics / Arcs
  ASSERT_TRUE(tmux.wait_for_text("Harmonics / Arcs")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("Data Table Name: DEMO")) << tmux.screen();
  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_key("Enter");
  tmux.send_text("5");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("LONDON NOON 1 JAN 1950  Harmonic 5")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  // Sun 280.51437 x 5 = 322.57185: 22 Aquarius 34.
  EXPECT_EQ(tmux.text(9, 4, 24), "Sun 322.57 22AQ34 280.51");
  EXPECT_EQ(tmux.text(24, 18, 46), "F2 - Go On   F9 - Printer   F10 - Shell To DOS");
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Save In DEMO.DAT? [Y/n]")) << tmux.screen();
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("Saved As Chart Number 17.")) << tmux.screen();
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number:     0")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();

  tmux.send_text("22");  // Listings, then List A Data Table
  ASSERT_TRUE(tmux.wait_for_text("List Data File")) << tmux.screen();
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Hit Any Key")) << tmux.screen();
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text(" 17  H5 LONDON NOON 1 JAN 1950   1/ 1/1950  Har"))
      << tmux.screen();
}

}  // namespace
}  // namespace quor::e2e
