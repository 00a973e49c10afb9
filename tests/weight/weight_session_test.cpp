// WEIGHT on the headless backend: its form, the checks at F1 in their
// order, and the weights printed for one chart and for the whole table.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/session.h"
#include "weight/weight.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

void set_up_demo(Session& session) {
  session.write_config("DEMO", 'N');
  std::filesystem::copy_file(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT",
                             session.directory() / "DEMO.DAT");
}
void type_all(platform::HeadlessBackend& machine, const std::vector<std::string>& typed) {
  for (const std::string& text : typed) {
    if (text.size() > 1 && text[0] != '\0') {
      machine.type_text(text);
    } else {
      machine.type(platform::Key(text));
    }
  }
}

TEST(WeightSession, FormStartsWithTheDefaultTable) {
  Session session;
  set_up_demo(session);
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
    set_up_demo(session);
    auto& machine = session.backend();
    if (!c.printer_ready) machine.set_printer_status(platform::kPrinterNotSelected);
    type_all(machine, c.typed);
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
    set_up_demo(session);
    type_all(session.backend(), {number, keys::Enter.text(), keys::Enter.text(), "Y",
                                 keys::Enter.text(), keys::F1.text()});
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

}  // namespace
}  // namespace quor
