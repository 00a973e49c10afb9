// Whole sessions of MIDSUM on the headless backend: the form and its start
// values, the checks at F1, the label lookup on a form of six fields, the
// two sets of pages with their pauses and Esc, and the printed report.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/chart_record.h"
#include "lib/sound.h"
#include "midsum/midsum.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

const std::string kDeg = "\xF8";

std::string record(const std::string& label, std::initializer_list<std::pair<int, float>> placed) {
  ChartRecord chart = blank_chart();
  chart.Name = label;
  for (const auto& [k, longitude] : placed) chart.Placement[k] = longitude;
  const RecordBytes bytes = encode_chart(chart);
  return std::string(bytes.begin(), bytes.end());
}

// Chart 1: Sun 10, Moon 20, Mars 30. Chart 2: only asteroids (Juno, Ceres).
// Chart 3: a hundred entries and more on the 90 dial with every point.
std::string small_table() {
  std::string table = record("SUN MOON MARS", {{1, 10}, {10, 20}, {4, 30}}) +
                      record("ASTEROIDS ONLY", {{12, 40}, {13, 50}});
  ChartRecord chart = blank_chart();
  chart.Name = "MANY POINTS";
  for (int k = 1; k <= kPlacementCount; ++k) chart.Placement[k] = 7.25F * static_cast<float>(k);
  const RecordBytes bytes = encode_chart(chart);
  return table + std::string(bytes.begin(), bytes.end());
}

class MidsumSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("DEMO", 'N');
    session.write_file("DEMO.DAT", small_table());
  }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_midsum); }
  std::string message() const { return session.text(12, 20, 44); }
  void type_all(const std::vector<std::string>& typed) { session.type_all(typed); }

  Session session;
  testing::ScreenShots shots{session};
  const std::string F1 = keys::F1.text(), Enter = keys::Enter.text(), Up = keys::Up.text();
};

TEST_F(MidsumSession, FormStartsWithItsValues) {
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(5, 11, 61),
            std::string(22, ' ') + "Midpoints / Sums" + std::string(23, ' '));
  EXPECT_EQ(session.text(24, 6, 69),
            "F1 - Process   F2 - Exit   F3 - Find   F4 - Help   F10 - Shell To DOS");
  EXPECT_EQ(session.text(8, 35, 19), "Chart Number:     0");
  EXPECT_EQ(session.text(10, 31, 21), "Dial (360/90/45): 90 ");
  EXPECT_EQ(session.text(12, 44, 9), "Orb: 1.50");
  EXPECT_EQ(session.text(14, 21, 29), "Points: [P]lanets Or [A]ll: P");
  EXPECT_EQ(session.text(16, 32, 25), "Data Table Name: DEMO    ");
  EXPECT_EQ(session.text(18, 15, 35), "Send To The Printer Or Not [y/N]: N");
  EXPECT_EQ(session.attribute(8, 35), 0x3f);
}

TEST_F(MidsumSession, ChecksComeInTheirOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    bool printer_ready;
    const char* message;
  };
  const Case cases[] = {
      {"no number", {F1}, true, "The Record Number Must Be Greater Than 0.   "},
      {"a dial of 100", {"1", Enter, "100", Enter, F1}, true, "The Dial Must Be 360, 90 Or 45."},
      {"a dial of 0", {"1", Enter, "0", Enter, F1}, true, "The Dial Must Be 360, 90 Or 45."},
      {"an orb of 0",
       {"1", Enter, Enter, "0", Enter, F1},
       true,
       "The Orb Must Be Above 0 And Up To 5."},
      {"an orb of 5.01",
       {"1", Enter, Enter, "5.01", Enter, F1},
       true,
       "The Orb Must Be Above 0 And Up To 5."},
      {"the printer before the table",
       {"1", Enter, Enter, Enter, Enter, "NOPE", Enter, "Y", Enter, F1},
       false,
       "Printer Does Not Report Ready."},
      {"a missing table",
       {"1", Enter, Enter, Enter, Enter, "NOPE", Enter, F1},
       true,
       "That Data Table Is Empty Or Not Found."},
      {"beyond the count", {"4", Enter, F1}, true, "There Are Only 3 Charts in Table DEMO.DAT"},
      {"no point of the set", {"2", Enter, F1}, true, "That Chart Holds None Of Those Points."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session midsum;
    midsum.write_config("DEMO", 'N');
    midsum.write_file("DEMO.DAT", small_table());
    auto& machine = midsum.backend();
    if (!c.printer_ready) machine.set_printer_status(platform::kPrinterNotSelected);
    midsum.type_all(c.typed);
    EXPECT_EQ(midsum.run(run_midsum).why, Why::script_exhausted);
    EXPECT_EQ(midsum.text(12, 20, 44).substr(0, std::string(c.message).size()), c.message);
    EXPECT_FALSE(midsum.has_file("NOPE.DAT"));
    EXPECT_TRUE(machine.printer_jobs().empty());
  }
}

