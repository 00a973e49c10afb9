// RETURNS and PROGRESS in a real terminal: from the menu, a chart SIX
// made gets its solar return (Calculations 7) and its progression (Main
// Menu 7), each saved into the table; TWO lists them and ONE shows them.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

// Takes one chart through five programs that share a table, all started from the menu in a single
// terminal session. The table has no charts at first, so the numbers 1, 2 and 3 follow from the
// order of the saves, and later steps type those numbers to pick a chart. A changed order or an
// extra save would therefore break the steps after it. The final listing and display read back
// what the earlier programs stored.
constexpr const char* kPrograms[] = {"QUOR5.BIN",    "SIX.EXE", "RETURNS.EXE",
                                     "PROGRESS.EXE", "TWO.EXE", "ONE.EXE"};
// Awaited before every main menu choice, so that the key goes to the menu and not to the program
// that is just closing.
constexpr const char* kMenu = "Are The Valid Key Strokes.";

TEST(ReturnsProgressEndToEnd, AReturnAndAProgressionOfAChartSixMade) {
  WorkDirectory dir;
  for (const char* program : kPrograms) {
    if (!dir.add_program(program)) GTEST_SKIP() << program << " is not staged";
  }
  dir.write_config("FAMILY", 'N');
  // The second value is the longitude that the return form shows later. The third, a time zone of
  // -1, differs on purpose from the -2 expected there.
  dir.write_file("user.def", "\"48.52\",\"-2.20\",\"-1\",\"9\",\"Y\",\"Y\",\"N\"");
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text(kMenu)) << tmux.screen();

  // SIX: the natal chart, saved as chart 1.
  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Calculate A Chart  1")) << tmux.screen();
  tmux.send_key("1");
  ASSERT_TRUE(tmux.wait_for_text("Local Time (HH.MMSS):")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  // The date goes in month first, and 14.30 means 14:30 in the HH.MMSS form. The name is typed in
  // mixed case but appears as FAMILY ONE from then on.
  for (const char* value : {"Family One", "7", "15", "1990", "14.30", "europe/paris"}) {
    tmux.send_text(value);
    tmux.send_key("Enter");
  }
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Save In FAMILY.DAT? [Y/n]")) << tmux.screen();
  tmux.send_key("y");
  ASSERT_TRUE(tmux.wait_for_text("Saved As Chart Number 1.")) << tmux.screen();
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("Local Time (HH.MMSS):")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenu)) << tmux.screen();

  // RETURNS from Calculations 7: the chart's place fills the form, the
  // return of 2030 is shown and saved as chart 2.
  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Solar Return       7")) << tmux.screen();
  tmux.send_key("7");
  ASSERT_TRUE(tmux.wait_for_text("Return Of [S]un Or [M]oon:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_text("1");
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("Longitude (DDD.MM): -2.20")) << tmux.screen();
  // Paris kept summer time in July 1990, two hours ahead of UTC, which is written here as -2. The
  // default in user.def is -1, so this value must come from the chart and its zone name.
  EXPECT_NE(tmux.screen().find("Time Zone: -2"), std::string::npos) << tmux.screen();
  tmux.send_key("Enter");
  tmux.send_text("2030");
  // F1 is sent with no Enter after the year, so it must also accept the field still being edited;
  // the title awaited next contains 2030.
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Solar Return 2030 Of FAMILY ONE")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("F2 - Done")) << tmux.screen();
  // The Sun comes back to its birth position within about a day of the birthday, here 15 July.
  // Matching only the first digit of the day accepts 10 to 19 July.
  EXPECT_NE(tmux.screen().find("Local 07/1"), std::string::npos) << tmux.screen();
  EXPECT_NE(tmux.screen().find("House Cusps"), std::string::npos);
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Save In FAMILY.DAT? [Y/n]")) << tmux.screen();
  tmux.send_key("y");
  ASSERT_TRUE(tmux.wait_for_text("Saved As Chart Number 2.")) << tmux.screen();
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("F3 - Find")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenu)) << tmux.screen();

  // PROGRESS from Main Menu 7: chart 1 progressed to 15 June 2040, its
  // aspects, saved as chart 3.
  tmux.send_key("7");
  ASSERT_TRUE(tmux.wait_for_text("Progressed To Month:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  for (const char* value : {"1", "6", "15", "2040"}) {
    tmux.send_text(value);
    tmux.send_key("Enter");
  }
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("2nd Progressions To 06/15/2040 Of FAMILY ONE")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("Progressed Moon In")) << tmux.screen();
  tmux.send_key("F3");
  ASSERT_TRUE(tmux.wait_for_text("Progressed To Natal Aspects Within 1 Degree")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("[ Hit Any Key ]")) << tmux.screen();
  // The aspects page waits for a key; Escape leads back to the progressed chart, whose F2 then
  // brings up the question about saving.
  tmux.send_key("Escape");
  ASSERT_TRUE(tmux.wait_for_text("F2 - Done")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Save In FAMILY.DAT? [Y/n]")) << tmux.screen();
  tmux.send_key("y");
  ASSERT_TRUE(tmux.wait_for_text("Saved As Chart Number 3.")) << tmux.screen();
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("Progressed To Month:")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenu)) << tmux.screen();
  // Each chart is a record of 400 bytes, so three saves make exactly 1200; a lost or doubled save
  // changes the size.
  EXPECT_EQ(dir.read_file("FAMILY.DAT").size(), 3u * 400);

  // TWO lists the three charts.
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List A Data Table")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List Data File")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Hit Any Key")) << tmux.screen();
  // Chart 3 is awaited first because it is the last one saved; once it is listed, the return saved
  // before it can be checked without another wait.
  ASSERT_TRUE(tmux.wait_for_text("P 06/15/2040 FAMILY ONE")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("SR 2030 FAMILY ONE"), std::string::npos) << tmux.screen();
  EXPECT_NE(tmux.screen().find("FAMILY ONE"), std::string::npos);
  tmux.send_key("Space");
  ASSERT_TRUE(tmux.wait_for_text("List Data File")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenu)) << tmux.screen();

  // ONE shows the return as a calculated chart.
  tmux.send_text("21");
  ASSERT_TRUE(tmux.wait_for_text("Display A Chart")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_text("2");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("SR 2030 FAMILY ONE")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  // The chart number is right-aligned in six cells, so a single digit has five spaces before it.
  EXPECT_EQ(tmux.text(2, 4, 31), "Chart     2: SR 2030 FAMILY ONE");
  EXPECT_NE(tmux.screen().find("Type: Geocentric   T   Houses: Placidus"), std::string::npos)
      << tmux.screen();
  EXPECT_NE(tmux.screen().find("House Cusps"), std::string::npos);
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenu)) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

}  // namespace
}  // namespace quor::e2e
