// The list program on the headless backend: pages, line layout, printing,
// the page pause and the form's key rules.
#include "two/two.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/sound.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using testing::TestChart;
using Why = platform::ProgramStopped::Why;

constexpr std::uint8_t kLineColour = 0x3f;      // 15 on 3
constexpr std::uint8_t kMonoLineColour = 0x70;  // 0 on 7
constexpr std::uint8_t kPauseColour = 0x9e;     // 30 on 1: blinking yellow on blue

std::string table_of(const std::vector<TestChart>& charts) {
  std::string bytes;
  for (const TestChart& chart : charts) bytes += testing::chart_bytes(chart);
  return bytes;
}

TestChart numbered(int n) {
  TestChart chart;
  chart.name = "CHART NUMBER " + std::to_string(n);
  chart.year = 1900 + n;
  chart.month = 1 + n % 12;
  chart.day = n;
  chart.longitude = static_cast<float>(n);
  chart.latitude = static_cast<float>(-n);
  return chart;
}

std::vector<TestChart> numbered_charts(int count) {
  std::vector<TestChart> charts;
  for (int n = 1; n <= count; ++n) charts.push_back(numbered(n));
  return charts;
}

// The line of numbered(n), written out by hand from the pictures.
std::string numbered_line(int n) {
  char line[80];
  std::snprintf(line, sizeof line, "%3d  %-25s  %2d/%2d/%4d  Geo  %7.2f  %6.2f  T", n,
                ("CHART NUMBER " + std::to_string(n)).c_str(), 1 + n % 12, n, 1900 + n,
                static_cast<double>(n), static_cast<double>(-n));
  return line;
}

// The printer's title for LIST.DAT and the lines of charts 1 to `last`.
std::string printed_listing(int last) {
  std::string printed =
      "          Chart Listing From Data Table File: LIST.DAT\r\n"
      "          " +
      std::string(36 + 8, '-') + "\r\n\r\n";
  for (int n = 1; n <= last; ++n) printed += numbered_line(n) + "\r\n";
  return printed;
}

// To Printer set to Y, then F1.
void type_printed_listing(platform::HeadlessBackend& machine) {
  machine.type(keys::Down);
  machine.type_text("Y");
  machine.type(keys::Enter);
  machine.type(keys::F1);
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(QUOR_TWO_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The three charts of the printed fixture: a label longer than 25, a
// composite with its zero date, a harmonic chart West and South with a
// non-zero Aux2.
std::vector<TestChart> fixture_charts() {
  TestChart long_label;
  long_label.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  long_label.type = 'g';
  long_label.longitude = 0.07f;
  long_label.latitude = 51.3f;
  TestChart composite;
  composite.name = "COMPOSITE";
  composite.year = composite.month = composite.day = 0;
  composite.type = 'C';
  composite.house_system = "Fixed";
  TestChart harmonic;
  harmonic.name = "SYDNEY";
  harmonic.year = 1921;
  harmonic.month = 6;
  harmonic.day = 21;
  harmonic.type = 'Z';
  harmonic.longitude = -151.13f;
  harmonic.latitude = -33.52f;
  harmonic.aux2 = 2.5;
  return {long_label, composite, harmonic};
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override { session.write_config("LIST", 'N'); }

  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_two); }
  std::string line_at(int row) { return session.text(row, 7, 67); }

  int sounds_like(const std::vector<platform::ToneStep>& steps) {
    int count = 0;
    for (const auto& sound : machine().sounds()) count += sound.steps == steps;
    return count;
  }
  int error_sounds() { return sounds_like(fweet_steps()); }
  int beeps() {
    int count = 0;
    for (const auto& sound : machine().sounds()) {
      count += sound.steps.size() == 1 && sound.steps[0].frequency == 800;
    }
    return count;
  }

  Session session;
};

