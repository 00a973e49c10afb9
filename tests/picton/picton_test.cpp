// Whole PICTON sessions on the headless backend: the form, the checks in
// their order, the results pages, the printed report and the pictures file.
#include "picton/picton.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/open_files.h"
#include "lib/sound.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using testing::TestChart;
using Why = platform::ProgramStopped::Why;

constexpr std::uint8_t kHighlight = 0x3f;     // 15 on 3
constexpr std::uint8_t kNormal = 0x30;        // 0 on 3
constexpr std::uint8_t kHitColour = 0xcf;     // 31 on 4: blinking bright white on red
constexpr std::uint8_t kResultColour = 0x1e;  // 14 on 1

// Rows, prompt columns and value columns (prompt column + prompt length)
// of the five fields.
constexpr int kFieldRow[] = {0, 10, 12, 14, 16, 18};
constexpr int kPromptColumn[] = {0, 20, 19, 17, 17, 17};

// Keys arriving at this virtual time are out of reach of the search's
// keyboard poll (the clock stands still while it runs) and meet the next
// real wait, which moves the clock on to them.
constexpr double kLater = 1000;

TestChart chart_with(std::initializer_list<std::pair<int, float>> placements,
                     const std::string& name = "JOHN SMITH") {
  TestChart chart;
  chart.name = name;
  for (auto [k, value] : placements) chart.placement[static_cast<std::size_t>(k - 1)] = value;
  return chart;
}

// Sun 10, Moon 20, Mars 30.
TestChart three_bodies() { return chart_with({{1, 10.0f}, {10, 20.0f}, {4, 30.0f}}); }

// Ten bodies a little apart: every midpoint of two of them meets all ten
// with orb 2, so every pair of them gives ten pictures, in the order of C.
TestChart cluster() {
  TestChart chart;
  for (int k = 0; k < 10; ++k) chart.placement[static_cast<std::size_t>(k)] = 100 + 0.125f * k;
  return chart;
}
constexpr const char* kClusterNames[] = {"Sun", "Mer", "Ven", "Mar", "Jup",
                                         "Sat", "Ura", "Nep", "Plu", "Moo"};

// The n-th picture of the cluster (1-based), worked out by hand: pairs
// (Sun, Mer), (Sun, Ven) ... (Sun, Moo), then (Mer, Ven) ...; ten each.
std::string cluster_picture(int n) {
  int pair = (n - 1) / 10, c = (n - 1) % 10;
  int a = 0, b = 1;
  for (int i = 0; i < pair; ++i) {
    if (++b == 10) b = ++a + 1;
  }
  const double midpoint = (200 + 0.125 * (a + b)) / 2;  // 100 to 101.0625: Cancer
  const int degrees = static_cast<int>(midpoint);
  const int minutes = static_cast<int>((midpoint - degrees) * 60 + 0.5);
  char sign[32];
  std::snprintf(sign, sizeof sign, "%02dCA%02d", degrees - 90, minutes);
  return std::string(kClusterNames[a]) + " / " + kClusterNames[b] + " = " + kClusterNames[c] +
         "  " + sign;
}

// The field the form goes on at: its prompt highlighted, the others not.
int current_field_of(const Session& session) {
  int current = 0;
  for (int field = 1; field <= 5; ++field) {
    const std::uint8_t attribute = session.attribute(kFieldRow[field], kPromptColumn[field]);
    if (attribute == kHighlight) {
      EXPECT_EQ(current, 0) << "two fields highlighted";
      current = field;
    } else {
      EXPECT_EQ(attribute, kNormal) << "field " << field;
    }
  }
  return current;
}

class PictonSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("NATAL", 'N');
    machine().set_idle_limit(1);
  }
  // A session that stopped midway leaves its files open (a printer job
  // among them): they are closed while its backend is still there.
  void TearDown() override { close_all_files(); }
  platform::HeadlessBackend& machine() { return session.backend(); }
  void table(const std::vector<TestChart>& charts, const std::string& name = "NATAL.DAT") {
    std::string bytes;
    for (const TestChart& chart : charts) bytes += testing::chart_bytes(chart);
    session.write_file(name, bytes);
  }
  // Types the five fields in order, each ended with Enter (an empty text
  // keeps the value), then F1.
  void fill(const std::string& chart, const std::string& orb, const std::string& table_name,
            const std::string& output, const std::string& printer) {
    for (const std::string* text : {&chart, &orb, &table_name, &output, &printer}) {
      machine().type_text(*text);
      machine().type(keys::Enter);
    }
    machine().type(keys::F1);
  }
  platform::ProgramStopped run() { return session.run(run_picton); }
  std::string message() const { return session.text(12, 20, 43); }
  int error_sounds() {
    int count = 0;
    for (const auto& sound : session.backend().sounds()) {
      if (sound.kind == platform::SoundKind::error_signal) ++count;
    }
    return count;
  }
  int current_field() const { return current_field_of(session); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  Session session;
};

// --- A whole run ------------------------------------------------------------

TEST_F(PictonSession, TheResultsWindowWaitsWithThePicturesInSearchOrder) {
  table({three_bodies()});
  fill("1", "1", "", "PICS", "Y");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_NE(session.row(1).find("Esc To Abort"), std::string::npos) << session.screen_dump();
  EXPECT_EQ(session.text(2, 10, 23), "Sun / Mar = Moo  20AR00");
  EXPECT_EQ(session.text(3, 10, 23), "Sun + Moo = Mar  00TA00");
  EXPECT_EQ(session.attribute(2, 10), kResultColour);
  EXPECT_EQ(session.text(4, 10, 23), std::string(23, ' '));
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  EXPECT_EQ(session.attribute(25, 32), kHitColour);
  // The pictures file is complete by now.
  EXPECT_EQ(session.read_file("PICS.SYM"),
            "\"Sun\",\"/\",\"Mar\",\"Moo\",\"20AR00\"\r\n"
            "\"Sun\",\"+\",\"Moo\",\"Mar\",\"00TA00\"\r\n");
}

TEST_F(PictonSession, ThePrintedReportGoesOutWhenTheProgramStartsOver) {
  table({three_bodies()});
  fill("1", "1", "", "PICS", "Y");
  machine().type_at(kLater, "x");       // [ Hit Any Key ]
  machine().type_at(kLater, "x");       // Project Completed.
  machine().type_at(kLater, keys::F1);  // the new form: chart number 0
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(message(), "Record Number Is Bad Or Missing: 0" + std::string(9, ' '));
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  EXPECT_EQ(machine().printer_jobs()[0],
            "Planetary Symmetry For Chart \"JOHN SMITH\". \r\n"
            "Allowable Deviation:  1.00   Data Table NATAL.DAT\r\n" +
                std::string(72, '-') + "\r\n\r\n" +
                "Sun / Mar = Moo  20AR00    Sun + Moo = Mar  00TA00    \r\n\f");
  EXPECT_EQ(files(), (std::vector<std::string>{"NATAL.DAT", "PICS.SYM", "QUOR-50.CFG"}));
}

