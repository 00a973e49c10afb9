// Whole sessions of FIVE on the headless backend: the form, its checks, the
// list of a chart's aspects and of two charts', the printed report and the
// orbs of orbs.def.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/chart_record.h"
#include "five/five.h"
#include "four/four.h"
#include "lib/window.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

constexpr int kSun = 1, kVenus = 3, kMars = 4, kMoon = 10, kAscendant = 25;

std::string chart_bytes(const std::string& label,
                        std::initializer_list<std::tuple<int, float, float>> placed) {
  ChartRecord chart = blank_chart();
  chart.Name = label;
  for (const auto& [k, longitude, speed] : placed) {
    chart.Placement[k] = longitude;
    if (k <= kBodyCount) chart.BodyAux[k] = speed;
  }
  const RecordBytes bytes = encode_chart(chart);
  return std::string(bytes.begin(), bytes.end());
}

// Chart 1: Sun 10, Mars 100, Moon 130.5 and the Ascendant 250; chart 2:
// Sun 12 and Venus 70. The aspects are worked out by hand in the tests.
std::string demo_table() {
  return chart_bytes(
             "JOHN SMITH",
             {{kSun, 10, 1}, {kMars, 100, 0.5}, {kMoon, 130.5f, 13}, {kAscendant, 250, 0}}) +
         chart_bytes("MARY JONES", {{kSun, 12, 1}, {kVenus, 70, 1.2f}});
}

const char* const kChartOneAspects[] = {
    "Sun Squ Mar  0.00 S", "Sun Tri Asc  0.00  ", "Mar Qui Asc  0.00  ",
    "Sun Tri Moo  0.50 S", "Mar SSx Moo  0.50 S", "Moo Tri Asc  0.50  ",
};

class FiveSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("DEMO", 'N');
    session.write_file("DEMO.DAT", demo_table());
  }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_five); }
  std::string message() { return session.text(12, 20, 43); }
  bool highlighted(int row, int column) { return session.attribute(row, column) == 0x3f; }

  Session session;
};

TEST_F(FiveSessionTest, ModuleScreenAndForm) {
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(5, 11, 61),
            "                     Aspects / Synastry                      ");
  EXPECT_EQ(session.text(24, 6, 69),
            "F1 - Process   F2 - Exit   F3 - Find   F4 - Help   F10 - Shell To DOS");
  EXPECT_EQ(session.attribute(24, 6), 0x1e);
  EXPECT_EQ(session.text(10, 31, 23), "Chart One Number:     0");
  EXPECT_EQ(session.text(12, 24, 30), "Chart Two Number If Any:     0");
  EXPECT_EQ(session.text(14, 32, 25), "Data Table Name: DEMO    ");
  EXPECT_EQ(session.text(16, 15, 35), "Send To The Printer Or Not [y/N]: N");
  EXPECT_EQ(session.text(18, 21, 29), "Points: [P]lanets Or [A]ll: P");
  EXPECT_TRUE(highlighted(10, 31));
  EXPECT_EQ(machine().cursor_row(), 10);
  EXPECT_EQ(machine().cursor_column(), 49);
}

