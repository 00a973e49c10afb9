// The chart display program on the headless backend: its form, the checks
// at F1, the display's keys and the printed report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/sound.h"
#include "common/data_table.h"
#include "one/one.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"
#include "wheel/wheel.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using testing::TestChart;
using Why = platform::ProgramStopped::Why;

// Binary mode hands over the line ends as stored, which printed_fixture() depends on when it adds
// its own carriage returns. A file that cannot be opened gives an empty string.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The fixture's lines as the printer receives them: CR LF ends, a form feed.
std::string printed_fixture() {
  std::string text = read_text(std::string(QUOR_ONE_FIXTURES) + "/report.txt");
  std::string job;
  for (const char c : text) {
    // The fixture must be stored with bare LF ends: a CR already there would be copied too and
    // give CR CR LF.
    if (c == '\n') job += '\r';
    job += c;
  }
  return job + '\f';
}

// The chart of the report fixture, as table bytes.
TestChart small_chart() {
  // Fields not set here keep the defaults of TestChart, so the printed fixture depends on those as
  // well.
  TestChart chart;
  chart.name = "SMALL CHART";
  chart.year = 1950;
  chart.month = 1;
  chart.day = 1;
  chart.time = 12;
  chart.longitude = 0.07f;
  chart.latitude = 51.3f;
  chart.house_system = "Equal";
  const std::pair<int, float> placements[] = {
      {1, 280.5f}, {2, 299.99f}, {4, 182.4f}, {10, 67.25f}, {11, 12.08f}, {25, 10},     {26, 40},
      {27, 70},    {28, 100},    {29, 130},   {30, 160},    {31, 190},    {32, 280.75f}};
  // The keys in the list count from 1 and the array from 0: {25, 10} goes to placement[24]. The
  // retro indices below are already shifted, so retro[3] belongs to number 4 and retro[10] to
  // number 11.
  for (const auto& [k, x] : placements) chart.placement[static_cast<std::size_t>(k - 1)] = x;
  chart.retro[3] = 'R';
  chart.retro[10] = 'R';
  return chart;
}

// Gives a test its own session directory, with DEMO configured as the default table and a copy of
// DEMO.DAT in it. Tests queue their keys on machine() first and then call run(), which plays them
// until the program asks for a key that is not there. The screen, the printer jobs and the sounds
// are examined after that.
class OneSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("DEMO", 'N');
    std::filesystem::copy_file(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT",
                               session.directory() / "DEMO.DAT");
  }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_one); }
  // Reads a fixed 44 columns, so expected messages are padded with blanks to that width.
  std::string message_shown() const { return session.text(12, 20, 44); }
  // Counts only sounds whose steps equal those of fweet_steps(); each comparison adds 0 or 1, and
  // other sounds are passed over.
  int error_sounds() {
    int count = 0;
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  // Chart `number` of the table on the display.
  void show_chart(const std::string& number) {
    // Relies on the form opening with the number field current. This only queues the keys, so
    // further keys can follow before run().
    machine().type_text(number);
    machine().type(keys::Enter);
    machine().type(keys::F1);
  }

  Session session;
};

TEST_F(OneSession, FormStartsWithTheDefaultTable) {
  // No key is queued, so the program draws the form and stops at its first wait for input.
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(5, 11, 61),
            std::string(22, ' ') + "Display A Chart" + std::string(24, ' '));
  EXPECT_EQ(session.attribute(5, 11), 0x06);
  EXPECT_EQ(session.text(24, 6, 69),
            "F1 - Display   F2 - Exit   F3 - Find   F4 - Help   F10 - Shell To DOS");
  EXPECT_EQ(session.text(10, 20, 19), "Chart Number:     0");
  EXPECT_EQ(session.text(13, 17, 25), "Data Table Name: DEMO    ");
  EXPECT_EQ(session.text(16, 17, 35), "Send To The Printer Or Not [y/N]: N");
  // 0x3f marks the current field; a field that is not current has 0x30.
  EXPECT_EQ(session.attribute(10, 20), 0x3f);
  EXPECT_EQ(machine().cursor_row(), 10);
  // The label and the blank after it take 14 columns from column 20, so the entry begins at 34.
  // The 0 stands right-aligned at column 38, while the cursor waits at the start.
  EXPECT_EQ(machine().cursor_column(), 34);
}