TEST_F(PictonSession, ProjectCompletedFollowsTheHitAnyKeyPrompt) {
  table({three_bodies()});
  fill("1", "2.5", "", "", "");
  machine().type_at(kLater, "x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(message(), "Project Completed.                         ");
}

TEST_F(PictonSession, TheProgramStartsOverWithTheStartValues) {
  table({three_bodies()});
  session.write_config("NATAL", 'N');
  fill("1", "2.5", "", "", "");
  machine().type_at(kLater, "x");
  machine().type_at(kLater, "x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(10, 20, 19), "Chart Number:     0");
  EXPECT_EQ(session.text(12, 19, 20), "Allowable Orb:  0.00");
  EXPECT_EQ(session.text(14, 17, 25), "Data Table Name: NATAL   ");
  EXPECT_EQ(session.text(16, 17, 33), "Output File Name If Any:         ");
  EXPECT_EQ(session.text(18, 17, 35), "Send To The Printer Or Not [y/N]: N");
  EXPECT_EQ(current_field(), 1);
  // No output file was named, and nothing was printed.
  EXPECT_EQ(files(), (std::vector<std::string>{"NATAL.DAT", "QUOR-50.CFG"}));
  EXPECT_TRUE(machine().printer_jobs().empty());
}

// --- The checks, in their order ---------------------------------------------

TEST_F(PictonSession, ChecksComeInOrderAndNameTheFieldToGoOnAt) {
  struct Case {
    const char* what;
    const char* chart;
    const char* orb;
    const char* table;
    const char* printer;
    std::uint8_t printer_status;
    std::string message;
    int field;
  };
  const Case cases[] = {
      {"no chart number, no table", "", "0", "NOPE", "Y", 0x80,
       "Record Number Is Bad Or Missing: 0", 1},
      {"no table, printer off line, bad orb", "1", "0", "NOPE", "Y", 0x80,
       "That Data Table Is Empty Or Does Not Exist.", 3},
      {"beyond the count", "3", "0", "", "Y", 0x80, "Only 2 Charts Found In This Data Table.", 1},
      {"printer off line before the orb", "2", "0", "", "Y", 0x80,
       "The Printer Does Not Report Ready.", 5},
      {"printer with acknowledge set", "2", "1", "", "Y", 0xd0,
       "The Printer Does Not Report Ready.", 5},
      {"orb 0", "2", "0", "", "N", 0x80, "The Allowable Orb Is Not Valid.", 2},
      {"orb 10.5", "2", "10.5", "", "N", 0x90, "The Allowable Orb Is Not Valid.", 2},
      {"orb 10.01", "2", "10.01", "", "Y", 0x90, "The Allowable Orb Is Not Valid.", 2},
  };
  // Each case runs twice: to the message box, and past it to the form.
  for (const Case& c : cases) {
    for (bool past_message : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (past_message ? ", past the message" : ""));
      Session session;
      session.write_config("NATAL", 'N');
      session.write_file(
          "NATAL.DAT", testing::chart_bytes(three_bodies()) + testing::chart_bytes(three_bodies()));
      auto& machine = session.backend();
      machine.set_printer_status(c.printer_status);
      machine.set_idle_limit(1);
      for (const char* text : {c.chart, c.orb, c.table, "", c.printer}) {
        machine.type_text(text);
        machine.type(keys::Enter);
      }
      machine.type(keys::F1);
      if (past_message) machine.type("x");
      EXPECT_EQ(session.run(run_picton).why, Why::script_exhausted);
      close_all_files();
      if (!past_message) {
        EXPECT_EQ(session.text(12, 20, static_cast<int>(c.message.size())), c.message);
      } else {
        // The form goes on at the named field; nothing was printed and the
        // check left no table file behind.
        EXPECT_EQ(current_field_of(session), c.field);
        EXPECT_TRUE(machine.printer_jobs().empty());
        EXPECT_FALSE(session.has_file("NOPE.DAT"));
      }
    }
  }
}

TEST_F(PictonSession, SmallestAndLargestOrbsAreAccepted) {
  for (const char* orb : {"10", "0.01", "10.00"}) {
    SCOPED_TRACE(orb);
    Session session;
    session.write_config("NATAL", 'N');
    session.write_file("NATAL.DAT", testing::chart_bytes(three_bodies()));
    session.backend().set_idle_limit(1);
    session.backend().type_text(std::string("1\r") + orb + "\r");
    session.backend().type(keys::F1);
    EXPECT_EQ(session.run(run_picton).why, Why::script_exhausted);
    close_all_files();
    EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  }
}

TEST_F(PictonSession, OneDecimalPointInTheOrbFieldOnly) {
  machine().type(keys::Down);
  machine().type_text("1.5.2");
  machine().type(keys::Enter);
  machine().type_text(".");  // field 3: no point
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 34, 5), " 1.52");
  EXPECT_EQ(error_sounds(), 2);
}

