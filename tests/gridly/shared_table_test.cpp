// GRIDLY's save on a table other programs write too: a chart appended
// while the save runs is never dropped, and a change other than an append
// made since the load is saved over only when the user says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/data_table.h"
#include "gridly/gridly.h"
#include "lib/files.h"
#include "lib/machine.h"
#include "lib/sound.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using testing::Session;
using Result = gridly::SaveOutcome::Result;

// Chart n, Sun above 0, its label telling it apart.
std::string chart(int n) {
  testing::TestChart c;
  c.name = "CHART " + std::to_string(n);
  c.day = n;
  for (int k = 0; k < 32; ++k) c.placement[k] = 10.0f * static_cast<float>(k + 1);
  return testing::chart_bytes(c);
}

std::string table_of(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += chart(n);
  return bytes;
}

std::string label(const std::string& table, int number) {
  return table.substr(static_cast<std::size_t>(number - 1) * 400, 30);
}

ChartRecord chart_record(int n) {
  const std::string bytes = chart(n);
  RecordBytes record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return decode_chart(record);
}

// Another GRIDLY's save: a new file renamed over the table.
void replace_table(Session& session, const std::string& bytes) {
  session.write_file("T.DAT.new", bytes);
  fs::rename(session.directory() / "T.DAT.new", session.directory() / "T.DAT");
}

