// One table, two programs: whatever another program did to the table since
// this one opened it (appended, replaced it by a save, removed it), an
// append lands at the end of the table the name names when it writes, with
// the lock held; a lock held by another program is waited for, but not
// for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/data_table.h"
#include "lib/files.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// Record n of a test table: its label and every other byte say its number.
std::string record(int n) {
  std::string bytes(kRecordLength, static_cast<char>('A' + n % 26));
  bytes.replace(0, 30, fit_text("Chart " + std::to_string(n), 30));
  return bytes;
}

std::string table_of(int first, int last) {
  std::string bytes;
  for (int n = first; n <= last; ++n) bytes += record(n);
  return bytes;
}

RecordBytes bytes_of(const std::string& text) {
  RecordBytes bytes{};
  std::copy(text.begin(), text.end(), bytes.begin());
  return bytes;
}

// What another program does: SIX's chart appended to the end of the file,
// GRIDLY's save renaming a new file over the name.
void append_to_file(testing::Session& session, const std::string& name, const std::string& bytes) {
  session.write_file(name, session.read_file(name) + bytes);
}
void replace_file(testing::Session& session, const std::string& name, const std::string& bytes) {
  session.write_file(name + ".new", bytes);
  fs::rename(session.directory() / (name + ".new"), session.directory() / name);
}