// The checks at F1, in their order, with the field each leaves current.
TEST_F(FiveSessionTest, ChecksAtProcessingStart) {
  // A script: text typed key by key, "|" for Enter, "v" for Cursor down.
  struct Case {
    const char* name;
    const char* script;
    bool printer_ready;
    const char* message;
    int current_row;  // of the field current afterwards
  };
  const Case kCases[] = {
      {"nothing typed", "", true, "The Record Numbers Must Be Greater Than 0.", 10},
      {"only chart two", "v2|", true, "The Record Numbers Must Be Greater Than 0.", 14},
      {"the same chart twice", "2|2|", true, "The Record Numbers Must Be Different.", 14},
      // The printer is checked before the table, which does not exist here.
      {"printer not ready", "1||NOTABLE|Y|", false, "Printer Does Not Report Ready.", 16},
      {"no such table", "1||NOTABLE|", true, "That Data Table Is Empty Or Not Found.", 14},
      // The field that holds the number beyond the count becomes current.
      {"chart beyond the count", "3|", true, "There Are Only 2 Charts in Table DEMO.DAT", 10},
      {"chart two beyond the count", "1|7|", true, "There Are Only 2 Charts in Table DEMO.DAT", 12},
  };
  // Run once to the message box, and once more past it to the form.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const bool past_the_box : {false, true}) {
      Session fresh;
      fresh.write_config("DEMO", 'N');
      fresh.write_file("DEMO.DAT", demo_table());
      fresh.backend().set_printer_status(c.printer_ready ? platform::kPrinterReady
                                                         : platform::kPrinterNotSelected);
      for (const char* at = c.script; *at; ++at) {
        if (*at == '|') {
          fresh.backend().type(keys::Enter);
        } else if (*at == 'v') {
          fresh.backend().type(keys::Down);
        } else {
          fresh.backend().type(platform::Key(*at));
        }
      }
      fresh.backend().type(keys::F1);
      if (past_the_box) fresh.backend().type("x");
      EXPECT_EQ(fresh.run(run_five).why, Why::script_exhausted);
      if (!past_the_box) {
        EXPECT_EQ(fresh.text(12, 20, static_cast<int>(std::string(c.message).size())), c.message);
      } else {
        EXPECT_EQ(fresh.backend().cursor_row(), c.current_row);
        EXPECT_FALSE(fresh.has_file("NOTABLE.DAT"));
      }
    }
  }
}

TEST_F(FiveSessionTest, OneChartsAspectsTightestFirst) {
  machine().type_text("1");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);  // at the last "[ Hit Any Key ]"
  EXPECT_EQ(session.text(1, 2, 36), "[Aspects For \"JOHN SMITH\" (Planets)]");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(session.text(2 + i, 10, 19), kChartOneAspects[i]) << i;
  EXPECT_EQ(session.text(8, 10, 16), "Aspects Found: 6");
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
}

// The planets (P, the default) leave the asteroids, Chiron, the Uranian
// points and the Vertex out; all points (A) take them; the heading says
// which. Ceres, Cupido and the Vertex each stand exactly square the Sun.
TEST_F(FiveSessionTest, PointsAreThePlanetsOrAll) {
  constexpr int kCeres = 13, kCupido = 17, kVertex = 31;
  session.write_file("DEMO.DAT", chart_bytes("CROWDED", {{kSun, 10, 1},
                                                         {kMoon, 190, 13},
                                                         {kCeres, 100, 0},
                                                         {kCupido, 280, 0},
                                                         {kVertex, 100, 0}}));
  struct Case {
    const char* answer;  // typed into the points field; "" keeps P
    const char* heading;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"", "[Aspects For \"CROWDED\" (Planets)]", {"Sun Opp Moo  0.00 S"}},
      {"A",
       "[Aspects For \"CROWDED\" (All Points)]",
       {"Sun Opp Moo  0.00 S", "Sun Squ Cer  0.00  ", "Sun Squ Cup  0.00  ", "Sun Squ Vtx  0.00  ",
        "Moo Squ Cer  0.00  ", "Moo Squ Cup  0.00  ", "Moo Squ Vtx  0.00  ", "Cer Opp Cup  0.00  ",
        "Cer Con Vtx  0.00  ", "Cup Opp Vtx  0.00  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Session fresh;
    fresh.write_config("DEMO", 'N');
    fresh.write_file("DEMO.DAT", session.read_file("DEMO.DAT"));
    fresh.backend().type_text("1");
    fresh.backend().type(keys::Up);  // round to the points field
    fresh.backend().type_text("x");  // refused: only P or A
    fresh.backend().type_text(c.answer);
    fresh.backend().type(keys::Enter);
    fresh.backend().type(keys::F1);
    EXPECT_EQ(fresh.run(run_five).why, Why::script_exhausted);
    const std::string heading = c.heading;
    EXPECT_EQ(fresh.text(1, 2, static_cast<int>(heading.size())), heading);
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(fresh.text(2 + static_cast<int>(i), 10, 19), c.entries[i]) << i;
    }
    EXPECT_EQ(
        fresh.text(2 + static_cast<int>(c.entries.size()), 10, 17),
        "Aspects Found: " + std::to_string(c.entries.size()) + (c.entries.size() < 10 ? " " : ""));
  }
}

