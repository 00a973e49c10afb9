// THREE on the headless backend: its form, the checks at F1 in their order
// and the printed pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "lib/sound.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"
#include "three/three.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

TEST(ThreeSession, FormStartsWithTheDefaultTable) {
  Session session;
  session.use_demo_table();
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
    session.use_demo_table();
    auto& machine = session.backend();
    if (!c.printer_ready) machine.set_printer_status(platform::kPrinterNotSelected);
    session.type_all(c.typed);
    EXPECT_EQ(session.run(run_three).why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 20, 44), c.message);
    EXPECT_FALSE(session.has_file("NOPE.DAT"));
    EXPECT_TRUE(machine.printer_jobs().empty());
  }
}

TEST(ThreeSession, F3FindsTheChartByItsLabel) {
  Session session;
  session.use_demo_table();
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
  session.use_demo_table();
  session.type_all(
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

// The display of chart `number` of the demo table after F1, then `keys`.
class ThreeDisplay : public ::testing::Test {
 protected:
  void SetUp() override { session.use_demo_table(); }
  void show(const std::string& number, const std::vector<std::string>& keys) {
    session.type_all({number, keys::Enter.text(), keys::F1.text()});
    session.type_all(keys);
    ASSERT_EQ(session.run(run_three).why, Why::script_exhausted);
  }
  platform::HeadlessBackend& machine() { return session.backend(); }
  int sounds_of(const std::vector<ToneStep>& steps) {
    int count = 0;
    for (const auto& sound : machine().sounds()) count += sound.steps == steps;
    return count;
  }
  std::string title() const { return session.text(1, 3, 76); }
  Session session;
};

TEST_F(ThreeDisplay, ShowsTheFieldsPageFirst) {
  show("2", {});
  EXPECT_NE(title().find("Raw Chart 2 Of DEMO.DAT, Page 1 Of 3: The Fields"), std::string::npos)
      << title();
  EXPECT_EQ(session.text(2, 3, 47), "Field        At  Bytes                    Value");
  EXPECT_EQ(session.attribute(2, 3), 0x1e);  // the headings in 14 on 1
  EXPECT_EQ(session.text(3, 3, 43), "Name          0  30 Bytes                 \"");
  EXPECT_EQ(session.attribute(3, 3), 0x1f);
  EXPECT_EQ(session.text(24, 3, 77),
            "PgDn/PgUp - Page  \x1b \x1a - Chart  F2 - New Chart  F9 - Print  F10 - Shell To DOS");
  EXPECT_EQ(session.attribute(24, 3), 0x1e);
  EXPECT_EQ(session.attribute(24, 13), 0x1f);
  EXPECT_TRUE(machine().printer_jobs().empty());
}

// PgDn and PgUp go through the pages part by part; past either end the end
// tone sounds and the screen stays.
TEST_F(ThreeDisplay, PagesTurnPartByPartAndStopAtTheEnds) {
  const std::string down = keys::PageDown.text(), up = keys::PageUp.text();
  struct Case {
    std::vector<std::string> keys;
    const char* title;
    const char* first_line;  // row 3
    int end_tones;
  };
  const Case cases[] = {
      {{up}, "Page 1 Of 3: The Fields", "Name ", 1},
      {{down}, "Page 2 Of 3: The Placements, Part 1 Of 2", "Sun  344.26196", 0},
      {{down, down}, "Page 2 Of 3: The Placements, Part 2 Of 2", "Apo  137.8114", 0},
      {{down, down, down}, "Page 3 Of 3: The 400 Bytes, Part 1 Of 2", "  0  45 44 49 4E", 0},
      {{down, down, down, down, down}, "Page 3 Of 3: The 400 Bytes, Part 2 Of 2", "320  ", 1},
      {{down, down, down, up}, "Page 2 Of 3: The Placements, Part 2 Of 2", "Apo  137.8114", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Session one;
    one.use_demo_table();
    one.type_all({"2", keys::Enter.text(), keys::F1.text()});
    one.type_all(c.keys);
    ASSERT_EQ(one.run(run_three).why, Why::script_exhausted);
    EXPECT_NE(one.text(1, 3, 76).find(c.title), std::string::npos) << one.text(1, 3, 76);
    EXPECT_EQ(one.text(3, 3, static_cast<int>(std::string(c.first_line).size())), c.first_line);
    int end_tones = 0;
    for (const auto& sound : one.backend().sounds()) end_tones += sound.steps == end_tone_steps();
    EXPECT_EQ(end_tones, c.end_tones);
  }
}

// The cursor keys show the chart before or after on the same page; before
// the first and after the last the end tone sounds.
TEST_F(ThreeDisplay, CursorKeysGoToTheChartsBesideIt) {
  show("15", {keys::PageDown.text(), keys::Right.text(), keys::Right.text()});
  EXPECT_NE(title().find("Raw Chart 16 Of DEMO.DAT, Page 2 Of 3"), std::string::npos) << title();
  EXPECT_EQ(sounds_of(end_tone_steps()), 1);

  Session first;
  first.use_demo_table();
  first.type_all({"2", keys::Enter.text(), keys::F1.text(), keys::Left.text(), keys::Left.text()});
  ASSERT_EQ(first.run(run_three).why, Why::script_exhausted);
  EXPECT_NE(first.text(1, 3, 76).find("Raw Chart 1 Of DEMO.DAT, Page 1"), std::string::npos);
  EXPECT_EQ(first.text(3, 3, 49), "Name          0  30 Bytes                 \"LONDON");
}

TEST_F(ThreeDisplay, OtherKeysAreRefusedAndF2StartsOver) {
  show("3", {"x", keys::Enter.text(), keys::F5.text(), keys::Up.text(), keys::F2.text()});
  EXPECT_EQ(sounds_of(fweet_steps()), 4);
  EXPECT_EQ(session.text(10, 20, 19), "Chart Number:     0");
  EXPECT_EQ(session.text(13, 17, 25), "Data Table Name: DEMO    ");
}

// F9 prints the chart on the screen, after the cursor keys too; a printer
// that is not ready says so and nothing is printed.
TEST_F(ThreeDisplay, F9PrintsTheChartShown) {
  show("3", {keys::Right.text(), keys::F9.text()});
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  const std::string& job = machine().printer_jobs()[0];
  EXPECT_EQ(job.rfind("Raw Chart 4 Of DEMO.DAT, Page 1 Of 3: The Fields\r\n", 0), 0u);
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 3);

  Session not_ready;
  not_ready.use_demo_table();
  not_ready.backend().set_printer_status(platform::kPrinterNotSelected);
  not_ready.type_all({"3", keys::Enter.text(), keys::F1.text(), keys::F9.text()});
  ASSERT_EQ(not_ready.run(run_three).why, Why::script_exhausted);
  EXPECT_TRUE(not_ready.backend().printer_jobs().empty());
  EXPECT_EQ(not_ready.text(12, 20, 30), "Printer Does Not Report Ready.");
}

}  // namespace
}  // namespace quor
