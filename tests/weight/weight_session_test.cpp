// WEIGHT on the headless backend: its form, the checks at F1 in their
// order, and the weights printed for one chart and for the whole table.
#include <gtest/gtest.h>

#include <filesystem>

#include "lib/sound.h"
#include "tests/support/session.h"
#include "weight/weight.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

TEST(WeightSession, FormStartsWithTheDefaultTable) {
  Session session;
  session.use_demo_table();
  EXPECT_EQ(session.run(run_weight).why, Why::script_exhausted);
  EXPECT_EQ(session.text(5, 11, 61), std::string(27, ' ') + "Weights" + std::string(27, ' '));
  EXPECT_EQ(session.text(24, 6, 69),
            "F1 - Process   F2 - Exit   F3 - Find   F4 - Help   F10 - Shell To DOS");
  EXPECT_EQ(session.text(10, 17, 29), "Chart Number (0 = All):     0");
  EXPECT_EQ(session.text(13, 24, 25), "Data Table Name: DEMO    ");
  EXPECT_EQ(session.text(16, 17, 35), "Send To The Printer Or Not [y/N]: N");
}

// 0 (or nothing) asks for the whole table, so there is no test of the
// number below 1: the printer comes first.
TEST(WeightSession, ChecksComeInTheirOrder) {
  const std::string F1 = keys::F1.text(), Enter = keys::Enter.text();
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    bool printer_ready;
    const char* message;
  };
  const Case cases[] = {
      {"printer before the table",
       {"3", Enter, "NOPE", Enter, "Y", Enter, F1},
       false,
       "Printer Does Not Report Ready.              "},
      {"missing table",
       {Enter, "NOPE", Enter, F1},
       true,
       "That Data Table Is Empty Or Not Found.      "},
      {"beyond the count", {"17", Enter, F1}, true, "There Are Only 16 Charts in Table DEMO.DAT  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session;
    session.use_demo_table();
    auto& machine = session.backend();
    if (!c.printer_ready) machine.set_printer_status(platform::kPrinterNotSelected);
    session.type_all(c.typed);
    EXPECT_EQ(session.run(run_weight).why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 20, 44), c.message);
    EXPECT_FALSE(session.has_file("NOPE.DAT"));
    EXPECT_TRUE(machine.printer_jobs().empty());
  }
}

std::string job_of(const std::vector<std::string>& lines) {
  std::string job;
  for (const std::string& line : lines) job += line + "\r\n";
  return job + '\f';
}

TEST(WeightSession, PrintsOneChartOrTheWholeTable) {
  for (const char* number : {"5", "0"}) {
    SCOPED_TRACE(number);
    Session session;
    session.use_demo_table();
    session.type_all(
        {number, keys::Enter.text(), keys::Enter.text(), "Y", keys::Enter.text(), keys::F1.text()});
    EXPECT_EQ(session.run(run_weight).why, Why::script_exhausted);
    ASSERT_EQ(session.backend().printer_jobs().size(), 1u);
    const std::string& job = session.backend().printer_jobs()[0];
    TableOpening demo = OpenTable("DEMO.DAT");
    ASSERT_TRUE(demo.ok());
    if (number[0] == '5') {
      EXPECT_EQ(job, job_of(balance_lines(5, *demo.table.read(5))));
    } else {
      EXPECT_EQ(job, job_of(table_lines("DEMO.DAT", tally_table(demo.table, nullptr))));
      EXPECT_EQ(job.rfind("Weights Of DEMO.DAT\r\nCharts Read: 16   Empty Slots Skipped: 0\r\n", 0),
                0u);
    }
  }
}

std::string row_of(const platform::DisplayMemory& display, int row) {
  std::string text;
  for (int column = 0; column < 80; ++column) {
    text += static_cast<char>(display[static_cast<std::size_t>((row - 1) * 80 + column)].character);
  }
  return text;
}