// A value too wide for its picture runs past the field ("%12345.00"); the
// next value, and the first character typed, blank all of it.
TEST_F(PictonSession, AValueShownAfterAWideOneLeavesNoCharactersBehind) {
  machine().type(keys::Down);
  machine().type_text("12345");
  machine().type(keys::Down);  // stored untested, shown wide
  machine().type(keys::Up);
  machine().type_text("9");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 34, 9), "9        ");

  Session again;
  again.write_config("NATAL", 'N');
  again.backend().type(keys::Down);
  again.backend().type_text("12345");
  again.backend().type(keys::Down);
  again.backend().type(keys::Up);
  again.backend().type_text("99");
  again.backend().type(keys::Enter);
  EXPECT_EQ(again.run(run_picton).why, Why::script_exhausted);
  EXPECT_EQ(again.text(12, 19, 24), "Allowable Orb: 99.00    ");
}

// --- The search on the screen -----------------------------------------------

TEST_F(PictonSession, EscEndsTheSearchAndTheHitAnyKeyPromptStillFollows) {
  table({three_bodies()});
  fill("1", "1", "", "PICS", "");
  machine().type(keys::Escape);  // met by the keyboard poll of the first pair
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(2, 10, 23), std::string(23, ' '));
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  EXPECT_EQ(session.read_file("PICS.SYM"), "");
}

TEST_F(PictonSession, OtherKeysDuringTheSearchAreDropped) {
  table({three_bodies()});
  fill("1", "1", "", "", "");
  machine().type_text("ab");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(3, 10, 23), "Sun + Moo = Mar  00TA00");
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  EXPECT_EQ(machine().keys_left(), 0u);
}

TEST_F(PictonSession, TwoColumnsOf23AndThe47thOnAFreshPage) {
  table({cluster()});
  fill("1", "2", "", "", "");
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(cluster_picture(1), "Sun / Mer = Sun  10CA04");
  for (int n = 1; n <= 23; ++n) {
    EXPECT_EQ(session.text(1 + n, 10, 23), cluster_picture(n)) << n;
    EXPECT_EQ(session.text(1 + n, 45, 23), cluster_picture(23 + n)) << 23 + n;
  }
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
}