TEST_F(ListTest, FifteenChartsFillOnePageThatWaitsForAKey) {
  session.write_file("LIST.DAT", table_of(numbered_charts(15)));
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);

  EXPECT_EQ(session.text(4, 7, 68),
            "Num  Chart Name                  Date       Type  Long     Lat      ");
  EXPECT_EQ(session.attribute(4, 7), 0x06);
  EXPECT_EQ(session.text(5, 7, 68), std::string(68, '_'));
  EXPECT_EQ(session.attribute(5, 7), 0x0e);
  EXPECT_EQ(session.text(6, 7, 68), std::string(68, '_'));
  EXPECT_EQ(session.attribute(6, 7), 0x3e);
  for (int n = 1; n <= 15; ++n) {
    EXPECT_EQ(line_at(6 + n), numbered_line(n)) << "chart " << n;
    EXPECT_EQ(session.attribute(6 + n, 7), kLineColour);
  }
  EXPECT_EQ(session.text(23, 34, 11), "Hit Any Key");
  EXPECT_EQ(session.attribute(23, 34), kPauseColour);
}

TEST_F(ListTest, AfterTheOnlyPauseTheProgramStartsAgain) {
  session.write_file("LIST.DAT", table_of(numbered_charts(15)));
  machine().type(keys::F1);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  // Back at the form, not at a second pause.
  EXPECT_EQ(session.text(12, 19, 12), "Data Table: ");
  EXPECT_EQ(session.text(12, 31, 8), "LIST    ");
  EXPECT_NE(session.text(23, 34, 11), "Hit Any Key");
  EXPECT_NE(session.text(4, 7, 3), "Num");
}

TEST_F(ListTest, SixteenthChartStandsAloneOnTheSecondPage) {
  session.write_file("LIST.DAT", table_of(numbered_charts(16)));
  machine().type(keys::F1);
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(line_at(7), numbered_line(16));
  for (int row = 8; row <= 21; ++row) {
    EXPECT_EQ(session.text(row, 7, 68), std::string(68, ' ')) << "row " << row;
    EXPECT_EQ(session.attribute(row, 7), kLineColour);
  }
  EXPECT_EQ(session.text(23, 34, 11), "Hit Any Key");
}

TEST_F(ListTest, LinesShowEveryItemThroughItsPicture) {
  std::vector<TestChart> charts = fixture_charts();
  TestChart helio;
  helio.name = "HELIO";
  helio.type = 'h';
  helio.year = 2000;
  helio.month = 12;
  helio.day = 31;
  helio.longitude = 123.456f;
  helio.latitude = 5;
  TestChart arc = helio;
  arc.name = "ARC";
  arc.type = 'a';
  arc.aux2 = -1;
  TestChart other = helio;
  other.name = "OTHER";
  other.type = 'x';
  charts.insert(charts.end(), {helio, arc, other});
  session.write_file("LIST.DAT", table_of(charts));
  machine().type(keys::F1);
  run();

  const std::string expected[] = {
      "  1  ABCDEFGHIJKLMNOPQRSTUVWXY   1/ 1/1950  Geo     0.07   51.30  T",
      "  2  COMPOSITE                   0/ 0/   0  Com     0.00    0.00  T",
      "  3  SYDNEY                      6/21/1921  Har  -151.13  -33.52  S",
      "  4  HELIO                      12/31/2000  Hel   123.46    5.00  T",
      "  5  ARC                        12/31/2000  Arc   123.46    5.00  S",
      "  6  OTHER                      12/31/2000  Har   123.46    5.00  T",
  };
  for (int i = 0; i < 6; ++i) EXPECT_EQ(line_at(7 + i), expected[i]);
}

TEST(ListColours, MonochromeLinesAreBlackOnGrey) {
  Session session;
  session.write_config("LIST", 'N');
  session.write_file("LIST.DAT", table_of(numbered_charts(2)));
  session.backend().set_video_mode(7);
  session.backend().type(keys::F1);
  session.run(run_two);
  EXPECT_EQ(session.text(7, 7, 67), numbered_line(1));
  EXPECT_EQ(session.attribute(7, 7), kMonoLineColour);
  EXPECT_EQ(session.attribute(8, 73), kMonoLineColour);
}

TEST_F(ListTest, PrintsTheTitleTheWholeListAndAFormFeed) {
  // The title names the table's full DOS file name, data path included.
  session.write_config("LIST", 'N', "DATA\\");
  std::filesystem::create_directory(session.directory() / "DATA");
  session.write_file("DATA/LIST.DAT", table_of(fixture_charts()));
  machine().type(keys::Enter);  // table name kept
  machine().type_text("y");     // "y" is taken as "Y"
  machine().type(keys::Enter);
  machine().type(keys::F1);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  EXPECT_EQ(machine().printed(), fixture("listing.prn"));
}

