// PERSET in a real terminal: its first run creates "user.def", a save
// writes the seven values and returns to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

TEST(PersetEndToEnd, FirstRunThenASave) {
  if (!suite_has("QUOR5.BIN") || !suite_has("PERSET.EXE")) {
    GTEST_SKIP() << "the menu or PERSET is not staged in " << suite_directory();
  }
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("QUOR5.BIN"));
  ASSERT_TRUE(dir.add_program("PERSET.EXE"));
  dir.write_config("DEMO", 'N');

  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_key("1");
  ASSERT_TRUE(tmux.wait_for_text("User Defaults      2")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("Default Uranians YN:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(dir.read_file("user.def"), "\"\",\"\",\"\",\"9\",\"Y\",\"Y\",\"N\"\r\n");
  EXPECT_EQ(tmux.text(7, 19, 24), "Default Latitude:   0.00");
  EXPECT_EQ(tmux.text(13, 15, 23), "Default House Number: 9");
  EXPECT_EQ(tmux.text(3, 34, 13), "User Defaults");
  Cursor cursor = tmux.cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.row, 7);
  EXPECT_EQ(cursor.column, 37);

  tmux.send_text("51.30");
  tmux.send_key("Enter");
  tmux.send_text("-0.07");
  tmux.send_key("Enter");
  tmux.send_key("Enter");  // time zone kept
  tmux.send_text("2");
  tmux.send_key("Enter");
  tmux.send_text("n");
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("Default Latitude:  51.30")) << tmux.screen();
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_EQ(dir.read_file("user.def"),
            "\"51.30\"\r\n\"-0.07\"\r\n\"\"\r\n\"2\"\r\n\"N\"\r\n\"Y\"\r\n\"N\"\r\n");
}

}  // namespace
}  // namespace quor::e2e