TEST_F(PictonSession, TheNextPageBeginsAtTheTopOfTheLeftColumn) {
  table({cluster()});
  fill("1", "2", "", "", "");
  machine().type_at(kLater, "x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  // The next page is full again; it began at row 2, column 10 with the 47th.
  EXPECT_EQ(session.text(2, 10, 23), cluster_picture(47));
  EXPECT_EQ(session.text(24, 45, 23), cluster_picture(92));
  EXPECT_NE(session.row(1).find("Esc To Abort"), std::string::npos);
}

TEST_F(PictonSession, EscAtAPagePauseFinishesThePairFirst) {
  table({cluster()});
  fill("1", "2", "", "PICS", "Y");
  machine().type_at(kLater, keys::Escape);
  EXPECT_EQ(run().why, Why::script_exhausted);
  // The 46th picture is the sixth of (Sun, Sat): its last four follow on
  // the fresh page, then the search ends.
  ASSERT_EQ(cluster_picture(46), "Sun / Sat = Sat  10CA19");
  for (int n = 47; n <= 50; ++n) EXPECT_EQ(session.text(n - 45, 10, 23), cluster_picture(n));
  EXPECT_EQ(session.text(6, 10, 23), std::string(23, ' '));
  EXPECT_EQ(session.text(2, 45, 23), std::string(23, ' '));
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  // The file holds every picture shown, in order.
  std::string expected;
  for (int n = 1; n <= 50; ++n) {
    const std::string text = cluster_picture(n);
    expected += "\"" + text.substr(0, 3) + "\",\"/\",\"" + text.substr(6, 3) + "\",\"" +
                text.substr(12, 3) + "\",\"" + text.substr(17, 6) + "\"\r\n";
  }
  EXPECT_EQ(session.read_file("PICS.SYM"), expected);
}

// --- The printed report -----------------------------------------------------

TEST_F(PictonSession, ThePrinterStartsANewPageAfter55Lines) {
  session.write_config("NATAL", 'N', "DATA\\");
  std::filesystem::create_directory(session.directory() / "DATA");
  table({cluster()}, "DATA/NATAL.DAT");
  fill("1", "2", "", "", "Y");
  // 450 pictures: nine full pages of the screen, 36 on the tenth.
  // Each key comes later than the one before, or the search's poll after a
  // page pause would take it.
  for (int page = 1; page <= 9; ++page) machine().type_at(kLater + page, "x");
  machine().type_at(kLater + 10, "x");  // [ Hit Any Key ]
  machine().type_at(kLater + 11, "x");  // Project Completed.
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(machine().printer_jobs().size(), 1u) << session.screen_dump();
  const std::string& job = machine().printer_jobs()[0];
  const std::string header =
      "Planetary Symmetry For Chart \"TEST CHART\". \r\n"
      "Allowable Deviation:  2.00   Data Table DATA\\NATAL.DAT\r\n" +
      std::string(72, '-') + "\r\n\r\n";
  // 225 lines, 56 to a page.
  std::string expected = header;
  int lines = 0;
  for (int n = 1; n <= 450; n += 2) {
    expected += cluster_picture(n) + "    " + cluster_picture(n + 1) + "    \r\n";
    if (++lines == 56) {
      expected += "\f" + header;
      lines = 0;
    }
  }
  expected += "\f";
  EXPECT_EQ(job, expected);
}

// --- The pictures file ------------------------------------------------------

TEST_F(PictonSession, AnEarlierPicturesFileIsReplacedWhole) {
  table({three_bodies()});
  session.write_file("PICS.SYM", std::string(5000, 'x'));
  fill("1", "1", "", "PICS", "");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.read_file("PICS.SYM"),
            "\"Sun\",\"/\",\"Mar\",\"Moo\",\"20AR00\"\r\n"
            "\"Sun\",\"+\",\"Moo\",\"Mar\",\"00TA00\"\r\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"NATAL.DAT", "PICS.SYM", "QUOR-50.CFG"}));
}

TEST_F(PictonSession, APicturesFileThatCannotBeMadeIsReported) {
  table({three_bodies()});
  std::filesystem::create_directory(session.directory() / "PICS.SYM");
  fill("1", "1", "", "PICS", "");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(message(), "The Pictures File Could Not Be Created.    ");
}

TEST_F(PictonSession, TheSearchGoesOnWithoutAPicturesFileThatCannotBeMade) {
  table({three_bodies()});
  std::filesystem::create_directory(session.directory() / "PICS.SYM");
  fill("1", "1", "", "PICS", "");
  machine().type("x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(2, 10, 23), "Sun / Mar = Moo  20AR00");
  EXPECT_TRUE(std::filesystem::is_directory(session.directory() / "PICS.SYM"));
  EXPECT_EQ(files(), (std::vector<std::string>{"NATAL.DAT", "PICS.SYM", "QUOR-50.CFG"}));
}

TEST_F(PictonSession, ANameWithoutAFileIsReportedAndNothingIsMade) {
  table({three_bodies()});
  fill("1", "1", "", "A:", "");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(message(), "The Pictures File Could Not Be Created.    ");
  EXPECT_EQ(files(), (std::vector<std::string>{"NATAL.DAT", "QUOR-50.CFG"}));
}

// F1 while a name is being typed processes the field's old value: no name,
// so no file.
TEST_F(PictonSession, ANameTypedWithoutEnterMakesNoFile) {
  table({three_bodies()});
  machine().type_text("1\r1\r\rPICS");
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(2, 10, 23), "Sun / Mar = Moo  20AR00");
  EXPECT_EQ(files(), (std::vector<std::string>{"NATAL.DAT", "QUOR-50.CFG"}));
}

// A disk that fills up: the earlier file stays as it was, no temporary file
// is left, and the user is told once the search is over.
TEST_F(PictonSession, APicturesFileThatCannotBeWrittenLeavesTheEarlierOne) {
  table({cluster()});
  session.write_file("PICS.SYM", "EARLIER\r\n");
  fill("1", "2", "", "PICS", "");
  for (int page = 1; page <= 9; ++page) machine().type_at(kLater + page, "x");
  machine().type_at(kLater + 10, "x");  // [ Hit Any Key ]

  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit limited = previous;
  limited.rlim_cur = 4000;  // 450 lines of 32 bytes need more
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const platform::ProgramStopped stopped = run();
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(stopped.why, Why::script_exhausted);
  EXPECT_EQ(message(), "The Pictures File Could Not Be Written.    ");
  EXPECT_EQ(session.read_file("PICS.SYM"), "EARLIER\r\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"NATAL.DAT", "PICS.SYM", "QUOR-50.CFG"}));
}

// --- Help and lookup ----------------------------------------------------------

TEST_F(PictonSession, SpaceShowsTheFieldsHelpAndF4IsNoKey) {
  machine().type(keys::F4);
  machine().type(keys::Down);
  machine().type_text("1");
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_NE(session.row(9).find("HELP MODE"), std::string::npos) << session.screen_dump();
  EXPECT_EQ(session.text(10, 17, 48), "For a Planetary Symmetry to  be valid, allowable");
  EXPECT_EQ(session.text(14, 17, 13), "be displayed.");
  EXPECT_EQ(error_sounds(), 1);  // F4
}

TEST_F(PictonSession, EditingResumesWhenTheHelpWindowClosesByItself) {
  machine().type(keys::Down);
  machine().type_text("1");
  machine().type(keys::Space);
  machine().type_at(16, "5");
  machine().type_at(16, keys::Enter);
  machine().set_idle_limit(20);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 34, 5), "15.00");
}