// EIGHT opens the table when F1 checks the chart numbers and appends after
// its confirmation; in between another program changes the table.
TEST(TableAppend, LandsAtTheEndOfTheTableAsItIsWhenItWrites) {
  struct Case {
    const char* what;
    std::function<void(testing::Session&)> meanwhile;
    std::string table_after;  // before the append
    ChartNumber number;
  };
  const std::string composite = record(90);
  const Case cases[] = {
      {"nothing", [](testing::Session&) {}, table_of(1, 3), 4},
      {"a chart appended", [](testing::Session& s) { append_to_file(s, "T.DAT", record(4)); },
       table_of(1, 4), 5},
      {"a partial record appended", [](testing::Session& s) { append_to_file(s, "T.DAT", "PART"); },
       table_of(1, 3), 4},
      {"the table replaced by a save",
       [](testing::Session& s) { replace_file(s, "T.DAT", record(7) + table_of(2, 3)); },
       record(7) + table_of(2, 3), 4},
      {"the table replaced, then a chart appended",
       [](testing::Session& s) {
         replace_file(s, "T.DAT", table_of(1, 3));
         append_to_file(s, "T.DAT", record(4));
       },
       table_of(1, 4), 5},
      {"the table removed", [](testing::Session& s) { fs::remove(s.directory() / "T.DAT"); }, "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Session session;
    session.write_file("T.DAT", table_of(1, 3));
    TableOpening opening = OpenTable("T.DAT");
    ASSERT_TRUE(opening.ok());
    c.meanwhile(session);
    const Appending appended = opening.table.append_bytes(bytes_of(composite));
    ASSERT_TRUE(appended.ok()) << appended.reason;
    EXPECT_EQ(appended.number, c.number);
    EXPECT_EQ(opening.table.count(), c.number);
    EXPECT_EQ(session.read_file("T.DAT"), c.table_after + composite);
    EXPECT_EQ(opening.table.read_bytes(c.number), bytes_of(composite));
    CloseTable(opening.table);
  }
}

// Two sessions of EIGHT on one table keep both composites.
TEST(TableAppend, TwoOpenTablesBothKeepTheirCharts) {
  testing::Session session;
  session.write_file("T.DAT", table_of(1, 2));
  TableOpening first = OpenTable("T.DAT");
  TableOpening second = OpenTable("T.DAT");
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(second.table.append_bytes(bytes_of(record(50))).number, 3);
  EXPECT_EQ(first.table.append_bytes(bytes_of(record(60))).number, 4);
  // Writing chart count + 1 is an append too, not a rewrite of chart 3.
  EXPECT_TRUE(second.table.write_bytes(4, bytes_of(record(70))));
  EXPECT_EQ(session.read_file("T.DAT"), table_of(1, 2) + record(50) + record(60) + record(70));
}

// A record rewritten in place goes to the file the name names, not to one
// a save has replaced.
TEST(TableWrite, ARewriteGoesToTheTableTheNameNames) {
  testing::Session session;
  session.write_file("T.DAT", table_of(1, 3));
  TableOpening opening = OpenTable("T.DAT");
  ASSERT_TRUE(opening.ok());
  replace_file(session, "T.DAT", table_of(1, 3) + record(4));
  EXPECT_TRUE(opening.table.write_bytes(2, bytes_of(record(20))));
  EXPECT_EQ(session.read_file("T.DAT"), record(1) + record(20) + record(3) + record(4));
  // A table cut short since has no record 3 to rewrite.
  replace_file(session, "T.DAT", table_of(1, 2));
  EXPECT_FALSE(opening.table.write_bytes(3, bytes_of(record(30))));
  EXPECT_EQ(session.read_file("T.DAT"), table_of(1, 2));
}

// Another program holds the lock (it writes the table): the append waits
// for it, on the virtual clock, and lands once it is free; a lock that is
// never given up makes the append report the table in use after the
// bounded wait, with the table as it was.
TEST(TableAppend, WaitsForAnotherWriterButNotForEver) {
  testing::Session session;
  session.write_file("T.DAT", table_of(1, 2));
  RecordFile other;
  ASSERT_EQ(other.open("T.DAT").result, RecordFile::Opening::Result::opened);
  ASSERT_TRUE(other.try_lock());

  session.backend().act_at(3, [&] { other.unlock(); });
  const Appending waited = AppendChart("T.DAT", decode_chart(bytes_of(record(3))));
  EXPECT_TRUE(waited.ok()) << waited.reason;
  EXPECT_EQ(waited.number, 3);
  EXPECT_GE(session.backend().elapsed(), 3);
  EXPECT_LT(session.backend().elapsed(), 4);

  ASSERT_TRUE(other.try_lock());
  const double start = session.backend().elapsed();
  const Appending refused = AppendChart("T.DAT", decode_chart(bytes_of(record(4))));
  EXPECT_EQ(refused.result, Appending::Result::in_use);
  EXPECT_NE(refused.reason.find("in use"), std::string::npos) << refused.reason;
  EXPECT_GE(session.backend().elapsed() - start, kTableLockWait);
  EXPECT_LT(session.backend().elapsed() - start, kTableLockWait + 1);
  EXPECT_EQ(session.read_file("T.DAT"), table_of(1, 3));

  TableOpening opening = OpenTable("T.DAT");
  ASSERT_TRUE(opening.ok());
  EXPECT_FALSE(opening.table.write_bytes(2, bytes_of(record(20))));
  EXPECT_EQ(opening.table.append_bytes(bytes_of(record(4))).result, Appending::Result::in_use);
  EXPECT_EQ(session.read_file("T.DAT"), table_of(1, 3));
}

// The writer it waited for was a save that replaced the table and let go
// of the old file's lock: the append goes to the new file.
TEST(TableAppend, AfterWaitingForASaveItAppendsToTheNewTable) {
  testing::Session session;
  session.write_file("T.DAT", table_of(1, 2));
  TableOpening opening = OpenTable("T.DAT");
  ASSERT_TRUE(opening.ok());
  RecordFile saving;
  ASSERT_EQ(saving.open("T.DAT").result, RecordFile::Opening::Result::opened);
  ASSERT_TRUE(saving.try_lock());
  session.backend().act_at(2, [&] {
    replace_file(session, "T.DAT", record(9) + record(2));
    saving.close();
  });
  const Appending appended = opening.table.append_bytes(bytes_of(record(3)));
  ASSERT_TRUE(appended.ok()) << appended.reason;
  EXPECT_EQ(appended.number, 3);
  EXPECT_EQ(session.read_file("T.DAT"), record(9) + record(2) + record(3));
}

// LockTable (a save's lock) and an append exclude each other, and the lock
// is on the table itself: nothing is left beside it.
TEST(TableLock, ExcludesAppendsAndLeavesNoFileBehind) {
  testing::Session session;
  session.write_file("T.DAT", table_of(1, 2));
  {
    TableLock lock = LockTable("t.dat");
    ASSERT_TRUE(lock.ok()) << lock.reason;
    EXPECT_EQ(AppendChart("T.DAT", blank_chart()).result, Appending::Result::in_use);
    EXPECT_EQ(LockTable("T.DAT").result, TableLock::Result::in_use);
  }
  EXPECT_TRUE(AppendChart("T.DAT", blank_chart()).ok());
  EXPECT_EQ(LockTable("NONE.DAT").result, TableLock::Result::missing);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(session.directory())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"T.DAT"});
}

}  // namespace
}  // namespace quor