TEST_F(ListTest, F2AtAPauseLeavesForTheMenuWithoutAFormFeed) {
  session.write_file("LIST.DAT", table_of(numbered_charts(16)));
  type_printed_listing(machine());
  machine().type(keys::F2);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(stopped.target, "quor5.bin");
  // The part printed so far still reaches the printer, once.
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  EXPECT_EQ(machine().printed(), printed_listing(15));
}

// A stop signal while the lines run between two pauses ends the program
// before the next chart; the part of the print job made so far is dropped,
// not sent.
TEST_F(ListTest, AStopDuringTheListingEndsBeforeTheNextChart) {
  session.write_file("LIST.DAT", table_of(numbered_charts(40)));
  type_printed_listing(machine());
  for (int page = 0; page < 3; ++page) machine().type(keys::Space);
  machine().request_stop(SIGTERM, 20);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::stop_signal);
  EXPECT_EQ(stopped.status, SIGTERM);
  EXPECT_EQ(machine().stop_checks(), 21);
  // Charts 16 to 20 stand on the second page; 21 was never read.
  EXPECT_EQ(line_at(11), numbered_line(20));
  EXPECT_EQ(session.text(12, 7, 68), std::string(68, ' '));
  EXPECT_TRUE(machine().printer_jobs().empty());
}

// Esc at a pause asks "Stop? [y/N]" in the prompt's place; any answer but
// Y leaves the pause where it was. Y ends the listing as a completed one:
// the printed part gets its form feed, TWO starts again at its form.
TEST_F(ListTest, EscAtAPauseAsksWhetherToStopTheListing) {
  session.write_file("LIST.DAT", table_of(numbered_charts(40)));
  machine().type(keys::F1);
  machine().type(keys::Escape);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(23, 34, 11), "Stop? [y/N]");
  EXPECT_EQ(session.attribute(23, 34), 0x1e);
  EXPECT_TRUE(machine().cursor_visible());
  EXPECT_EQ(machine().cursor_row(), 23);
  EXPECT_EQ(machine().cursor_column(), 46);
  EXPECT_EQ(line_at(21), numbered_line(15));

  for (const char* answer : {"n", "x"}) {
    SCOPED_TRACE(answer);
    Session again;
    again.write_config("LIST", 'N');
    again.write_file("LIST.DAT", table_of(numbered_charts(40)));
    again.backend().type(keys::F1);
    again.backend().type(keys::Escape);
    again.backend().type_text(answer);
    EXPECT_EQ(again.run(run_two).why, Why::script_exhausted);
    EXPECT_EQ(again.text(23, 34, 11), "Hit Any Key");
    EXPECT_EQ(again.attribute(23, 34), kPauseColour);
    EXPECT_EQ(again.text(21, 7, 67), numbered_line(15));
  }
}

TEST_F(ListTest, AListingStoppedAtAPauseEndsAsACompletedOne) {
  session.write_file("LIST.DAT", table_of(numbered_charts(40)));
  type_printed_listing(machine());
  machine().type(keys::Space);
  machine().type(keys::Escape);
  machine().type_text("y");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 19, 12), "Data Table: ");
  EXPECT_NE(session.text(4, 7, 3), "Num");
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  EXPECT_EQ(machine().printed(), printed_listing(30) + "\f");
}

TEST_F(ListTest, PauseRefusesF1AndF4AndOffersTheShell) {
  session.write_file("LIST.DAT", table_of(numbered_charts(16)));
  machine().type(keys::F1);
  machine().type(keys::F1);
  machine().type(keys::F4);
  machine().type(keys::F10);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(error_sounds(), 2);
  EXPECT_EQ(machine().shells().size(), 1u);
  EXPECT_EQ(line_at(7), numbered_line(16));
  // The shell's colours do not leak into the rest of the listing.
  EXPECT_EQ(session.attribute(7, 7), kLineColour);
}

TEST_F(ListTest, MissingOrEmptyTableIsReportedAndLeavesNoFile) {
  struct Case {
    const char* what;
    bool exists;
  };
  for (const Case& c : {Case{"missing", false}, Case{"empty", true}}) {
    SCOPED_TRACE(c.what);
    Session session;
    session.write_config("LIST", 'N');
    if (c.exists) session.write_file("LIST.DAT", "");
    session.backend().type(keys::F1);
    EXPECT_EQ(session.run(run_two).why, Why::script_exhausted);
    EXPECT_EQ(session.text(11, 22, 30), "That Data Table Doesn't Exist.");
    EXPECT_EQ(session.text(13, 22, 18), "Hit any key. . . .");
    EXPECT_FALSE(session.has_file("LIST.DAT"));
  }
}