TEST_F(PictonSession, TheHelpSoundsAndTheDialogsHelpWindowIsEmpty) {
  // Twice the same start: the help window seen open, then the whole session.
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    Session session;
    session.write_config("NATAL", 'Y');
    session.write_file("NATAL.DAT",
                       testing::chart_bytes(chart_with({{1, 10.0f}}, "ANNA")) +
                           testing::chart_bytes(chart_with({{1, 10.0f}}, "JOHN SMITH")));
    auto& machine = session.backend();
    machine.set_idle_limit(1);
    machine.type(keys::Space);  // the help of field 1, closed by the next key
    machine.type("x");
    machine.type(keys::F3);
    machine.type_text("SM");
    machine.type(keys::Space);  // no blank in a fragment here: the help
    if (closed) {
      machine.type("x");  // closes it; the typing goes on where it was
      machine.type_text("ITH");
      machine.type(keys::Enter);
    }
    EXPECT_EQ(session.run(run_picton).why, Why::script_exhausted);
    close_all_files();
    const auto& sounds = machine.sounds();
    if (!closed) {
      EXPECT_NE(session.row(9).find("HELP MODE"), std::string::npos) << session.screen_dump();
      for (int row = 10; row <= 14; ++row) {
        EXPECT_EQ(session.text(row, 15, 52), std::string(52, ' ')) << "row " << row;
      }
      EXPECT_EQ(session.attribute(10, 17), 0x0a);  // 10 on 0
      ASSERT_EQ(sounds.size(), 3u);
      EXPECT_EQ(sounds[0].steps, zout1_steps());
      EXPECT_EQ(sounds[1].steps, zout2_steps());
      EXPECT_EQ(sounds[2].steps, zout1_steps());
    } else {
      EXPECT_EQ(session.text(12, 20, 28), "Chart Number:  2. JOHN SMITH") << session.screen_dump();
      ASSERT_GE(sounds.size(), 4u);
      EXPECT_EQ(sounds[3].steps, zout2_steps());
    }
  }
}

TEST_F(PictonSession, F3ReportsTheChartFound) {
  table({chart_with({{1, 10.0f}}, "ANNA"), chart_with({{1, 10.0f}}, "JOHN SMITH")});
  machine().type(keys::Down);
  machine().type(keys::Down);  // the data-table field
  machine().type(keys::F3);
  machine().type_text("SMITH");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(message().substr(0, 28), "Chart Number:  2. JOHN SMITH");
}

TEST_F(PictonSession, AFoundChartGoesIntoTheChartNumberFieldFromAnyField) {
  table({chart_with({{1, 10.0f}}, "ANNA"), chart_with({{1, 10.0f}}, "JOHN SMITH")});
  machine().type(keys::Down);
  machine().type(keys::Down);  // the data-table field
  machine().type(keys::F3);
  machine().type_text("SMITH");
  machine().type(keys::Enter);
  machine().type("x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(10, 34, 5), "    2");
  EXPECT_EQ(current_field(), 3);
}

}  // namespace
}  // namespace quor