// A record rewritten in place, the file staying the same file.
void rewrite_record(int number, const std::string& bytes) {
  RecordFile file;
  ASSERT_EQ(file.open("T.DAT").result, RecordFile::Opening::Result::opened);
  file.write_at(static_cast<std::uintmax_t>(number - 1) * 400,
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

gridly::GridTable loaded_with_edit(const std::string& file) {
  gridly::LoadResult loaded = gridly::load_table(file);
  EXPECT_EQ(loaded.outcome, gridly::LoadResult::Outcome::loaded);
  EXPECT_EQ(gridly::commit_entry(loaded.table, 1, 1, 1, "EDITED"), gridly::Commit::accepted);
  return std::move(loaded.table);
}

// A table opened only for reading is not saved, and the reason is the
// message's own text, in the suite's style.
TEST(GridlySharedTable, AReadOnlyTableIsRefusedWithItsReason) {
  Session session;
  session.write_file("T.DAT", table_of(2));
  gridly::GridTable table = loaded_with_edit("T.DAT");
  table.writable = false;
  const gridly::SaveOutcome outcome = gridly::save_table(table, gridly::SaveSteps{});
  EXPECT_EQ(outcome.result, Result::failed);
  EXPECT_EQ(outcome.reason, "The Table Is Read-Only.");
  EXPECT_EQ(session.read_file("T.DAT"), table_of(2));
}

// The save held just before it replaces the table (everything copied,
// the lock held), while another program appends: the append cannot land
// in the file about to be replaced, so it waits, reports the table in use
// and writes nothing; the chart goes in once the save is done. Before the
// lock, the append went into the old file and was lost with it.
TEST(GridlySharedTable, AnAppendDuringTheSaveIsNeverDropped) {
  Session session;
  session.write_file("T.DAT", table_of(3));
  gridly::GridTable table = loaded_with_edit("T.DAT");
  Appending during;
  gridly::SaveSteps steps;
  steps.before_replacing = [&] { during = AppendChart("T.DAT", chart_record(4)); };
  EXPECT_EQ(gridly::save_table(table, steps).result, Result::saved);

  std::string after = session.read_file("T.DAT");
  // A chart the append said it saved is in the table under its number.
  if (during.ok()) {
    ASSERT_GE(after.size(), static_cast<std::size_t>(during.number) * 400);
    EXPECT_EQ(label(after, static_cast<int>(during.number)), label(chart(4), 1));
  }
  EXPECT_EQ(during.result, Appending::Result::in_use);
  EXPECT_EQ(after.size(), 3u * 400);
  EXPECT_EQ(label(after, 1), fit_text("EDITED", 30));

  const Appending later = AppendChart("T.DAT", chart_record(4));
  EXPECT_EQ(later.number, 4);
  after = session.read_file("T.DAT");
  EXPECT_EQ(after.substr(3 * 400), chart(4));
  EXPECT_EQ(label(after, 1), fit_text("EDITED", 30));
}

// An append that comes while the records are written, before the lock is
// taken, is copied into the new table with what follows the records.
TEST(GridlySharedTable, AnAppendBeforeTheLockIsCopied) {
  Session session;
  session.write_file("T.DAT", table_of(300));
  gridly::GridTable table = loaded_with_edit("T.DAT");
  Appending during;
  gridly::SaveSteps steps;
  steps.progress = [&](int done) {
    if (done == 256) during = AppendChart("T.DAT", chart_record(301));
  };
  EXPECT_EQ(gridly::save_table(table, steps).result, Result::saved);
  ASSERT_TRUE(during.ok()) << during.reason;
  EXPECT_EQ(during.number, 301);
  const std::string after = session.read_file("T.DAT");
  ASSERT_EQ(after.size(), 301u * 400);
  EXPECT_EQ(after.substr(300 * 400), chart(301));
}

// What another program did to the table between the load and the save,
// and whether the save asks before it goes over it. Appends are kept
// without a question; every other change is asked about, and a "no"
// leaves the table as the other program left it.
TEST(GridlySharedTable, ASaveAsksBeforeItUndoesAnotherProgramsChange) {
  struct Case {
    const char* what;
    std::function<void(Session&)> meanwhile;
    bool asked;
  };
  const Case cases[] = {
      {"nothing", [](Session&) {}, false},
      {"a chart appended",
       [](Session& s) { s.write_file("T.DAT", s.read_file("T.DAT") + chart(4)); }, false},
      {"the same records saved anew by another save",
       [](Session& s) { replace_table(s, table_of(3)); }, false},
      {"another save that changed chart 2",
       [](Session& s) { replace_table(s, chart(1) + chart(20) + chart(3)); }, true},
      {"chart 3 rewritten in place", [](Session&) { rewrite_record(3, chart(30)); }, true},
      {"chart 1, the edited one, rewritten in place",
       [](Session&) { rewrite_record(1, chart(10)); }, true},
      {"the table cut short", [](Session& s) { s.write_file("T.DAT", table_of(2)); }, true},
      {"the table removed", [](Session& s) { fs::remove(s.directory() / "T.DAT"); }, true},
  };
  for (const Case& c : cases) {
    for (const bool answer : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (answer ? ", saved over" : ", kept"));
      Session session;
      session.write_file("T.DAT", table_of(3));
      gridly::GridTable table = loaded_with_edit("T.DAT");
      c.meanwhile(session);
      const std::string theirs = session.read_file("T.DAT");
      int questions = 0;
      gridly::SaveSteps steps;
      steps.save_over_change = [&] {
        ++questions;
        return answer;
      };
      const gridly::SaveOutcome outcome = gridly::save_table(table, steps);
      EXPECT_EQ(questions, c.asked ? 1 : 0);
      if (c.asked && !answer) {
        EXPECT_EQ(outcome.result, Result::kept);
        EXPECT_EQ(session.read_file("T.DAT"), theirs);
        EXPECT_EQ(table.chart(1).Name, fit_text("EDITED", 30));  // still in the grid
        continue;
      }
      EXPECT_EQ(outcome.result, Result::saved) << outcome.reason;
      const std::string after = session.read_file("T.DAT");
      EXPECT_EQ(label(after, 1), fit_text("EDITED", 30));
      EXPECT_EQ(after.substr(400, 800), table_of(3).substr(400, 800));
      // What follows the loaded records is the file's own.
      if (theirs.size() > 1200) {
        EXPECT_EQ(after.substr(1200), theirs.substr(1200));
      }
      // Saved again with nothing changed meanwhile: no question.
      questions = 0;
      EXPECT_EQ(gridly::save_table(table, steps).result, Result::saved);
      EXPECT_EQ(questions, 0);
    }
  }
}

// Two GRIDLY sessions on one table, each with its own edit: the second to
// save is asked, and the first one's edit survives a "no".
TEST(GridlySharedTable, TwoEditorsOfOneTable) {
  Session session;
  session.write_file("T.DAT", table_of(3));
  gridly::LoadResult first = gridly::load_table("T.DAT");
  gridly::LoadResult second = gridly::load_table("T.DAT");
  ASSERT_EQ(gridly::commit_entry(first.table, 2, 1, 1, "FIRST"), gridly::Commit::accepted);
  ASSERT_EQ(gridly::commit_entry(second.table, 3, 1, 1, "SECOND"), gridly::Commit::accepted);
  ASSERT_EQ(gridly::save_table(first.table), "");
  gridly::SaveSteps steps;
  steps.save_over_change = [] { return false; };
  EXPECT_EQ(gridly::save_table(second.table, steps).result, Result::kept);
  EXPECT_EQ(label(session.read_file("T.DAT"), 2), fit_text("FIRST", 30));
  EXPECT_EQ(label(session.read_file("T.DAT"), 3), label(chart(3), 1));
}

class GridlySharedSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("T", 'N');
    session.write_file("T.DAT", table_of(3));
  }
  // F1 loads the table; the label of chart 1 becomes NEW.
  void load_and_edit() {
    session.backend().type(keys::F1);
    session.backend().type_text("NEW");
    session.backend().type(keys::Enter);
  }
  Session session;
};