class WeightDisplay : public ::testing::Test {
 protected:
  void SetUp() override { session.use_demo_table(); }
  platform::HeadlessBackend& machine() { return session.backend(); }
  void weigh(const std::string& number, const std::vector<std::string>& keys) {
    session.type_all({number, keys::Enter.text(), keys::F1.text()});
    session.type_all(keys);
    ASSERT_EQ(session.run(run_weight).why, Why::script_exhausted);
  }
  std::string title() const { return session.text(1, 3, 76); }
  int error_sounds() {
    int count = 0;
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  Session session;
};

// A chart's weights take two pages: "[ Hit Any Key ]" between them, then
// the keys of the last page.
TEST_F(WeightDisplay, OneChartPageByPage) {
  weigh("1", {});
  EXPECT_NE(title().find("Weights, Page 1 Of 2"), std::string::npos) << title();
  EXPECT_EQ(session.text(2, 4, 35), "Chart     1: LONDON NOON 1 JAN 1950");
  EXPECT_EQ(session.attribute(2, 4), 0x1f);
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  EXPECT_EQ(session.text(24, 16, 50), "F2 - New Chart   F9 - Printer   F10 - Shell To DOS");

  TableOpening demo = OpenTable("DEMO.DAT");
  ASSERT_TRUE(demo.ok());
  const std::vector<std::string> lines = balance_lines(1, *demo.table.read(1));
  demo.table.close();
  ASSERT_GT(lines.size(), 21u);
  Session again;
  again.use_demo_table();
  again.type_all({"1", keys::Enter.text(), keys::F1.text(), "x", "y", keys::F9.text()});
  ASSERT_EQ(again.run(run_weight).why, Why::script_exhausted);
  EXPECT_NE(again.text(1, 3, 76).find("Weights, Page 2 Of 2"), std::string::npos);
  EXPECT_EQ(again.text(2, 4, static_cast<int>(lines[21].size())), lines[21]);
  EXPECT_EQ(again.text(25, 32, 15).find("Hit Any Key"), std::string::npos);
  // On the last page a key that is none of the bar's is refused.
  int refused = 0;
  for (const auto& sound : again.backend().sounds()) refused += sound.steps == fweet_steps();
  EXPECT_EQ(refused, 1);
  ASSERT_EQ(again.backend().printer_jobs().size(), 1u);
  EXPECT_EQ(again.backend().printer_jobs()[0], job_of(lines));
}

TEST_F(WeightDisplay, F2BetweenPagesStartsOver) {
  weigh("1", {keys::F2.text()});
  EXPECT_EQ(session.text(10, 17, 29), "Chart Number (0 = All):     0");
  EXPECT_EQ(session.text(5, 11, 61), std::string(27, ' ') + "Weights" + std::string(27, ' '));
}

// A table of 1,000,000 records (the demo charts, then empty slots): Esc
// during the pass stops it at the next running count; the weights of what
// was read are shown, marked as partial, and the keys answer as ever.
// Another key there is refused and the pass goes on.
TEST_F(WeightDisplay, EscStopsTheWholeTableWithAPartialTotal) {
  std::filesystem::resize_file(session.directory() / "DEMO.DAT", 400000000);
  weigh("0", {"x", keys::Escape.text(), keys::F9.text(), keys::F2.text()});
  ASSERT_EQ(error_sounds(), 1);
  EXPECT_EQ(row_of(machine().sounds()[0].display, 18).substr(13, 43),
            "Reading Record 4096 Of 1000000.  Esc Stops.");
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  const std::string& job = machine().printer_jobs()[0];
  EXPECT_EQ(job.rfind("Weights Of DEMO.DAT\r\n"
                      "Charts Read: 16   Empty Slots Skipped: 4080\r\n"
                      "Partial: Stopped By Esc After 4096 Records.\r\n",
                      0),
            0u)
      << job;
  // F2 went back to the form.
  EXPECT_EQ(session.text(10, 17, 29), "Chart Number (0 = All):     0");
}

TEST_F(WeightDisplay, TheWholeDemoTable) {
  weigh("0", {});
  EXPECT_EQ(session.text(2, 4, 19), "Weights Of DEMO.DAT");
  EXPECT_EQ(session.text(3, 4, 40), "Charts Read: 16   Empty Slots Skipped: 0");
  EXPECT_EQ(session.text(5, 4, 57), "Pla  AR  TA  GE  CA  LE  VI  LI  SC  SA  CP  AQ  PI Total");
}

}  // namespace
}  // namespace quor
