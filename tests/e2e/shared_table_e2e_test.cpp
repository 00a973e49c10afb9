// One table, two terminals: EIGHT waits at its confirmation while SIX
// saves a chart into the same table, or GRIDLY saves it, from a second
// terminal. Whatever the other program wrote stays, and the composite goes
// after it into the table as it is then.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

constexpr std::size_t kRecord = 400;

std::string label_of(const std::string& table, std::size_t number) {
  return table.substr((number - 1) * kRecord, 30);
}

class SharedTableEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = dir.add_demo({"EIGHT.EXE", "SIX.EXE", "GRIDLY.EXE"});
    if (!missing.empty()) GTEST_SKIP() << missing << " is not staged in " << suite_directory();
    dir.write_file("user.def", "\"48.52\",\"-2.20\",\"-1\",\"9\",\"Y\",\"Y\",\"Y\"");
    demo = dir.read_file("DEMO.DAT");
    ASSERT_EQ(demo.size(), 16 * kRecord);
  }

  // EIGHT in the first terminal, at its confirmation of charts 1 and 2
  // with the label MIX: the table is open and counted.
  void eight_at_its_confirmation(TmuxSession& eight) {
    ASSERT_TRUE(eight.wait_for_text("Send To The Printer Or Not [y/N]:")) << eight.screen();
    ASSERT_TRUE(eight.wait_until_idle());
    eight.send_text("1");
    eight.send_key("Enter");
    eight.send_text("2");
    eight.send_key("Enter");
    eight.send_key("Enter");
    eight.send_text("mix");
    eight.send_key("Enter");
    eight.send_key("F1");
    ASSERT_TRUE(eight.wait_for_text("Are These What You Expected: [Y/n]")) << eight.screen();
  }

  void eight_confirms(TmuxSession& eight) {
    eight.send_text("y");
    ASSERT_TRUE(eight.wait_for_text("Hit Any Key. . . .")) << eight.screen();
    eight.send_key("x");
    ASSERT_TRUE(eight.wait_for_text("Project Completed.")) << eight.screen();
  }

  void expect_composite(const std::string& table, std::size_t number) {
    ASSERT_EQ(table.size(), number * kRecord);
    EXPECT_EQ(label_of(table, number), "MIX" + std::string(27, ' '));
    EXPECT_EQ(table.substr((number - 1) * kRecord + 48, 6), "CFixed");
  }

  WorkDirectory dir;
  std::string demo;
};

TEST_F(SharedTableEndToEnd, AChartSixSavesMeanwhileStaysAndTheCompositeFollowsIt) {
  TmuxSession eight(dir.path(), "exec ./EIGHT.EXE");
  eight_at_its_confirmation(eight);

  TmuxSession six(dir.path(), "exec ./SIX.EXE");
  ASSERT_TRUE(six.wait_for_text("Local Time (HH.MMSS):")) << six.screen();
  ASSERT_TRUE(six.wait_until_idle());
  for (const char* value : {"Family One", "7", "15", "2021", "12", "europe/paris"}) {
    six.send_text(value);
    six.send_key("Enter");
  }
  six.send_key("F1");
  ASSERT_TRUE(six.wait_for_text("Save In DEMO.DAT? [Y/n]")) << six.screen();
  six.send_key("y");
  ASSERT_TRUE(six.wait_for_text("Saved As Chart Number 17.")) << six.screen();

  eight_confirms(eight);
  const std::string table = dir.read_file("DEMO.DAT");
  EXPECT_EQ(table.substr(0, demo.size()), demo);
  EXPECT_EQ(label_of(table, 17), "FAMILY ONE" + std::string(20, ' '));
  expect_composite(table, 18);
}

TEST_F(SharedTableEndToEnd, AfterGridlySavedTheTableTheCompositeGoesIntoTheNewOne) {
  TmuxSession eight(dir.path(), "exec ./EIGHT.EXE");
  eight_at_its_confirmation(eight);

  // GRIDLY replaces the table with one whose first label is changed.
  TmuxSession gridly(dir.path(), "exec ./GRIDLY.EXE");
  ASSERT_TRUE(gridly.wait_for_text("Data Table: DEMO")) << gridly.screen();
  ASSERT_TRUE(gridly.wait_until_idle());
  gridly.send_key("F1");
  ASSERT_TRUE(gridly.wait_for_text("[Page 1 Of 7]")) << gridly.screen();
  gridly.send_text("edited");
  gridly.send_key("Enter");
  ASSERT_TRUE(gridly.wait_for([&] { return gridly.cell(24, 10).pc_background() == 4; }))
      << gridly.screen();
  gridly.send_key("F1");
  ASSERT_TRUE(gridly.wait_for([&] { return gridly.cell(24, 10).pc_background() == 1; }))
      << gridly.screen();
  ASSERT_EQ(label_of(dir.read_file("DEMO.DAT"), 1), "EDITED" + std::string(24, ' '));

  eight_confirms(eight);
  const std::string table = dir.read_file("DEMO.DAT");
  EXPECT_EQ(label_of(table, 1), "EDITED" + std::string(24, ' '));
  EXPECT_EQ(table.substr(kRecord, demo.size() - kRecord), demo.substr(kRecord));
  expect_composite(table, 17);
}

}  // namespace
}  // namespace quor::e2e