TEST_F(OneSession, ChecksComeInTheirOrder) {
  const std::string F1 = keys::F1.text(), Enter = keys::Enter.text(), Down = keys::Down.text();
  struct Case {
    const char* what;
    std::vector<std::string> typed;  // texts, or keys in their DOS form
    bool printer_ready;
    const char* message;
  };
  // Several cases fail two checks at once, and the message shows which comes first. Number 0 with
  // the printer not ready reports the number; a printer that is not ready together with the
  // missing table NOPE reports the printer. The order is therefore number, printer, table, count.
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
    // A session of its own for each case keeps the queued keys, the printer status and the files
    // of one case out of the next.
    Session one;
    one.write_config("DEMO", 'N');
    std::filesystem::copy_file(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT",
                               one.directory() / "DEMO.DAT");
    auto& machine = one.backend();
    if (!c.printer_ready) machine.set_printer_status(platform::kPrinterNotSelected);
    for (const std::string& text : c.typed) {
      // Longer strings that do not begin with a NUL are typed as text. Single characters such as
      // "3" or Enter, and function keys, whose DOS form begins with a NUL, go in as one key.
      if (text.size() > 1 && text[0] != '\0') {
        machine.type_text(text);
      } else {
        machine.type(platform::Key(text));
      }
    }
    EXPECT_EQ(one.run(run_one).why, Why::script_exhausted);
    EXPECT_EQ(one.text(12, 20, 44), c.message);
    // Looking for a missing table must not create it, and a failed check must not print, even when
    // the printer was asked for.
    EXPECT_FALSE(one.has_file("NOPE.DAT"));
    EXPECT_TRUE(machine.printer_jobs().empty());
  }
}