TEST_F(ListTest, AfterAMessageTheFormGoesOnAtFieldOne) {
  machine().type(keys::Down);
  machine().type(keys::F1);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.attribute(12, 19), 0x3f);  // field 1 highlighted
  EXPECT_EQ(session.attribute(14, 19), 0x30);  // field 2 back in 0 on 3
  EXPECT_NE(session.text(11, 22, 30), "That Data Table Doesn't Exist.");
}

TEST_F(ListTest, ShortTableListsNoChartsButPrintsTitleAndFormFeed) {
  session.write_file("LIST.DAT", std::string(200, 'x'));
  machine().type(keys::Down);
  machine().type_text("Y");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  // No pause: the program is back at its form.
  EXPECT_EQ(session.text(12, 19, 12), "Data Table: ");
  EXPECT_EQ(session.read_file("LIST.DAT"), std::string(200, 'x'));
  EXPECT_EQ(machine().printed(),
            "          Chart Listing From Data Table File: LIST.DAT\r\n"
            "          " +
                std::string(36 + 8, '-') + "\r\n\r\n\f");
}

TEST_F(ListTest, PrinterNotReadyIsReportedBeforeAnythingIsPrinted) {
  session.write_file("LIST.DAT", table_of(numbered_charts(3)));
  machine().set_printer_status(platform::kPrinterNotSelected);
  machine().type(keys::Down);
  machine().type_text("Y");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(11, 22, 34), "The printer Does Not Report Ready.");
  EXPECT_EQ(machine().printed(), "");
}

TEST_F(ListTest, PrinterIsNotAskedForWhenNotPrinting) {
  session.write_file("LIST.DAT", table_of(numbered_charts(3)));
  machine().set_printer_status(platform::kPrinterNotSelected);
  machine().type(keys::F1);
  run();
  EXPECT_EQ(line_at(7), numbered_line(1));
}

// A listing on the screen alone never asks the printer (asking may mean a
// question to a print server); a printed one asks once.
TEST_F(ListTest, PrinterIsAskedOnlyForAPrintedListing) {
  session.write_file("LIST.DAT", table_of(numbered_charts(3)));
  machine().type(keys::F1);
  machine().type(keys::Space);
  machine().type(keys::F1);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(machine().printer_queries(), 0);

  machine().type(keys::Down);
  machine().type_text("Y");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(machine().printer_queries(), 1);
  EXPECT_EQ(machine().printer_jobs().size(), 1u);
}

// With no printer set up and none found, the listing goes to LPT1.PRN; the
// first one of the run says so when the form is back, the next one does not.
TEST_F(ListTest, FirstListingToLpt1PrnSaysSoOnce) {
  const std::string notice = "Printed To LPT1.PRN In This Directory.";
  session.write_file("LIST.DAT", table_of(numbered_charts(2)));
  machine().print_to_fallback_file(true);
  auto print_listing = [this] {
    machine().type(keys::Down);
    machine().type_text("Y");
    machine().type(keys::Enter);
    machine().type(keys::F1);
    machine().type(keys::Space);  // the only page pause
  };
  print_listing();
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, static_cast<int>(notice.size())), notice) << session.screen_dump();
  EXPECT_EQ(machine().printer_jobs().size(), 1u);

  // The same run (the backend's), started again where the box waited.
  print_listing();
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(machine().printer_jobs().size(), 2u);
  EXPECT_EQ(session.text(12, 19, 12), "Data Table: ") << session.screen_dump();
  EXPECT_EQ(session.screen_dump().find(notice), std::string::npos) << session.screen_dump();
}

TEST_F(ListTest, StartsAgainWithItsStartValuesAfterAListing) {
  session.write_config("OTHER", 'N');
  session.write_file("LIST.DAT", table_of(numbered_charts(1)));
  machine().type_text("list");
  machine().type(keys::Enter);
  machine().type_text("y");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 31, 8), "OTHER   ");
  EXPECT_EQ(session.text(14, 31, 7), "N      ");
  EXPECT_NE(machine().printed().find(numbered_line(1)), std::string::npos);
}

