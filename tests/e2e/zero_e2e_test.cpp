// ZERO in a real terminal: started from the Set Up menu, the defaults typed
// and saved, and TWO started next with the new default table filled in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

class ZeroEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = dir.add_demo({"QUOR5.BIN", "ZERO.EXE", "TWO.EXE"}); !missing.empty()) {
      GTEST_SKIP() << missing << " is not staged in " << suite_directory();
    }
    std::filesystem::create_directory(dir.path() / "charts");
    dir.add_source_file("demo/DEMO.DAT", "charts/NATAL.DAT");
  }
  WorkDirectory dir;
};

TEST_F(ZeroEndToEnd, SavedDefaultsReachTheNextProgram) {
  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_text("11");  // Set Up, then System Defaults
  ASSERT_TRUE(tmux.wait_for_text("System Defaults")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("Default Data Table: DEMO")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(23, 13, 55), "SPACE - Help  F1 - Save  F2 - Abort  F10 - Shell To DOS");

  tmux.send_text("natal");
  tmux.send_key("Enter");
  tmux.send_key("Enter");  // the sound stays N
  tmux.send_text("charts");
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("A Closing / Was Added To The Data Path.")) << tmux.screen();
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("Data Path: charts/")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();

  const std::string config = dir.read_file("QUOR-50.CFG");
  ASSERT_EQ(config.size(), 52u);
  EXPECT_EQ(config.substr(8), "NATAL   Ncharts/" + std::string(28, ' '));

  tmux.send_text("22");  // Listings, then List A Data Table
  ASSERT_TRUE(tmux.wait_for_text("List Data File")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("Data Table: NATAL")) << tmux.screen();
  // The table is found in the new data path.
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("LONDON NOON 1 JAN 1950")) << tmux.screen();
}

TEST_F(ZeroEndToEnd, AbortLeavesTheFileAsItWas) {
  const std::string before = dir.read_file("QUOR-50.CFG");
  TmuxSession tmux(dir.path(), "./ZERO.EXE");
  ASSERT_TRUE(tmux.wait_for_text("Default Data Table: DEMO")) << tmux.screen();
  tmux.send_text("OTHER");
  tmux.send_key("Enter");
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_EQ(dir.read_file("QUOR-50.CFG"), before);
}

}  // namespace
}  // namespace quor::e2e
