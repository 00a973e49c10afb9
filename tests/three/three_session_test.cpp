// THREE on the headless backend: its form, the checks at F1 in their order
// and the printed pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/session.h"
#include "tests/two/table_bytes.h"
#include "three/three.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

// The demo table as DEMO, the configured default; keys as texts or in
// their DOS form.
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

TEST(ThreeSession, FormStartsWithTheDefaultTable) {
  Session session;
  set_up_demo(session);
  EXPECT_EQ(session.run(run_three).why, Why::script_exhausted);
  EXPECT_EQ(session.text(5, 11, 61),
            std::string(22, ' ') + "Display Raw Chart" + std::string(22, ' '));
  EXPECT_EQ(session.text(24, 6, 69),
            "F1 - Display   F2 - Exit   F3 - Find   F4 - Help   F10 - Shell To DOS");
  EXPECT_EQ(session.text(10, 20, 19), "Chart Number:     0");
  EXPECT_EQ(session.text(13, 17, 25), "Data Table Name: DEMO    ");
  EXPECT_EQ(session.text(16, 17, 35), "Send To The Printer Or Not [y/N]: N");
}

TEST(ThreeSession, ChecksComeInTheirOrder) {
  const std::string F1 = keys::F1.text(), Enter = keys::Enter.text(), Down = keys::Down.text();
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    bool printer_ready;
    const char* message;
  };
  const Case cases[] = {
      {"no number", {F1}, true, "The Record Number Must Be Greater Than 0.   "},
      {"number 0 with the printer asked for",
       {"0", Enter, Down, "Y", Enter, F1},
       false,
       "The Record Number Must Be Greater Than 0.   "},
      {"printer before the table",
       {"3", Enter, "NOPE", Enter, "Y", Enter, F1},
       false,
       "Printer Does Not Report Ready.              "},
      {"missing table",
       {"3", Enter, "NOPE", Enter, F1},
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
    EXPECT_EQ(session.run(run_three).why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 20, 44), c.message);
    EXPECT_FALSE(session.has_file("NOPE.DAT"));
    EXPECT_TRUE(machine.printer_jobs().empty());
  }
}

TEST(ThreeSession, F3FindsTheChartByItsLabel) {
  Session session;
  set_up_demo(session);
  session.backend().type(keys::Down);
  session.backend().type(keys::F3);
  session.backend().type_text("PARIS");
  session.backend().type(keys::Enter);
  session.backend().type("x");
  EXPECT_EQ(session.run(run_three).why, Why::script_exhausted);
  EXPECT_EQ(session.text(10, 20, 19), "Chart Number:     4");
}

// "Y" on the form prints the three pages, each ending with a form feed.
TEST(ThreeSession, PrintsTheThreePages) {
  Session session;
  set_up_demo(session);
  type_all(session.backend(),
           {"2", keys::Enter.text(), keys::Enter.text(), "Y", keys::Enter.text(), keys::F1.text()});
  EXPECT_EQ(session.run(run_three).why, Why::script_exhausted);
  ASSERT_EQ(session.backend().printer_jobs().size(), 1u);
  const std::string& job = session.backend().printer_jobs()[0];
  EXPECT_EQ(job.rfind("Raw Chart 2 Of DEMO.DAT, Page 1 Of 3: The Fields\r\n\r\n", 0), 0u) << job;
  EXPECT_NE(job.find("\r\nName          0  30 Bytes                 \"EDINBURGH 06:40:15 5 MAR "
                     "1900\xfa\"\r\n"),
            std::string::npos);
  EXPECT_NE(job.find("\f"
                     "Raw Chart 2 Of DEMO.DAT, Page 2 Of 3: The Placements\r\n"),
            std::string::npos);
  EXPECT_NE(job.find("\f"
                     "Raw Chart 2 Of DEMO.DAT, Page 3 Of 3: The 400 Bytes\r\n"),
            std::string::npos);
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 3);
  EXPECT_EQ(job.back(), '\f');
}

}  // namespace
}  // namespace quor
