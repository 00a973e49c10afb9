// NINE in a real terminal: the demo table exported from the menu.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quor::e2e