TEST_F(FiveSessionTest, AfterTheListTheProgramStartsOver) {
  for (const bool past_the_box : {false, true}) {
    Session fresh;
    fresh.write_config("DEMO", 'N');
    fresh.write_file("DEMO.DAT", demo_table());
    fresh.backend().type_text("1");
    fresh.backend().type(keys::Enter);
    fresh.backend().type_text("2");
    fresh.backend().type(keys::Enter);
    fresh.backend().type(keys::F1);
    fresh.backend().type("x");  // the last page
    if (past_the_box) fresh.backend().type("x");
    EXPECT_EQ(fresh.run(run_five).why, Why::script_exhausted);
    if (!past_the_box) {
      EXPECT_EQ(fresh.text(12, 20, 18), "Project Completed.");
    } else {
      // A fresh form: the chart numbers empty again, field 1 current.
      EXPECT_EQ(fresh.text(10, 31, 23), "Chart One Number:     0");
      EXPECT_EQ(fresh.text(12, 24, 30), "Chart Two Number If Any:     0");
      EXPECT_TRUE(fresh.attribute(10, 31) == 0x3f);
      EXPECT_TRUE(fresh.backend().printer_jobs().empty());
    }
  }
}

TEST_F(FiveSessionTest, TwoChartsPrintedReport) {
  machine().type_text("1");
  machine().type(keys::Enter);
  machine().type_text("2");
  machine().type(keys::Enter);
  machine().type(keys::Enter);
  machine().type_text("Y");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  machine().type("x");
  machine().type("x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  const std::string rule(72, '-');
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  EXPECT_EQ(machine().printed(),
            "Aspects Between \"JOHN SMITH\" And \"MARY JONES\" (Planets)\r\n"
            "From Data Table: DEMO.DAT\r\n" +
                rule +
                "\r\n"
                "\r\n"
                "Sun Sex Ven  0.00 S    Mar SSx Ven  0.00 S\r\n"
                "Asc Opp Ven  0.00      Moo Sex Ven  0.50 S\r\n"
                "Moo Tri Sun  1.50 A    Sun Con Sun  2.00 S\r\n"
                "Mar Squ Sun  2.00 S    Asc Tri Sun  2.00\r\n"
                "\r\n"
                "Aspects Found: 8\r\n"
                "\f");
}

TEST_F(FiveSessionTest, LongLabelsStandWholeInTheListsTopLine) {
  session.write_file("DEMO.DAT", chart_bytes("LONDON NOON 1 JAN 1950", {{kSun, 10, 0}}) +
                                     chart_bytes("EDINBURGH 06:40:15 5 MAR 1900", {{kSun, 11, 0}}));
  machine().type_text("1");
  machine().type(keys::Enter);
  machine().type_text("2");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(1, 2, 72),
            "[\"LONDON NOON 1 JAN 1950\" And \"EDINBURGH 06:40:15 5 MAR 1900\" (Planets)]");
  EXPECT_EQ(session.text(2, 10, 19), "Sun Con Sun  1.00  ");
}

TEST_F(FiveSessionTest, AnOrbOfZeroInOrbsDefTakesTheAspectOut) {
  session.write_file("orbs.def", "\"8\",\"8\",\"0\",\"7\",\"6\",\"3\",\"2\",\"2\",\"2\"\r\n");
  machine().type_text("1");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(2, 10, 19), "Sun Squ Mar  0.00 S");
  EXPECT_EQ(session.text(3, 10, 19), "Mar Qui Asc  0.00  ");
  EXPECT_EQ(session.text(4, 10, 19), "Mar SSx Moo  0.50 S");
  EXPECT_EQ(session.text(5, 10, 16), "Aspects Found: 3");
  // FIVE reads the orb table and never writes it.
  EXPECT_EQ(session.read_file("orbs.def"),
            "\"8\",\"8\",\"0\",\"7\",\"6\",\"3\",\"2\",\"2\",\"2\"\r\n");
}