// The question in the saving window: N (after a refused key) keeps the
// other program's change and the edit unsaved; Y saves over it.
TEST_F(GridlySharedSession, TheQuestionOnTheScreen) {
  auto save_after_a_rewrite = [&](std::initializer_list<Key> answer) {
    session.write_file("T.DAT", table_of(3));
    load_and_edit();
    session.backend().type_action([&] { rewrite_record(2, chart(20)); });
    session.backend().type(keys::F1);
    for (const Key& key : answer) session.backend().type(key);
    session.run(run_gridly);
  };
  save_after_a_rewrite({});
  EXPECT_EQ(session.text(12, 10, 61),
            "The Table Was Changed By Another Program. Save Over It? [y/N]")
      << session.screen_dump();
  EXPECT_TRUE(session.backend().cursor_visible());
  EXPECT_EQ(session.backend().cursor_row(), 12);
  EXPECT_EQ(session.backend().cursor_column(), 71);

  session.backend().clear_sounds();
  save_after_a_rewrite({Key('x'), Key('n')});  // x is refused
  EXPECT_EQ(label(session.read_file("T.DAT"), 2), label(chart(20), 1));
  EXPECT_EQ(label(session.read_file("T.DAT"), 1), label(chart(1), 1));
  EXPECT_EQ(session.attribute(24, 10), 0x4e) << session.screen_dump();  // still unsaved
  EXPECT_EQ(session.text(4, 8, 3), "NEW");
  ASSERT_EQ(session.backend().sounds().size(), 1u);
  EXPECT_EQ(session.backend().sounds()[0].steps, fweet_steps());

  save_after_a_rewrite({Key('Y')});
  const std::string after = session.read_file("T.DAT");
  EXPECT_EQ(label(after, 1), fit_text("NEW", 30));
  EXPECT_EQ(label(after, 2), label(chart(2), 1));
  EXPECT_EQ(session.attribute(24, 10), 0x1f);
}

// A table another program keeps locked: the save gives up after the
// bounded wait with a message; table and edits stay as they were.
TEST_F(GridlySharedSession, ATableKeptLockedIsReported) {
  RecordFile other;
  ASSERT_EQ(other.open("T.DAT").result, RecordFile::Opening::Result::opened);
  ASSERT_TRUE(other.try_lock());
  load_and_edit();
  session.backend().type(keys::F1);
  session.run(run_gridly);
  EXPECT_NE(session.row(12).find("Not Saved: the table is in use by another program"),
            std::string::npos)
      << session.screen_dump();
  EXPECT_EQ(session.read_file("T.DAT"), table_of(3));
  EXPECT_GE(session.backend().elapsed(), kTableLockWait);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(session.directory())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"QUOR-50.CFG", "T.DAT"}));
}

}  // namespace
}  // namespace quor
