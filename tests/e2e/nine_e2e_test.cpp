// NINE in a real terminal: the demo table exported from the menu, and Esc
// during the export of a table of 2^31 records.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

TEST(NineEndToEnd, DemoTableExportedAndBackToTheMenu) {
  if (!suite_has("QUOR5.BIN") || !suite_has("NINE.EXE")) {
    GTEST_SKIP() << "the menu or NINE is not staged in " << suite_directory();
  }
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("QUOR5.BIN"));
  ASSERT_TRUE(dir.add_program("NINE.EXE"));
  dir.write_config("DEMO", 'N');
  dir.add_source_file("demo/DEMO.DAT", "DEMO.DAT");

  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_key("5");
  ASSERT_TRUE(tmux.wait_for_text("Convert Data Table")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("File To Save It As:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(12, 26, 20), "Data Table: DEMO    ");

  tmux.send_key("Enter");
  tmux.send_text("demo");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Written Were 16 Charts. See Doc For Format.")) << tmux.screen();
  EXPECT_EQ(tmux.text(12, 20, 43), "Written Were 16 Charts. See Doc For Format.");

  const std::string text = dir.read_file("DEMO.ASC");
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 16);
  EXPECT_EQ(text.substr(0, 45), "\"LONDON NOON 1 JAN 1950        \",1950,1,1,12,");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

  tmux.send_key("x");  // closes the message
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

// A sparse table of 2^31 records: the export's count runs on the screen,
// Esc asks whether to stop and Y stops it. The earlier file is byte for
// byte as it was and no temporary file is left.
TEST(NineEndToEnd, EscStopsTheExportOfAHugeTableAndKeepsTheEarlierFile) {
  if (!suite_has("NINE.EXE")) GTEST_SKIP() << "NINE is not staged in " << suite_directory();
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("NINE.EXE"));
  dir.write_config("HUGE", 'N');
  dir.write_file("HUGE.DAT", "");
  std::filesystem::resize_file(dir.path() / "HUGE.DAT", (std::uintmax_t{1} << 31) * 400);
  const std::string earlier = "\"AN EARLIER EXPORT\",1950,1,1\r\n\x1a";
  dir.write_file("X.ASC", earlier);

  TmuxSession tmux(dir.path(), "./NINE.EXE");
  ASSERT_TRUE(tmux.wait_for_text("File To Save It As:")) << tmux.screen();
  tmux.send_key("Enter");
  tmux.send_text("X");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text(" Of 2,147,483,648")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Esc Stops."), std::string::npos) << tmux.screen();
  const std::string first = tmux.text(12, 13, 40);
  EXPECT_EQ(first.rfind("Charts Written: ", 0), 0u) << first;
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.text(12, 13, 40) != first; }))
      << "the count stands still: " << first;

  tmux.send_key("Escape");
  ASSERT_TRUE(tmux.wait_for_text("Stop? [y/N]")) << tmux.screen();
  tmux.send_text("y");
  ASSERT_TRUE(tmux.wait_for_text("Export Stopped. Nothing Was Written.")) << tmux.screen();
  EXPECT_EQ(dir.read_file("X.ASC"), earlier);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
  tmux.send_key("x");  // closes the message; the form goes on
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(14, 18, 21), "File To Save It As: X");
}

}  // namespace
}  // namespace quor::e2e