TEST_F(MidsumSession, ARefusedValueMakesItsFieldCurrent) {
  type_all({"1", Enter, "100", Enter, F1, "x"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.attribute(10, 31), 0x3f);
  EXPECT_EQ(session.attribute(8, 35), 0x30);
  // Only digits go into the dial, only P or A into the points.
  Session again;
  again.write_config("DEMO", 'N');
  again.backend().type_text("1");
  again.backend().type(keys::Enter);
  again.backend().type_text("9.X0");
  again.backend().type(keys::Enter);
  again.backend().type(keys::Enter);
  again.backend().type_text("QA");
  EXPECT_EQ(again.run(run_midsum).why, Why::script_exhausted);
  EXPECT_EQ(again.text(10, 49, 3), "90 ");
  EXPECT_EQ(again.text(14, 49, 1), "A");
  int refused = 0;
  for (const auto& sound : again.backend().sounds()) refused += sound.steps == fweet_steps();
  EXPECT_EQ(refused, 3);
}

TEST_F(MidsumSession, LabelLookupFillsTheFirstFieldAndKeepsTheLast) {
  // The printer field is the form's sixth: the lookup's own entry line is
  // not that field.
  type_all({Up, "Y", Enter, Up, keys::F3.text(), "MANY", Enter, "x"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(8, 35, 19), "Chart Number:     3");
  EXPECT_EQ(session.text(18, 15, 35), "Send To The Printer Or Not [y/N]: Y");
  EXPECT_EQ(session.attribute(18, 15), 0x3f);
}

TEST_F(MidsumSession, TheSortAndTheTreesOnTheirPages) {
  // Chart 1 on the 360 dial with orb 1.5: one page of each set.
  type_all({"1", Enter, "360", Enter, F1});
  shots.take();
  machine().type("x");
  shots.take();
  machine().type("x");
  shots.take();
  machine().type("x");
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NE(shots.row(0, 1).find("Midpoint Sort: \"SUN MOON MARS\", 360 Dial"), std::string::npos);
  EXPECT_EQ(shots.text(0, 2, 3, 22), "Sun      10" + kDeg + "00' 10AR00");
  EXPECT_EQ(shots.text(0, 3, 3, 22), "Sun/Moo  15" + kDeg + "00' 15AR00");
  EXPECT_EQ(shots.text(0, 4, 3, 22), "Moo      20" + kDeg + "00' 20AR00");
  EXPECT_EQ(shots.text(0, 5, 3, 22), "Sun/Mar  20" + kDeg + "00' 20AR00");
  EXPECT_EQ(shots.text(0, 7, 3, 22), "Mar      30" + kDeg + "00' 00TA00");
  EXPECT_EQ(shots.text(0, 25, 32, 15), "[ Hit Any Key ]");

  EXPECT_NE(shots.row(1, 1).find("Midpoint Trees: \"SUN MOON MARS\", 360 Dial, Orb 1.50"),
            std::string::npos);
  EXPECT_EQ(shots.text(1, 2, 3, 22), "Sun      10" + kDeg + "00' 10AR00");
  EXPECT_EQ(shots.text(1, 3, 3, 22), "  No Midpoints In Orb.");
  EXPECT_EQ(shots.text(1, 6, 3, 22), "Moo      20" + kDeg + "00' 20AR00");
  EXPECT_EQ(shots.text(1, 7, 3, 23), "  Sun/Mar  20" + kDeg + "00' 0" + kDeg + "00'");

  EXPECT_EQ(shots.text(2, 12, 20, 18), "Project Completed.");
  // Then the form starts over.
  EXPECT_EQ(session.text(8, 35, 19), "Chart Number:     0");
  EXPECT_TRUE(machine().printer_jobs().empty());
}

TEST_F(MidsumSession, EscAtAPauseEndsThePages) {
  // Chart 3 with every point: 378 entries, six pages of the sort. Esc at the
  // first pause ends both sets.
  type_all({"3", Enter, Enter, Enter, "A", Enter, F1, keys::Escape.text()});
  shots.take();
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(shots.text(0, 12, 20, 18), "Project Completed.");
}

TEST_F(MidsumSession, PagesFollowEachOtherToTheTrees) {
  // Chart 3 with every point on the 90 dial: 27 points and 351 midpoints,
  // 378 entries on six pages of 69; the seventh screen is the first of the
  // trees.
  type_all({"3", Enter, Enter, Enter, "A", Enter, F1});
  for (int page = 1; page <= 7; ++page) {
    shots.take();
    machine().type("x");
  }
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(shots.size(), 7u);
  for (std::size_t page = 0; page < 6; ++page) {
    SCOPED_TRACE(page);
    EXPECT_NE(shots.row(page, 1).find("Midpoint Sort: \"MANY POINTS\", 90 Dial"),
              std::string::npos);
  }
  // The first page is full (its last slot the third column's last row);
  // the sixth holds 33 entries, a column and ten rows of the next.
  EXPECT_NE(shots.text(0, 24, 55, 3), "   ");
  EXPECT_NE(shots.text(5, 11, 29, 3), "   ");
  EXPECT_EQ(shots.text(5, 12, 29, 3), "   ");
  EXPECT_NE(shots.row(6, 1).find("Midpoint Trees: \"MANY POINTS\", 90 Dial, Orb 1.50"),
            std::string::npos);
}

TEST_F(MidsumSession, ThePrintedReport) {
  type_all({"1", Enter, Up, Up, "Y", Enter, F1, "x", "x", "x"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  const std::string& job = machine().printer_jobs()[0];
  EXPECT_EQ(job.substr(0, job.find("\r\n\r\n") + 4),
            "Midpoint Sort: \"SUN MOON MARS\", 90 Dial\r\nFrom Data Table: DEMO.DAT\r\n" +
                std::string(78, '-') + "\r\n\r\n");
  EXPECT_NE(job.find("Sun/Moo  15" + kDeg + "00' 15AR00\r\n"), std::string::npos);
  EXPECT_NE(job.find("  Sun/Mar  20" + kDeg + "00' 0" + kDeg + "00'\r\n"), std::string::npos);
  EXPECT_EQ(job.back(), '\f');
}

}  // namespace
}  // namespace quor
