// TWO in a real terminal: started from the menu, the demo table listed page
// by page, and back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

// The demo table's charts as the listing shows them (demo/DEMO.csv).
const char* const kDemoLines[] = {
    "  1  LONDON NOON 1 JAN 1950      1/ 1/1950  Geo     0.07   51.30  T",
    "  2  EDINBURGH 06:40:15 5 MAR    3/ 5/1900  Geo     3.11   55.57  T",
    "  3  STOCKHOLM MIDNIGHT 31 DEC  12/31/1959  Geo   -18.04   59.20  T",
    "  4  PARIS 9:15:45 AM 14 FEB 1   2/14/1965  Geo    -2.20   48.52  T",
    "  5  MOSCOW 17H05M30S 20 JAN 1   1/20/1970  Geo   -37.37   55.45  T",
    "  6  CAIRO 12:05:30 PM 21 MAR    3/21/1955  Geo   -31.14   30.03  T",
    "  7  NEW DELHI 04:45:10 20 NOV  11/20/1975  Geo   -77.13   28.37  T",
    "  8  TOKYO 2 PM 10 OCT 1964     10/10/1964  Geo  -139.42   35.41  T",
    "  9  SYDNEY 8:20:15 AM 21 JUN    6/21/1921  Geo  -151.13  -33.52  T",
    " 10  AUCKLAND 6 PM 15 JUL 2000   7/15/2000  Geo  -174.46  -36.51  T",
    " 11  CAPE TOWN 15:33:33 1 SEP    9/ 1/1988  Geo   -18.25  -33.55  T",
    " 12  RIO DE JANEIRO 7 AM 1 JUL   7/ 1/1958  Geo    43.12  -22.54  T",
    " 13  LIMA 21:05:50 1 APR 1942    4/ 1/1942  Geo    77.02  -12.03  T",
    " 14  NEW YORK 3:47:30 PM 3 MAR   3/ 3/1931  Geo    74.00   40.43  T",
    " 15  MEXICO CITY 19:12:40 5.4.   4/ 5/1985  Geo    99.08   19.26  T",
    " 16  HONOLULU 22:10:10 1 NOV 1  11/ 1/1980  Geo   157.51   21.18  T",
};

class TwoEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite_has("QUOR5.BIN") || !suite_has("TWO.EXE")) {
      GTEST_SKIP() << "the menu or TWO is not staged in " << suite_directory();
    }
    ASSERT_TRUE(dir.add_program("QUOR5.BIN"));
    ASSERT_TRUE(dir.add_program("TWO.EXE"));
    dir.write_config("DEMO", 'N');
    dir.add_source_file("demo/DEMO.DAT", "DEMO.DAT");
  }
  WorkDirectory dir;
};

TEST_F(TwoEndToEnd, DemoTableListedPageByPageAndBackToTheMenu) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List A Data Table")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List Data File")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(12, 19, 20), "Data Table: DEMO    ");
  EXPECT_EQ(tmux.text(14, 19, 19), "To Printer: N      ");
  EXPECT_EQ(tmux.text(24, 9, 15), "F1 - Process   ");

  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Hit Any Key")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text(kDemoLines[14])) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(4, 7, 68),
            "Num  Chart Name                  Date       Type  Long     Lat      ");
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(tmux.text(6 + n, 7, 67), kDemoLines[n - 1]);
  EXPECT_EQ(tmux.cell(7, 7).attribute(), 0x3F);
  EXPECT_TRUE(tmux.cell(23, 34).blink);

  tmux.send_key("Space");
  ASSERT_TRUE(tmux.wait_for_text(kDemoLines[15])) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(7, 7, 67), kDemoLines[15]);
  EXPECT_EQ(tmux.row(8).find("LONDON"), std::string::npos);

  // The last page's key ends the listing: TWO starts again at its form.
  tmux.send_key("Space");
  ASSERT_TRUE(tmux.wait_for_text("Data Table: DEMO")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.screen().find("Hit Any Key"), std::string::npos);

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
  EXPECT_EQ(dir.read_file("DEMO.DAT").size(), 6400u);
}

}  // namespace
}  // namespace quor::e2e
