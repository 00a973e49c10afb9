// GRIDLY in a real terminal: a placement of the demo table edited from the
// menu and saved, and a save cut short by SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/two/table_bytes.h"

namespace quor::e2e {
namespace {

constexpr int kRecord = 400;
constexpr int kPlacementAt = 68;

std::string demo_table() {
  std::ifstream in(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT", std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

int background_of_save_mark(const TmuxSession& tmux) { return tmux.cell(24, 10).pc_background(); }

TEST(GridlyEndToEnd, APlacementEditedOnPageThreeChangesExactlyItsBytes) {
  if (!suite_has("QUOR5.BIN") || !suite_has("GRIDLY.EXE")) {
    GTEST_SKIP() << "the menu or GRIDLY is not staged in " << suite_directory();
  }
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("QUOR5.BIN"));
  ASSERT_TRUE(dir.add_program("GRIDLY.EXE"));
  dir.write_config("DEMO", 'N');
  dir.add_source_file("demo/DEMO.DAT", "DEMO.DAT");
  const std::string before = demo_table();
  ASSERT_EQ(dir.read_file("DEMO.DAT"), before);

  TmuxSession tmux(dir.path(), "exec ./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_key("4");
  ASSERT_TRUE(tmux.wait_for_text("Data Table Maint")) << tmux.screen();
  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Edit Data Table")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(12, 26, 20), "Data Table: DEMO    ");

  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("[Page 1 Of 7]")) << tmux.screen();
  EXPECT_NE(tmux.row(1).find("DEMO.DAT"), std::string::npos) << tmux.screen();
  EXPECT_EQ(tmux.text(4, 3, 27), "  1  LONDON NOON 1 JAN 1950");
  EXPECT_EQ(tmux.text(19, 3, 5), " 16  ");

  tmux.send_keys({"NPage", "NPage"});
  ASSERT_TRUE(tmux.wait_for_text("[Page 3 Of 7]")) << tmux.screen();
  EXPECT_EQ(tmux.text(2, 3, 30), "Num  Chart's Name        Ura  ");
  tmux.send_text("123.45");
  ASSERT_TRUE(tmux.wait_for_text("123.45")) << tmux.screen();
  EXPECT_EQ(tmux.cell(4, 25).pc_background(), 4);  // typed in yellow on red
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for([&] { return background_of_save_mark(tmux) == 4; })) << tmux.screen();
  EXPECT_EQ(tmux.text(4, 25, 9), "123.45   ");

  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for([&] { return background_of_save_mark(tmux) == 1; })) << tmux.screen();
  EXPECT_EQ(tmux.text(24, 5, 9), "F1 - Save");

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Load Table")) << tmux.screen();
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();

  // Uranus, the seventh placement of chart 1: its four bytes and no other.
  std::string expected = before;
  const auto uranus = quor::testing::mbf_single(123.45f);
  std::memcpy(&expected[kPlacementAt + 4 * 6], uranus.data(), 4);
  const std::string after = dir.read_file("DEMO.DAT");
  ASSERT_EQ(after.size(), expected.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i], expected[i]) << "byte " << i % kRecord << " of record " << i / kRecord + 1;
  }
}

// SIGTERM while a large table is being saved: the program ends, the table
// is the old one or the new one, and no temporary file stays behind.
TEST(GridlyEndToEnd, SigtermDuringASaveLeavesAWholeTableAndNoTemporaryFile) {
  if (!suite_has("GRIDLY.EXE")) GTEST_SKIP() << "GRIDLY is not staged in " << suite_directory();
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("GRIDLY.EXE"));
  dir.write_config("BIG", 'N');
  const std::string demo = demo_table();
  std::string old_table;
  for (int copy = 0; copy < 6250; ++copy) old_table += demo;  // 100,000 charts
  dir.write_file("BIG.DAT", old_table);
  std::string new_table = old_table;
  new_table.replace(0, 30, "X" + std::string(29, ' '));

  // The shell notes how GRIDLY ended: tmux itself may never learn it (while
  // it runs its utmp helper at the pane's end, a SIGCHLD can be lost).
  TmuxSession tmux(dir.path(),
                   "sh -c 'echo $$ > gridly.pid; exec ./GRIDLY.EXE'; echo $? > status.tmp; "
                   "mv status.tmp status.txt");
  ASSERT_TRUE(tmux.wait_for_text("Edit Data Table")) << tmux.screen();
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("[Page 1 Of 7]")) << tmux.screen();
  tmux.send_text("x");
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for([&] { return background_of_save_mark(tmux) == 4; })) << tmux.screen();

  tmux.send_key("F1");
  tmux.wait_for_text("Saving Chart Number:", std::chrono::milliseconds(5000));
  ASSERT_EQ(kill(std::stoi(dir.read_file("gridly.pid")), SIGTERM), 0);
  ASSERT_TRUE(tmux.wait_for([&] { return dir.has_file("status.txt"); })) << tmux.screen();
  // The signal takes its course once the save has cleaned up.
  EXPECT_EQ(dir.read_file("status.txt"), std::to_string(128 + SIGTERM) + "\n");
  std::filesystem::remove(dir.path() / "status.txt");
  std::filesystem::remove(dir.path() / "gridly.pid");

  const std::string after = dir.read_file("BIG.DAT");
  EXPECT_TRUE(after == old_table || after == new_table);
  RecordProperty("table_after_the_signal", after == old_table ? "old" : "new");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "BIG.DAT" || name == "GRIDLY.EXE" || name == "QUOR-50.CFG")
        << "left behind: " << name;
  }
}

}  // namespace
}  // namespace quor::e2e