// The number field is current when F1 is pressed, so finding the table field highlighted
// afterwards shows that the failed check moved there, not that the user had left it current.
TEST_F(OneSession, AFailedTableCheckMakesTheTableFieldCurrent) {
  machine().type_text("3");
  machine().type(keys::Enter);
  machine().type_text("NOPE");
  machine().type(keys::Up);  // back to field 1, NOPE stored
  machine().type(keys::F1);
  // One key takes the message away, so that the attributes read below are those of the form.
  machine().type("x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.attribute(13, 17), 0x3f);
  EXPECT_EQ(session.attribute(10, 20), 0x30);
  EXPECT_FALSE(session.has_file("NOPE.DAT"));
}

// The reverse of the test above: Enter has left the table field current, and 17 against the 16
// charts of DEMO.DAT must bring the number field back.
TEST_F(OneSession, AChartBeyondTheCountMakesTheNumberFieldCurrent) {
  machine().type_text("17");
  machine().type(keys::Enter);  // on to the table field
  machine().type(keys::F1);
  machine().type("x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.attribute(10, 20), 0x3f);
  EXPECT_EQ(session.attribute(13, 17), 0x30);
  EXPECT_EQ(machine().cursor_row(), 10);
}

TEST_F(OneSession, ADemoChartIsDisplayed) {
  show_chart("2");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(2, 4, 44), "Chart     2: EDINBURGH 06:40:15 5 MAR 1900  ");
  EXPECT_EQ(session.text(3, 4, 16), "Date:  3/ 5/1900");
  EXPECT_EQ(session.text(6, 6, 22), "Pla   Long Sign   R Hs");
  EXPECT_EQ(session.text(19, 6, 11), "House Cusps");
  EXPECT_EQ(session.text(24, 9, 63),
            "F2 - New Chart   F8 - Wheel   F9 - Printer   F10 - Shell To DOS");
  // The printer field was left at its N, so F1 shows the chart without printing it.
  EXPECT_TRUE(machine().printer_jobs().empty());
}

// Chart 4 was born at 9:15:45 in Paris, an hour East: the stored 9.2625
// hours are shown as the clock showed them, the zone in words.
TEST_F(OneSession, TheTimeAndZoneReadAsTheClockAndTheZone) {
  show_chart("4");
  EXPECT_EQ(run().why, Why::script_exhausted);
  // 9.2625 hours are 9 hours and 0.2625 * 60 = 15.75 minutes, that is 15 minutes and 45 seconds.
  // An East longitude is shown with a minus sign, as the next line has it.
  EXPECT_EQ(session.text(3, 4, 51), "Date:  2/14/1965   Time: 9:15:45   Zone: 1h00m East");
  EXPECT_EQ(session.text(4, 4, 27), "Long:   -2.20   Lat:  48.52");
}

TEST_F(OneSession, DisplayKeys) {
  // F10 gives the shell and the display back; other keys sound the error;
  // F2 starts over with the form's start values.
  show_chart("2");
  machine().type(keys::F10);
  // F5, x and Enter have no meaning on the display, and they account for the three error sounds;
  // F10 adds a shell but no sound.
  machine().type(keys::F5);
  machine().type("x");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(machine().shells().size(), 1u);
  EXPECT_EQ(error_sounds(), 3);
  EXPECT_EQ(session.text(2, 4, 12), "Chart     2:");

  Session again;
  again.write_config("DEMO", 'N');
  // The table is stored only as OTHER.DAT, so the chart can be shown only through the typed name.
  // After F2 the form must show the configured DEMO again and not OTHER.
  std::filesystem::copy_file(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT",
                             again.directory() / "OTHER.DAT");
  auto& machine = again.backend();
  machine.type_text("2");
  machine.type(keys::Enter);
  machine.type_text("OTHER");
  machine.type(keys::Enter);
  machine.type(keys::F1);
  machine.type(keys::F2);
  EXPECT_EQ(again.run(run_one).why, Why::script_exhausted);
  EXPECT_EQ(again.text(10, 20, 19), "Chart Number:     0");
  EXPECT_EQ(again.text(13, 17, 25), "Data Table Name: DEMO    ");
  EXPECT_EQ(again.attribute(10, 20), 0x3f);
}

// F8: the chart as a wheel in DEMO-1.SVG and DEMO-1.PDF beside the table,
// the message naming them; the display stays, and F8 again replaces both
// whole.
TEST_F(OneSession, F8WritesTheWheelAndSaysWhere) {
  // An older file is put in place first. Anything left of it after the new drawing would show at
  // the end of the file, where </svg> is expected.
  session.write_file("DEMO-1.SVG", "an older drawing, longer than nothing at all");
  show_chart("1");
  machine().type(keys::F8);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 8, 60), "The Wheel Is In DEMO-1.SVG And DEMO-1.PDF In This Directory.")
      << session.screen_dump();
  const std::string svg = session.read_file("DEMO-1.SVG");
  const std::string pdf = session.read_file("DEMO-1.PDF");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // The last character that is not a newline is the closing bracket; stepping back 5 from it gives
  // the start of the six characters of </svg>.
  EXPECT_EQ(svg.substr(svg.find_last_not_of("\n") - 5, 6), "</svg>");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  // The wheel holds the chart's major aspects: it is not the bare wheel.
  const std::optional<ChartRecord> chart = [] {
    TableOpening opening = OpenTable(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT");
    std::optional<ChartRecord> first = ReadChart(opening.table, 1);
    CloseTable(opening.table);
    return first;
  }();
  ASSERT_TRUE(chart);
  // The empty second argument draws the wheel without aspects, so the file written by F8 must
  // differ from it.
  EXPECT_NE(svg, wheel::draw_wheel_svg(*chart, {}).bytes);

  // The first run ended with the message still on the screen. This one adds a key to dismiss it
  // and checks that the chart display returns.
  Session again;
  again.write_config("DEMO", 'N');
  std::filesystem::copy_file(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT",
                             again.directory() / "DEMO.DAT");
  again.backend().type_text("1");
  again.backend().type(keys::Enter);
  again.backend().type(keys::F1);
  again.backend().type(keys::F8);
  again.backend().type("x");  // the message
  EXPECT_EQ(again.run(run_one).why, Why::script_exhausted);
  EXPECT_EQ(again.text(2, 4, 12), "Chart     1:");  // the display is back
}