// --- The form's key rules ----------------------------------------------------

TEST_F(ListTest, F3AndCtrlDEmptyAField) {
  machine().type(keys::F3);  // field 1
  machine().type(keys::Down);
  machine().type("\x04");  // field 2
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 31, 8), std::string(8, ' '));
  EXPECT_EQ(session.text(14, 31, 7), std::string(7, ' '));
}

TEST_F(ListTest, KeysOutsideTheCharacterSetAreDroppedSilently) {
  machine().type_text("a-]");
  machine().type(keys::F5);
  machine().type(keys::Escape);
  machine().type(keys::Home);
  machine().type_text("@[\\");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_TRUE(machine().sounds().empty());
  EXPECT_EQ(session.text(12, 31, 8), "A@[\\    ");
}

TEST_F(ListTest, FullEntryBeepsAndEmptyBackspaceSoundsTheError) {
  machine().type(keys::Down);
  machine().type_text("yz");  // the "z" does not fit
  machine().type(keys::Backspace);
  machine().type(keys::Backspace);  // nothing left to remove
  machine().type_text("N");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(error_sounds(), 1);
  EXPECT_EQ(session.text(14, 31, 7), "N      ");
}

// The script ends while a help window is open: nothing arrives within a
// second, which stops the run before the window's time-out.
TEST_F(ListTest, HelpShowsTheLinesOfTheField) {
  machine().set_idle_limit(1);
  machine().type(keys::Space);  // field 1
  machine().type(keys::Enter);  // closes it
  machine().type(keys::Down);
  machine().type(keys::F4);  // field 2
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(13, 17, 47), " If you  have a  printer available and  wish to");
  EXPECT_EQ(session.text(16, 17, 14), " get an error.");
  EXPECT_EQ(session.attribute(13, 17), 0x0a);
}

TEST_F(ListTest, TableHelpText) {
  machine().set_idle_limit(1);
  machine().type(keys::F4);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(13, 17, 47), " The Default Data Table is displayed. To change");
  EXPECT_EQ(session.text(15, 17, 42), " exist or is empty, you will get an error.");
}

// A key 14 seconds after F4 still meets the help window and is swallowed by
// it; 16 seconds after, the window has closed by itself and the key is typed.
TEST(ListHelp, WindowClosesByItselfAfterFifteenSeconds) {
  struct Case {
    double key_time;
    const char* table_shown;
  };
  for (const Case& c : {Case{14, "LIST    "}, Case{16, "A       "}}) {
    SCOPED_TRACE(c.key_time);
    Session session;
    session.write_config("LIST", 'N');
    session.backend().type(keys::F4);
    session.backend().type_at(c.key_time, "A");
    session.backend().type_at(c.key_time, keys::Enter);
    EXPECT_EQ(session.run(run_two).why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 31, 8), c.table_shown);
  }
}

TEST_F(ListTest, EntryIsWrittenAgainAfterHelpAndShell) {
  struct Case {
    const char* what;
    platform::Key key;
    bool help;
    std::uint8_t colour;  // of the entry written again
  };
  for (const Case& c : {Case{"F4", keys::F4, true, 0x0a}, Case{"Space", keys::Space, true, 0x0a},
                        Case{"F10", keys::F10, false, 0x5f}}) {
    SCOPED_TRACE(c.what);
    Session session;
    session.write_config("LIST", 'N');
    session.backend().type_text("AB");
    session.backend().type(c.key);
    if (c.help) session.backend().type(keys::Enter);  // closes the help window
    EXPECT_EQ(session.run(run_two).why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 31, 2), "AB");
    EXPECT_EQ(session.attribute(12, 31), c.colour);
    EXPECT_EQ(session.backend().cursor_column(), 33);
  }
}

TEST_F(ListTest, ResumedEntryCanBeExtended) {
  machine().type_text("AB");
  machine().type(keys::F4);
  machine().type(keys::Enter);  // closes help
  machine().type_text("C");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 31, 8), "ABC     ");
}

TEST_F(ListTest, F2InTheFormReturnsToTheMenu) {
  machine().type(keys::F2);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(stopped.target, "quor5.bin");
}

}  // namespace
}  // namespace quor
