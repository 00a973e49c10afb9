// SEVEN in a real terminal: Maintenance Menu 1, birth data imported with
// its progress bar (held on the screen by Esc and its question), then TWO
// listing the charts it calculated.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

// Builds a large CSV file, imports it through the menu, interrupts the import once and lets it go
// on, then lists the new table. The row count matters: the import must still be running when
// Escape arrives, or the question about stopping would not appear. The expected message and the
// table size both depend on this number.
constexpr int kRows = 40000;

TEST(SevenEndToEnd, BirthDataImportedWithItsProgressThenListedByTwo) {
  for (const char* program : {"QUOR5.BIN", "SEVEN.EXE", "TWO.EXE"}) {
    if (!suite_has(program)) GTEST_SKIP() << program << " is not staged in " << suite_directory();
  }
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("QUOR5.BIN"));
  ASSERT_TRUE(dir.add_program("SEVEN.EXE"));
  ASSERT_TRUE(dir.add_program("TWO.EXE"));
  dir.write_config("DEMO", 'N');
  std::string csv = "name,date,time,zone,lon,lat\n";
  // The remainders keep every date and time valid: years 1900 to 1999, days 1 to 28, which every
  // month has, and hours 10 to 21. Row 1 becomes 1901-02-02 at 11:01.
  for (int n = 1; n <= kRows; ++n) {
    char row[128];
    std::snprintf(row, sizeof row, "Row %d,%04d-%02d-%02d,%02d:%02d,Europe/Paris,2.35,48.85\n", n,
                  1900 + n % 100, 1 + n % 12, 1 + n % 28, 10 + n % 12, n % 60);
    csv += row;
  }
  dir.write_file("rows.csv", csv);

  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_key("4");
  ASSERT_TRUE(tmux.wait_for_text("Data Table Maint")) << tmux.screen();
  tmux.send_key("1");
  ASSERT_TRUE(tmux.wait_for_text("Import Birth Data  6")) << tmux.screen();
  tmux.send_key("6");
  ASSERT_TRUE(tmux.wait_for_text("CSV File:")) << tmux.screen();
  tmux.send_text("rows.csv");
  tmux.send_key("Enter");
  // The charts go into a table other than the configured DEMO, so the listing further down has to
  // be given this name too.
  tmux.send_text("ROWS");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text(" Rows")) << tmux.screen();
  tmux.send_key("Escape");
  ASSERT_TRUE(tmux.wait_for_text("Stop? [y/N]")) << tmux.screen();
  // The bar and its count stand below the question.
  const std::string screen = tmux.screen();
  EXPECT_NE(screen.find("rows.csv"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2591\u2591\u2591"), std::string::npos) << screen;  // the part to do
  EXPECT_NE(screen.find(" Rows"), std::string::npos) << screen;
  tmux.send_key("n");
  ASSERT_TRUE(tmux.wait_for_text("Calculated 40000 Charts, From Number 1.",
                                 std::chrono::milliseconds(120000)))
      << tmux.screen();
  // 40,000 records of 400 bytes make 16,000,000 bytes, so declining to stop must not have cost a
  // row.
  EXPECT_EQ(dir.read_file("ROWS.DAT").size(), static_cast<std::size_t>(kRows) * 400);

  tmux.send_key("x");  // closes the message
  ASSERT_TRUE(tmux.wait_for_text("CSV File:")) << tmux.screen();
  // The first F2 leaves the form for the maintenance submenu, and the second returns to the main
  // menu.
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Import Birth Data  6")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List A Data Table")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List Data File")) << tmux.screen();
  tmux.send_text("ROWS");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  // The space after the number keeps ROW 1 from matching ROW 10, and the names are listed in
  // capitals.
  ASSERT_TRUE(tmux.wait_for_text("  1  ROW 1 ")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("  2  ROW 2 "), std::string::npos) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

}  // namespace
}  // namespace quor::e2e