// A file of that name that cannot be replaced (a directory) is named in the
// message; the SVG is written before the PDF.
TEST(OneSessions, AWheelFileThatCannotBeWrittenIsNamed) {
  // A directory bearing the output name makes that one write fail, whatever the order of the two.
  for (const char* blocked : {"DEMO-2.SVG", "DEMO-2.PDF"}) {
    SCOPED_TRACE(blocked);
    Session session;
    session.write_config("DEMO", 'N');
    std::filesystem::copy_file(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT",
                               session.directory() / "DEMO.DAT");
    std::filesystem::create_directory(session.directory() / blocked);
    session.backend().type_text("2");
    session.backend().type(keys::Enter);
    session.backend().type(keys::F1);
    session.backend().type(keys::F8);
    EXPECT_EQ(session.run(run_one).why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 8, 45),
              std::string("The Wheel Could Not Be Written In ") + blocked + ".");
    EXPECT_TRUE(std::filesystem::is_directory(session.directory() / blocked));
    // With the PDF blocked, the SVG has already been written and stays. With the SVG blocked, its
    // name still belongs to the directory, so no regular file is found.
    EXPECT_EQ(std::filesystem::is_regular_file(session.directory() / "DEMO-2.SVG"),
              std::string(blocked) == "DEMO-2.PDF");
  }
}

TEST(OneSessions, F2OnTheFormGoesBackToTheMenu) {
  Session session;
  // No configuration or table is written here: F2 must leave the form without needing either. The
  // run ends by handing over to another program and not by running out of keys.
  session.backend().type(keys::F2);
  const platform::ProgramStopped stopped = session.run(run_one);
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(stopped.target, "quor5.bin");
}

TEST_F(OneSession, PrintedReportMatchesTheFixture) {
  // Two default charts come first, so that chart 3 is the one of the fixture; reading the wrong
  // record would change the report.
  session.write_file("SMALL.DAT", testing::chart_bytes(TestChart{}) +
                                      testing::chart_bytes(TestChart{}) +
                                      testing::chart_bytes(small_chart()));
  machine().type_text("3");
  machine().type(keys::Enter);
  machine().type_text("SMALL");
  machine().type(keys::Enter);
  // A small y is accepted as well; the cases for the checks type a capital Y.
  machine().type_text("y");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  EXPECT_EQ(machine().printer_jobs()[0], printed_fixture());

  // F9 prints the display again as a job of its own; a printer that is not
  // ready says so and prints nothing.
  for (const bool ready : {true, false}) {
    SCOPED_TRACE(ready);
    Session again;
    // With N configured, F1 prints nothing, so the jobs counted below come from F9 alone.
    again.write_config("SMALL", 'N');
    again.write_file("SMALL.DAT", testing::chart_bytes(TestChart{}) +
                                      testing::chart_bytes(TestChart{}) +
                                      testing::chart_bytes(small_chart()));
    auto& machine = again.backend();
    if (!ready) machine.set_printer_status(platform::kPrinterNotSelected);
    machine.type_text("3");
    machine.type(keys::Enter);
    machine.type(keys::F1);
    machine.type(keys::F9);
    // Two presses must give two separate jobs. The second is compared whole, so nothing of the
    // first may have been carried into it.
    if (ready) machine.type(keys::F9);
    EXPECT_EQ(again.run(run_one).why, Why::script_exhausted);
    if (ready) {
      ASSERT_EQ(machine.printer_jobs().size(), 2u);
      EXPECT_EQ(machine.printer_jobs()[1], printed_fixture());
    } else {
      EXPECT_TRUE(machine.printer_jobs().empty());
      EXPECT_EQ(again.text(12, 20, 30), "Printer Does Not Report Ready.");
    }
  }
}

TEST_F(OneSession, F3FindsTheChartByItsLabel) {
  // Down makes the table field current before the search. The number found, 3, must still go to
  // the number field, and the table field must be current again at the end.
  machine().type(keys::Down);  // from the table field: the number still goes to field 1
  machine().type(keys::F3);
  machine().type_text("STOCKHOLM");
  machine().type(keys::Enter);
  machine().type("x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(10, 20, 19), "Chart Number:     3");
  EXPECT_EQ(session.attribute(13, 17), 0x3f);
}

TEST_F(OneSession, HelpOpensOnF4AndSpace) {
  // Space opens help just as F4 does, even in a field that takes text. Down comes first because
  // the help shown is that of the current field, here the table name.
  for (const platform::Key& key : {keys::F4, keys::Space}) {
    Session one;
    one.write_config("DEMO", 'N');
    one.backend().type(keys::Down);
    one.backend().type(key);
    one.backend().set_idle_limit(5);
    EXPECT_EQ(one.run(run_one).why, Why::script_exhausted);
    EXPECT_EQ(one.text(9, 17, 47), "The Default Data Table is displayed  here so it");
    EXPECT_NE(one.row(8).find("HELP MODE"), std::string::npos);
  }
}

}  // namespace
}  // namespace quor
