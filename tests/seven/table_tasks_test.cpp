// SEVEN's table tasks over files: copy, remove, compact, sort and check on
// tables of known charts, checked against bytes built from the record
// layout (tests/two/table_bytes.h), not against the codec.
#include "seven/table_tasks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor::seven {
namespace {

using testing::chart_bytes;
using testing::Session;
using testing::TestChart;

// Fills fields on which the tasks could go wrong. The Moon is set beside the Sun so that a removal
// has to clear more than the first placement, and the reserved bytes hold a letter taken from the
// year (1960 % 26 = 10 gives k), so a task that blanks them is noticed.
TestChart chart_named(const std::string& name, int year, float time, float sun) {
  TestChart chart;
  chart.name = name;
  chart.year = year;
  chart.time = time;
  chart.placement[0] = sun;
  chart.placement[9] = 123.5f;  // the Moon
  chart.aux1 = 2433283.0 + year;
  chart.reserved = std::string(60, static_cast<char>('a' + year % 26));
  return chart;
}

std::string table_of(const std::vector<TestChart>& charts) {
  std::string bytes;
  for (const TestChart& chart : charts) bytes += chart_bytes(chart);
  return bytes;
}

// The chart as a removed one: every placement 0, the rest as it was.
TestChart removed(TestChart chart) {
  chart.placement.fill(0);
  return chart;
}

// Sorted because a directory lists its entries in no fixed order. Comparing the whole list also
// catches temporary files and tables that a task left behind.
std::vector<std::string> entries(const Session& session) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The charts are chosen for their ties: Carol, Bob and Ann share a year, Carol and Ann the time
// too, and Alice and Al the label. The differing Suns still tell them apart.
const TestChart kCarol = chart_named("CAROL", 1960, 8.5f, 10);
const TestChart kAlice = chart_named("ALICE", 1975, 23.25f, 20);
const TestChart kBob = chart_named("BOB", 1960, 6.0f, 30);
const TestChart kAnn = chart_named("ANN", 1960, 8.5f, 40);  // Carol's moment
const TestChart kAl = chart_named("ALICE", 1950, 1.0f, 50);  // Alice's label

TEST(SevenTableTasks, RemoveThenCompactThenSortGiveTheExpectedBytes) {
  Session session;
  session.write_file("T.DAT", table_of({kCarol, kAlice, kBob, kAnn, kAl}) + "TAIL");

  // Removing 2 to 3 empties their placements and keeps every other byte,
  // the partial record at the end too.
  ASSERT_EQ(remove_charts("T.DAT", 2, 3).result, TaskResult::done);
  EXPECT_EQ(session.read_file("T.DAT"),
            table_of({kCarol, removed(kAlice), removed(kBob), kAnn, kAl}) + "TAIL");

  // Compacting drops both the two emptied slots and the partial record, whose four bytes are
  // counted in the outcome.
  const CompactOutcome compacted = compact_table("T.DAT");
  ASSERT_EQ(compacted.result, TaskResult::done);
  EXPECT_TRUE(compacted.rewritten);
  EXPECT_EQ(compacted.kept, 3);
  EXPECT_EQ(compacted.moved, 2);  // Ann 4 -> 2, Al 5 -> 3
  EXPECT_EQ(compacted.slots_removed, 2);
  EXPECT_EQ(compacted.trailing_bytes, 4u);
  EXPECT_EQ(session.read_file("T.DAT"), table_of({kCarol, kAnn, kAl}));

  // By label: ALICE, ANN, CAROL. By date and time: Al (1950), then Carol
  // and Ann at one moment in their order.
  ASSERT_EQ(sort_table("T.DAT", SortKey::label, "L.DAT", false).result, TaskResult::done);
  EXPECT_EQ(session.read_file("L.DAT"), table_of({kAl, kAnn, kCarol}));
  ASSERT_EQ(sort_table("T.DAT", SortKey::date, "D.DAT", false).result, TaskResult::done);
  EXPECT_EQ(session.read_file("D.DAT"), table_of({kAl, kCarol, kAnn}));
  EXPECT_EQ(session.read_file("T.DAT"), table_of({kCarol, kAnn, kAl}));  // untouched
}

TEST(SevenTableTasks, ATableWithNothingToCompactIsLeftAlone) {
  Session session;
  session.write_file("T.DAT", table_of({kCarol, kAlice}));
  // The bytes would be equal even after a needless rewrite; the time of the last write is what
  // shows that the file was not touched.
  const auto before = std::filesystem::last_write_time(session.directory() / "T.DAT");
  const CompactOutcome outcome = compact_table("T.DAT");
  EXPECT_EQ(outcome.result, TaskResult::done);
  EXPECT_FALSE(outcome.rewritten);
  EXPECT_EQ(std::filesystem::last_write_time(session.directory() / "T.DAT"), before);
}

TEST(SevenTableTasks, SortKeepsEqualKeysInTheirOrderAndRefusesItsOwnTable) {
  Session session;
  std::vector<TestChart> charts;
  for (int n = 0; n < 300; ++n) {
    // Every third chart is SAME and the others share seven labels, so equal keys are plentiful.
    // The Sun is n + 1: different in each chart, which makes their order visible, and never 0,
    // which would make a slot empty.
    charts.push_back(chart_named(n % 3 == 0 ? "SAME" : "OTHER " + std::to_string(n % 7), 1900,
                                 static_cast<float>(n % 5), static_cast<float>(n + 1)));
  }
  session.write_file("T.DAT", table_of(charts));
  ASSERT_EQ(sort_table("T.DAT", SortKey::label, "S.DAT", false).result, TaskResult::done);
  std::vector<TestChart> expected = charts;
  // The key is the 30 bytes of the name as they lie in the record, blanks included; a stable sort
  // keeps equal names in table order.
  std::stable_sort(expected.begin(), expected.end(), [](const TestChart& a, const TestChart& b) {
    return chart_bytes(a).substr(0, 30) < chart_bytes(b).substr(0, 30);
  });
  EXPECT_EQ(session.read_file("S.DAT"), table_of(expected));

  // t.dat is the same table in other letters, and is refused although true allows replacing: a
  // sort never writes over its own source.
  EXPECT_EQ(sort_table("T.DAT", SortKey::label, "t.dat", true).result, TaskResult::same_table);
  EXPECT_EQ(sort_table("T.DAT", SortKey::label, "S.DAT", false).result, TaskResult::exists);
  EXPECT_EQ(sort_table("NONE.DAT", SortKey::label, "X.DAT", false).result, TaskResult::no_table);
  // The refused sorts have left no file behind, neither X.DAT nor a temporary one.
  EXPECT_EQ(entries(session), (std::vector<std::string>{"S.DAT", "T.DAT"}));
}

TEST(SevenTableTasks, CopyAppendsTheChartsByteForByte) {
  Session session;
  session.write_file("A.DAT", table_of({kCarol, kAlice, kBob}));
  session.write_file("B.DAT", table_of({kAnn}) + "PART");

  // To another table: after its charts, over its partial record.
  CopyOutcome outcome = copy_charts("A.DAT", 2, 3, "B.DAT");
  ASSERT_EQ(outcome.result, TaskResult::done);
  EXPECT_EQ(outcome.copied, 2);
  EXPECT_EQ(outcome.first_number, 2);
  EXPECT_EQ(session.read_file("B.DAT"), table_of({kAnn, kAlice, kBob}));

  // To a table that does not exist: made.
  ASSERT_EQ(copy_charts("A.DAT", 1, 1, "NEW.DAT").result, TaskResult::done);
  EXPECT_EQ(session.read_file("NEW.DAT"), table_of({kCarol}));

  // Within one table.
  outcome = copy_charts("A.DAT", 1, 3, "A.DAT");
  ASSERT_EQ(outcome.result, TaskResult::done);
  EXPECT_EQ(outcome.first_number, 4);
  EXPECT_EQ(session.read_file("A.DAT"), table_of({kCarol, kAlice, kBob, kCarol, kAlice, kBob}));
}

TEST(SevenTableTasks, RangesAndMissingTablesAreRefusedAndChangeNothing) {
  Session session;
  session.write_file("A.DAT", table_of({kCarol, kAlice}));
  // Five bytes are less than one record of 400, so the file does not count as a table, neither to
  // copy to nor to compact.
  session.write_file("SHORT.DAT", "12345");
  struct Case {
    const char* what;
    TaskOutcome outcome;
    TaskResult expected;
  };
  // The tasks run here, in the order listed, while the array is filled; the loop below just
  // compares the results. A range that runs backwards is answered like one beyond the count.
  const Case cases[] = {
      {"copy beyond the count", copy_charts("A.DAT", 2, 3, "B.DAT"), TaskResult::beyond_count},
      {"copy from nothing", copy_charts("NONE.DAT", 1, 1, "B.DAT"), TaskResult::no_table},
      {"copy to a short file", copy_charts("A.DAT", 1, 1, "SHORT.DAT"), TaskResult::no_table},
      {"remove beyond the count", remove_charts("A.DAT", 1, 3), TaskResult::beyond_count},
      {"remove backwards", remove_charts("A.DAT", 2, 1), TaskResult::beyond_count},
      {"remove from nothing", remove_charts("NONE.DAT", 1, 1), TaskResult::no_table},
      {"compact nothing", compact_table("NONE.DAT"), TaskResult::no_table},
      {"compact a short file", compact_table("SHORT.DAT"), TaskResult::no_table},
      {"check nothing", check_table("NONE.DAT"), TaskResult::no_table},
  };
  for (const Case& c : cases) EXPECT_EQ(c.outcome.result, c.expected) << c.what;
  // The refusal also carries the number of charts there are, from which a message can be made.
  EXPECT_EQ(copy_charts("A.DAT", 2, 3, "B.DAT").count, 2);
  EXPECT_EQ(session.read_file("A.DAT"), table_of({kCarol, kAlice}));
  EXPECT_EQ(session.read_file("SHORT.DAT"), "12345");
  // B.DAT is absent: a refused copy must not create its target.
  EXPECT_EQ(entries(session), (std::vector<std::string>{"A.DAT", "SHORT.DAT"}));
}

// A stop asked for from the progress leaves the table as it was, and a
// table made for the task goes again.
TEST(SevenTableTasks, AStopLeavesEveryTableAsItWas) {
  Session session;
  std::vector<TestChart> charts;
  for (int n = 0; n < 5000; ++n) {
    // Every second slot is empty, so the compact has real work to do and cannot end early as a
    // table left alone.
    charts.push_back(n % 2 ? kCarol : removed(kAlice));
  }
  const std::string table = table_of(charts);
  session.write_file("T.DAT", table);
  int calls = 0;
  // Progress returns true to go on and false to stop. The first call gives 1 < 2 and goes on, the
  // second 2 < 2 and stops, so each task is interrupted after it has begun. The counter is shared,
  // hence its reset before each task.
  const TaskProgress stop_at_second = [&](std::int64_t, double) { return ++calls < 2; };
  EXPECT_EQ(compact_table("T.DAT", stop_at_second).result, TaskResult::stopped);
  calls = 0;
  EXPECT_EQ(remove_charts("T.DAT", 1, 4000, stop_at_second).result, TaskResult::stopped);
  calls = 0;
  EXPECT_EQ(copy_charts("T.DAT", 1, 5000, "NEW.DAT", stop_at_second).result, TaskResult::stopped);
  calls = 0;
  EXPECT_EQ(sort_table("T.DAT", SortKey::label, "S.DAT", false, stop_at_second).result,
            TaskResult::stopped);
  EXPECT_EQ(session.read_file("T.DAT"), table);
  // NEW.DAT and S.DAT were targets of stopped tasks and must be gone, along with temporary files.
  EXPECT_EQ(entries(session), (std::vector<std::string>{"T.DAT"}));
}

// Planted faults, each reported with its chart and field.
TEST(SevenTableTasks, CheckReportsEachPlantedFaultWithItsChartAndField) {
  Session session;
  // One fault: the bytes to write at an offset within the record, the field name the check must
  // give, and a part of its wording.
  struct Plant {
    int offset;
    std::vector<std::uint8_t> bytes;
    const char* field;
    const char* what;
  };
  // The placements begin at offset 68 with four bytes each, so 68 + 31 * 4 = 192 is the last of
  // the 32. In the two rows of zero exponent the last byte of the real is 0 while another is not:
  // a zero must have all its bytes 0.
  const Plant plants[] = {
      {68 + 4, {0, 0, 0x70, 0x8a}, "Mer", "outside 0 to 360"},      // Mercury 960
      {68 + 31 * 4, {0, 0, 0x80, 0x81}, "M.C", "outside 0 to 360"},  // Midheaven -1
      {30, {0x10, 0x27}, "Year", "outside 1800 to 2399"},            // 10000
      {32, {13, 0}, "Month", "outside 1 to 12"},
      {34, {0, 0}, "Day", "outside 1 to 31"},
      {36, {0, 0, 0x48, 0x85}, "Time", "outside 0 to 24"},           // 25
      {44, {0, 0, 0x35, 0x87}, "Latitude", "outside -90 to 90"},     // 90.5
      {196, {1, 0, 0, 0, 0, 0, 0, 0}, "Aux1", "zero exponent"},
      {204 + 8, {0, 0, 0x12, 0}, "BodyAux Ven", "zero exponent"},
  };
  std::string table;
  for (const Plant& plant : plants) {
    // Each fault gets a fresh copy of Carol, so plant n lies alone in chart n + 1 and the faults
    // come back in the order of the list.
    std::string record = chart_bytes(kCarol);
    for (std::size_t i = 0; i < plant.bytes.size(); ++i) {
      record[static_cast<std::size_t>(plant.offset) + i] = static_cast<char>(plant.bytes[i]);
    }
    table += record;
  }
  // A chart without a fault, an empty slot and a partial record follow; none of them may add a
  // fault.
  table += chart_bytes(kAlice) + chart_bytes(removed(kBob)) + "TAIL";
  session.write_file("T.DAT", table);
  const CheckOutcome outcome = check_table("T.DAT");
  ASSERT_EQ(outcome.result, TaskResult::done);
  // Nine plants and two more records make 11, of which one is empty, leaving 10 charts. TAIL is
  // counted apart as trailing bytes.
  EXPECT_EQ(outcome.records, static_cast<ChartNumber>(std::size(plants)) + 2);
  EXPECT_EQ(outcome.empty_slots, 1);
  EXPECT_EQ(outcome.charts, outcome.records - 1);
  EXPECT_EQ(outcome.trailing_bytes, 4u);
  ASSERT_EQ(outcome.faults.size(), std::size(plants));
  for (std::size_t n = 0; n < std::size(plants); ++n) {
    SCOPED_TRACE(plants[n].field);
    EXPECT_EQ(outcome.faults[n].chart, static_cast<ChartNumber>(n + 1));
    EXPECT_EQ(outcome.faults[n].field, plants[n].field);
    EXPECT_NE(outcome.faults[n].what.find(plants[n].what), std::string::npos)
        << outcome.faults[n].what;
  }
  EXPECT_EQ(outcome.fault_count, static_cast<std::int64_t>(std::size(plants)));
  EXPECT_EQ(session.read_file("T.DAT"), table);
}

TEST(SevenTableTasks, CheckPassesCompositesAndEmptySlots) {
  Session session;
  TestChart composite = kCarol;
  // Month 0 and day 0 are faults in an ordinary chart, as the planted ones show; type C marks a
  // composite, which has no date of its own.
  composite.year = composite.month = composite.day = 0;
  composite.type = 'C';
  session.write_file("T.DAT", table_of({composite, removed(kAlice), kBob}));
  const CheckOutcome outcome = check_table("T.DAT");
  EXPECT_EQ(outcome.fault_count, 0);
  EXPECT_EQ(outcome.charts, 2);
  EXPECT_EQ(outcome.empty_slots, 1);
}

// A table replaced through a link is replaced where the link points, with
// its mode kept.
TEST(SevenTableTasks, ALinkedTableIsReplacedWhereItLiesWithItsMode) {
  Session session;
  std::filesystem::create_directory(session.directory() / "data");
  session.write_file("data/REAL.DAT", table_of({kCarol, removed(kAlice), kBob}));
  ::chmod((session.directory() / "data/REAL.DAT").c_str(), 0640);
  // A relative link is read from the directory it lies in, so it leads to data/REAL.DAT whatever
  // the working directory is.
  std::filesystem::create_symlink("data/REAL.DAT", session.directory() / "T.DAT");
  ASSERT_EQ(compact_table("T.DAT").result, TaskResult::done);
  // Renaming a new file onto the link's own name would put a plain file there and leave REAL.DAT
  // old. The link must survive and its target must change.
  EXPECT_TRUE(std::filesystem::is_symlink(session.directory() / "T.DAT"));
  EXPECT_EQ(session.read_file("data/REAL.DAT"), table_of({kCarol, kBob}));
  struct stat info {};
  ::stat((session.directory() / "data/REAL.DAT").c_str(), &info);
  // A replacement is a new file with a mode of its own, so the old mode has to be carried over;
  // the mask leaves just the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// SIGKILL at random moments of a compact: the old table or the complete
// new one, never a mix; the next run removes the hidden temporary file.
TEST(SevenKillTrials, AKilledCompactLeavesTheOldOrTheNewTable) {
  Session session;
  std::vector<TestChart> charts;
  // Slots 0, 3, 6 and so on are empty: 6667 of 20000, which leaves 13333 charts. The size gives
  // the kill time to fall within the work.
  for (int n = 0; n < 20000; ++n) charts.push_back(n % 3 ? kCarol : removed(kBob));
  const std::string old_table = table_of(charts);
  std::vector<TestChart> kept;
  for (const TestChart& chart : charts) {
    if (chart.placement[0] > 0) kept.push_back(chart);
  }
  const std::string new_table = table_of(kept);
  std::mt19937 random(24);
  int old_seen = 0, new_seen = 0;
  for (int trial = 0; trial < 12; ++trial) {
    // Each trial starts from the old table again, since an earlier child may have finished its
    // compact.
    session.write_file("T.DAT", old_table);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      compact_table("T.DAT");
      ::_exit(0);
    }
    // The delay of 0 to 60 milliseconds spreads the kills from before the start of the work to
    // possibly after its end.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
    ::kill(child, SIGKILL);
    // Waiting makes sure that the child is gone before the table is read; otherwise it might still
    // change the file.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string now = session.read_file("T.DAT");
    ASSERT_TRUE(now == old_table || now == new_table) << "trial " << trial;
    (now == old_table ? old_seen : new_seen) += 1;
  }
  // The next replacement in the directory removes what killed runs left.
  session.write_file("T.DAT", old_table);
  ASSERT_EQ(compact_table("T.DAT").result, TaskResult::done);
  EXPECT_EQ(entries(session), (std::vector<std::string>{"T.DAT"}));
  // Each trial must have ended in one of the two states; how often each occurs depends on timing
  // and is not prescribed.
  EXPECT_EQ(old_seen + new_seen, 12);
}

}  // namespace
}  // namespace quor::seven
