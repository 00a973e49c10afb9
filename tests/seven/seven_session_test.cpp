// Whole sessions of SEVEN on the headless backend: the menu of tasks, a
// task's form, its result message, the stop question of a long task, the
// check's findings, and the way back to the menu program.
#include "seven/seven.h"

#include <gtest/gtest.h>

#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using platform::Key;
using testing::Session;
using testing::TestChart;
using Why = platform::ProgramStopped::Why;

// Builds charts named CHART 1, CHART 2 and so on. A first placement of 0 makes a slot empty: with
// empty_every 3, ten charts have empty slots at 3, 6 and 9. The default 0 leaves none empty, and
// is tested first because a remainder by 0 is not defined.
std::string table_of(int charts, int empty_every = 0) {
  std::string table;
  for (int n = 1; n <= charts; ++n) {
    TestChart chart;
    chart.name = "CHART " + std::to_string(n);
    chart.placement[0] = empty_every > 0 && n % empty_every == 0 ? 0 : 100.5f;
    table += testing::chart_bytes(chart);
  }
  return table;
}

class SevenSession : public ::testing::Test {
 protected:
  // Table T is the configured one, so the tests write T.DAT and can leave the form's table field
  // as it stands.
  void SetUp() override { session.write_config("T", 'N'); }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_seven); }
  // The message box's text, however wide the box grew for it.
  std::string message() {
    std::string text = session.row(12);
    // Strips blanks and the box's double vertical line (BA in code page 437) from both ends, so
    // the text does not depend on the box's width. A row with nothing else gives an empty string.
    const std::size_t first = text.find_first_not_of(" \xBA");
    const std::size_t last = text.find_last_not_of(" \xBA");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
  }
  Session session;
};

TEST_F(SevenSession, TheMenuListsTheTasksAndFTwoGoesBackToTheMenuProgram) {
  machine().type(Key('9'));  // no such task: refused
  // The script running out here shows that SEVEN was still waiting for a key, so the 9 neither
  // started a task nor left the menu.
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(3, 32, 16), "Data Table Maint");
  EXPECT_EQ(session.text(6, 30, 22), " Copy Charts        1 ");
  EXPECT_EQ(session.text(18, 30, 22), " Check A Table      7 ");
  EXPECT_EQ(session.text(20, 30, 22), " Previous Menu     F2 ");
  machine().type(keys::F2);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(stopped.target, "quor5.bin");
}

TEST_F(SevenSession, CompactFromTheMenuTellsHowManyChartsMoved) {
  session.write_file("T.DAT", table_of(10, 3));  // 3, 6 and 9 empty
  machine().type(Key('3'));
  machine().type(keys::F1);
  run();
  // Charts 1 and 2 stay in place; the five behind the first empty slot move up.
  EXPECT_EQ(message(), "Compacted: 5 Charts Moved And Their Numbers Changed.")  // 4 5 7 8 10
      << session.screen_dump();
  EXPECT_EQ(session.read_file("T.DAT").size(), 7u * 400);
}

TEST_F(SevenSession, RemoveNamesTheChartsAndAsksFirst) {
  const std::string table = table_of(4);
  session.write_file("T.DAT", table);
  machine().type(Key('2'));
  machine().type(keys::Enter);  // the table
  machine().type_text("2");
  machine().type(keys::Enter);
  machine().type_text("3");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  // The keys end at the question, which stays unanswered on the screen; the table must therefore
  // still be unchanged.
  run();
  EXPECT_NE(session.screen_dump().find("Remove Charts 2 To 3? [y/N]"), std::string::npos)
      << session.screen_dump();
  EXPECT_NE(session.screen_dump().find("    2 CHART 2"), std::string::npos);
  EXPECT_EQ(session.read_file("T.DAT"), table);  // nothing yet
}

TEST_F(SevenSession, RemoveAnsweredYesEmptiesTheCharts) {
  const std::string table = table_of(4);
  session.write_file("T.DAT", table);
  machine().type(Key('2'));
  machine().type(keys::Enter);
  machine().type_text("2");
  machine().type(keys::Enter);
  machine().type_text("3");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  machine().type(Key('y'));
  run();
  EXPECT_EQ(message(), "Removed 2 Charts: The Other Numbers Are Kept.");
  const std::string now = session.read_file("T.DAT");
  EXPECT_EQ(now.size(), table.size());
  EXPECT_EQ(now.substr(0, 400), table.substr(0, 400));
  // Chart 2 begins at byte 400 and its placements 68 bytes further on.
  EXPECT_EQ(now.substr(400 + 68, 4), std::string(4, '\0'));  // chart 2's Sun
  EXPECT_EQ(now.substr(1200), table.substr(1200));
}

// Esc during a long task asks "Stop? [y/N]": N goes on, Y stops with the
// table as it was.
TEST_F(SevenSession, EscAsksWhetherToStopAndAStopLeavesTheTable) {
  // Every second slot is empty, so 10000 charts remain and all but chart 1 move: 9999. The table
  // is long so that the task is still running when it looks for the Esc.
  const std::string table = table_of(20000, 2);
  for (const char answer : {'n', 'y'}) {
    SCOPED_TRACE(answer);
    // Written afresh for each answer, because the run answered n has compacted it.
    session.write_file("T.DAT", table);
    machine().type(Key('3'));
    machine().type(keys::F1);
    machine().type(keys::Escape);
    machine().type(Key(answer));
    run();
    if (answer == 'y') {
      EXPECT_EQ(message(), "Stopped: Every Table Is As It Was.");
      EXPECT_EQ(session.read_file("T.DAT"), table);
    } else {
      EXPECT_EQ(message(), "Compacted: 9999 Charts Moved And Their Numbers Changed.");
      EXPECT_EQ(session.read_file("T.DAT").size(), 10000u * 400);
    }
  }
}

TEST_F(SevenSession, CheckShowsItsFindingsAndBeyondTheCountIsTold) {
  std::string table = table_of(3);
  // The year is two bytes at offset 30 of the record, the low one first; both are set so that it
  // reads exactly 5.
  table[400 + 30] = 5;  // chart 2's year 5
  table[400 + 31] = 0;
  session.write_file("T.DAT", table);
  machine().type(Key('7'));
  machine().type(keys::F1);
  run();
  const std::string screen = session.screen_dump();
  EXPECT_NE(screen.find("Charts: 3   Empty Slots: 0   Trailing Bytes: 0   Faults: 1"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Chart 2         Year            year 5 outside 1800 to 2399"),
            std::string::npos)
      << screen;
}

TEST_F(SevenSession, ACopyBeyondTheCountIsTold) {
  session.write_file("T.DAT", table_of(3));
  machine().type(Key('1'));  // copy
  machine().type(keys::Enter);
  machine().type_text("2");
  machine().type(keys::Enter);
  machine().type_text("9");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  run();
  // The range 2 to 9 is refused as a whole: charts 2 and 3 are not copied on their own.
  EXPECT_EQ(message(), "There Are Only 3 Charts in Table T");
}

}  // namespace
}  // namespace quor