// FOUR takes the trine out; FIVE, run next, lists no trine.
TEST_F(FiveSessionTest, TheOrbTableFourSavesIsTheOneFiveUses) {
  machine().type(keys::Down);
  machine().type(keys::Down);
  machine().type_text("0");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  ASSERT_EQ(session.run(run_four).why, Why::handed_over);

  machine().type_text("1");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(2, 10, 19), "Sun Squ Mar  0.00 S");
  EXPECT_EQ(session.text(5, 10, 16), "Aspects Found: 3");
}

TEST_F(FiveSessionTest, AMissingOrInvalidOrbTableMeansTheDefaults) {
  for (const char* orbs : {"", "\"8\",\"99\""}) {
    Session fresh;
    fresh.write_config("DEMO", 'N');
    fresh.write_file("DEMO.DAT", demo_table());
    if (*orbs) fresh.write_file("orbs.def", orbs);
    fresh.backend().type_text("1");
    fresh.backend().type(keys::Enter);
    fresh.backend().type(keys::F1);
    EXPECT_EQ(fresh.run(run_five).why, Why::script_exhausted);
    EXPECT_EQ(fresh.text(8, 10, 16), "Aspects Found: 6") << orbs;
    EXPECT_EQ(fresh.has_file("orbs.def"), *orbs != '\0');
  }
}

TEST_F(FiveSessionTest, FindPutsTheChartIntoTheFieldItWasOpenedFrom) {
  machine().type(keys::Down);
  machine().type(keys::F3);
  machine().type_text("MARY");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);  // the box with the chart found
  EXPECT_EQ(session.text(12, 20, 30), "Chart Number:  2. MARY JONES  ");
}

TEST_F(FiveSessionTest, FoundChartTakesPartInTheRun) {
  machine().type(keys::Down);
  machine().type(keys::F3);
  machine().type_text("MARY");
  machine().type(keys::Enter);
  machine().type("x");  // the box with the chart found
  machine().type(keys::Up);
  machine().type_text("1");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(1, 2, 57),
            "[Aspects Between \"JOHN SMITH\" And \"MARY JONES\" (Planets)]");
  EXPECT_EQ(session.text(10, 10, 16), "Aspects Found: 8");
}

TEST_F(FiveSessionTest, F4AndSpaceOpenTheFieldsHelp) {
  for (const platform::Key& key : {keys::F4, keys::Space}) {
    Session fresh;
    fresh.write_config("DEMO", 'N');
    fresh.backend().set_idle_limit(1);
    fresh.backend().type(keys::Down);
    fresh.backend().type(keys::Down);
    fresh.backend().type(key);
    EXPECT_EQ(fresh.run(run_five).why, Why::script_exhausted);
    EXPECT_EQ(fresh.text(8, 14, 12), "\xC9[HELP MODE]");
    EXPECT_EQ(fresh.text(9, 17, 47), "The Default Data Table is displayed  here so it");
    EXPECT_EQ(fresh.attribute(9, 17), attribute_of(15, 2));
  }
}

TEST_F(FiveSessionTest, HelpLinesFitTheWindow) {
  // Every field's help (and the fragment dialog's) stays inside columns
  // 17 to 65 and rows 9 to 16.
  for (int field : {1, 2, 3, 4}) {
    Session fresh;
    fresh.write_config("DEMO", 'N');
    fresh.backend().set_idle_limit(1);
    for (int down = 1; down < field; ++down) fresh.backend().type(keys::Down);
    fresh.backend().type(keys::F4);
    EXPECT_EQ(fresh.run(run_five).why, Why::script_exhausted);
    for (int row = 9; row <= 16; ++row) {
      EXPECT_EQ(fresh.text(row, 65, 1), " ") << field << " " << row;
      EXPECT_EQ(fresh.text(row, 16, 1), " ") << field << " " << row;
    }
    EXPECT_NE(fresh.text(9, 17, 10), std::string(10, ' '));
  }
}

}  // namespace
}  // namespace quor
