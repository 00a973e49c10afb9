// Whole sessions of HARMAC on the headless backend: the form and its checks,
// the harmonic and solar arc displays, printing, the saved records (listed by
// TWO, shown by ONE), and the solar arc of charts calculated as SIX does
// against the distribution's swetest.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calculation/time_zone.h"
#include "common/data_table.h"
#include "harmac/harmac.h"
#include "lib/sound.h"
#include "one/one.h"
#include "tests/calculation/random_charts.h"
#include "tests/calculation/swetest.h"
#include "tests/support/session.h"
#include "two/two.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

// A single byte, because the screen text is compared one byte to a column. The solar arc heading
// has it between the degrees and the minutes.
const std::string kDeg = "\xF8";

// The record in its table form. Tests join these strings to build tables and compare them to check
// every stored field of two records at once.
std::string bytes_of(const ChartRecord& chart) {
  const RecordBytes bytes = encode_chart(chart);
  return std::string(bytes.begin(), bytes.end());
}

// Read in binary so that no byte of the records is translated. A file that cannot be opened gives
// an empty string without failing here.
std::string demo_table() {
  std::ifstream in(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Numbers count from 1. A table that does not open, or a chart that is not there, marks the test
// as failed and gives a blank chart, so the caller can go on without touching an empty optional.
ChartRecord chart_in(const Session& session, const std::string& table, int number) {
  TableOpening opening = OpenTable((session.directory() / table).string());
  EXPECT_TRUE(opening.ok());
  if (!opening.ok()) return blank_chart();
  const std::optional<ChartRecord> chart = ReadChart(opening.table, number);
  EXPECT_TRUE(chart.has_value());
  return chart ? *chart : blank_chart();
}

// A table that cannot be opened counts as 0, the same as an empty one, so tests compare with the
// exact count they expect.
long long charts_in(const Session& session, const std::string& table) {
  TableOpening opening = OpenTable((session.directory() / table).string());
  return opening.ok() ? opening.table.count() : 0;
}

// The keys as strings, so that one list for type_all can mix them with typed characters.
const std::string F1 = keys::F1.text(), F2 = keys::F2.text(), Enter = keys::Enter.text(),
                  Up = keys::Up.text();

// Gives each test its own session with a fresh copy of the demo table, so a chart saved by one
// test is not seen by another. Keys are queued first and run() then plays them.
class HarmacSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("DEMO", 'N');
    session.write_file("DEMO.DAT", demo_table());
  }
  // The simulated machine, for what the screen text does not show: print jobs and sounds.
  platform::HeadlessBackend& machine() { return session.backend(); }
  // Returns when the program stops. In these tests that is script_exhausted: the program wants
  // another key and none is queued, so the last screen can still be read.
  platform::ProgramStopped run() { return session.run(run_harmac); }

  Session session;
  // Built from session, so it must stay declared after it.
  testing::ScreenShots shots{session};
};

TEST_F(HarmacSession, FormStartsWithItsValues) {
  // No key was queued, so the program stops at its first wait and the screen holds the untouched
  // form.
  EXPECT_EQ(run().why, Why::script_exhausted);
  // Arguments are row, column and width: 22 blanks, 16 letters and 23 blanks make the 61 columns
  // read.
  EXPECT_EQ(session.text(5, 11, 61),
            std::string(22, ' ') + "Harmonics / Arcs" + std::string(23, ' '));
  EXPECT_EQ(session.text(24, 6, 69),
            "F1 - Process   F2 - Exit   F3 - Find   F4 - Help   F10 - Shell To DOS");
  EXPECT_EQ(session.text(8, 35, 19), "Chart Number:     0");
  EXPECT_EQ(session.text(10, 22, 28), "[H]armonic Or Solar [A]rc: H");
  EXPECT_EQ(session.text(12, 31, 21), "Harmonic (2-180):    ");
  EXPECT_EQ(session.text(14, 16, 42), "Directed To Month:     Day:     Year:     ");
  EXPECT_EQ(session.text(16, 32, 25), "Data Table Name: DEMO    ");
  EXPECT_EQ(session.text(18, 15, 35), "Send To The Printer Or Not [y/N]: N");
}

TEST(HarmacSessions, ChecksComeInTheirOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    bool printer_ready;
    const char* message;
  };
  // Field 2 is the choice, 3 the harmonic, 4 to 6 the date, 7 the table,
  // 8 the printer.
  const Case cases[] = {
      {"no number", {F1}, true, "The Record Number Must Be Greater Than 0."},
      {"no harmonic", {"1", Enter, F1}, true, "The Harmonic Must Be From 2 To 180."},
      {"harmonic 1",
       {"1", Enter, Enter, "1", Enter, F1},
       true,
       "The Harmonic Must Be From 2 To 180."},
      {"harmonic 181",
       {"1", Enter, Enter, "181", Enter, F1},
       true,
       "The Harmonic Must Be From 2 To 180."},
      {"an arc to month 13",
       {"1", Enter, "A", Enter, Enter, "13", Enter, "1", Enter, "2000", Enter, F1},
       true,
       "The Month Must Be From 1 To 12."},
      {"an arc to 30 February",
       {"1", Enter, "A", Enter, Enter, "2", Enter, "30", Enter, "2023", Enter, F1},
       true,
       "The Day Must Be From 1 To 28."},
      {"an arc to 1700",
       {"1", Enter, "A", Enter, Enter, "2", Enter, "3", Enter, "1700", Enter, F1},
       true,
       "The Year Must Be From 1800 To 2399."},
      {"the printer before the table",
       {"1", Enter, Enter, "5", Enter, Enter, Enter, Enter, "NOPE", Enter, "Y", Enter, F1},
       false,
       "Printer Does Not Report Ready."},
      {"a missing table",
       {"1", Enter, Enter, "5", Enter, Enter, Enter, Enter, "NOPE", Enter, F1},
       true,
       "That Data Table Is Empty Or Not Found."},
      {"beyond the count",
       {"17", Enter, Enter, "5", Enter, F1},
       true,
       "There Are Only 16 Charts in Table DEMO.DAT"},
      {"an arc to a date before the birth",
       {"1", Enter, "A", Enter, Enter, "12", Enter, "31", Enter, "1949", Enter, F1},
       true,
       "That Date Lies Before The Birth."},
      {"a chart without placements",
       {"2", Enter, Enter, "5", Enter, F1},
       true,
       "That Chart Holds No Placements."},
      {"an arc of a chart without a Sun",
       {"3", Enter, "A", Enter, Enter, "1", Enter, "1", Enter, "2000", Enter, F1},
       true,
       "That Chart Has No Sun."},
  };
  // Chart 2 holds nothing, chart 3 a Moon alone.
  ChartRecord empty = blank_chart();
  // Born on 1 January 1950, well before the arc date of 1 January 2000 in its case, so the date
  // cannot be what is refused and the missing Sun is.
  ChartRecord moon_alone = blank_chart();
  moon_alone.Name = "MOON ALONE";
  moon_alone.Year = 1950;
  moon_alone.Month = 1;
  moon_alone.Day = 1;
  moon_alone.Time = 12;
  moon_alone.Placement[10] = 100;
  // Records are 400 bytes long: bytes 0 to 399 keep chart 1, the two new records take the place of
  // bytes 400 to 1199, and the rest follows. The count stays 16, which the "beyond the count" case
  // and the last check below rely on.
  const std::string table = demo_table().substr(0, 400) + bytes_of(empty) + bytes_of(moon_alone) +
                            demo_table().substr(1200);
  // A new session for each case, so neither typed fields nor the printer's state carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session harmac;
    harmac.write_config("DEMO", 'N');
    harmac.write_file("DEMO.DAT", table);
    auto& machine = harmac.backend();
    // This case also names a missing table, so getting the printer's message shows that the
    // printer is checked first.
    if (!c.printer_ready) machine.set_printer_status(platform::kPrinterNotSelected);
    harmac.type_all(c.typed);
    EXPECT_EQ(harmac.run(run_harmac).why, Why::script_exhausted);
    // Only as many characters as the message has are compared, since blanks may follow it. The
    // longest message has 42, so the 44 columns read hold them all.
    EXPECT_EQ(harmac.text(12, 20, 44).substr(0, std::string(c.message).size()), c.message);
    // A refusal leaves nothing behind: looking for a table must not create it, nothing is printed
    // and no chart is added.
    EXPECT_FALSE(harmac.has_file("NOPE.DAT"));
    EXPECT_TRUE(machine.printer_jobs().empty());
    EXPECT_EQ(charts_in(harmac, "DEMO.DAT"), 16);
  }
}

TEST_F(HarmacSession, ARefusedValueMakesItsFieldCurrent) {
  // An arc to day 30 of February: the day field is current after the box.
  session.type_all(
      {"1", Enter, "A", Enter, Enter, "2", Enter, "30", Enter, "2023", Enter, F1, "x"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  // Column 39 is the D of "Day:", as the line starts at column 16 with 18 characters and 5 blanks.
  // The current field is bright white on cyan (3f), the others black on cyan (30), as the chart
  // number's label shows.
  EXPECT_EQ(session.attribute(14, 39), 0x3f);
  EXPECT_EQ(session.attribute(8, 35), 0x30);
}

TEST_F(HarmacSession, TheFifthHarmonicOfADemoChart) {
  // Demo chart 1 (LONDON NOON 1 JAN 1950): Sun 280.51437 x 5 = 322.57185
  // (22 Aquarius 34), the Moon 67.54453 x 5 = 337.72265 (7 Pisces 43).
  session.type_all({"1", Enter, Enter, "5", Enter, F1});
  // Called before run(), so it marks a place in the queued keys: the shot shows the screen once
  // the keys before it have been handled.
  shots.take();
  session.type_all({F2});
  shots.take();
  session.type_all({"Y"});
  shots.take();
  session.type_all({"x"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots.text(0, 2, 4, 47), "Chart     1: LONDON NOON 1 JAN 1950  Harmonic 5");
  EXPECT_EQ(shots.text(0, 3, 4, 16), "Date:  1/ 1/1950");
  EXPECT_EQ(shots.text(0, 4, 4, 41), "Type: Harmonic     T   Houses: Harmonic 5");
  EXPECT_EQ(shots.text(0, 6, 4, 24), "Pla   Long Sign    Natal");
  // 322.57185 is ten whole signs (300) and 22.57185 into Aquarius; 0.57185 x 60 = 34.3, shown as
  // 34. The last column is the natal longitude.
  EXPECT_EQ(shots.text(0, 9, 4, 24), "Sun 322.57 22AQ34 280.51");
  EXPECT_EQ(shots.text(0, 19, 6, 11), "House Cusps");
  // The Ascendant 24.28916 x 5 = 121.4458: 1 Leo 27.
  EXPECT_EQ(shots.text(0, 20, 6, 10), " 1: 01LE27");
  EXPECT_EQ(shots.text(0, 24, 18, 46), "F2 - Go On   F9 - Printer   F10 - Shell To DOS");
  EXPECT_NE(shots.row(0, 9).find("Moo 337.72 07PI43  67.54"), std::string::npos) << shots.row(0, 9);
  EXPECT_EQ(shots.text(1, 12, 20, 23), "Save In DEMO.DAT? [Y/n]");
  EXPECT_EQ(shots.text(2, 12, 20, 25), "Saved As Chart Number 17.");

  // The record saved is the harmonic chart of chart 1, and the form is
  // back with its start values.
  ASSERT_EQ(charts_in(session, "DEMO.DAT"), 17);
  const ChartRecord saved = chart_in(session, "DEMO.DAT", 17);
  // Shows that the session passes on the right chart and harmonic and stores the result unchanged.
  // The figures themselves are checked against hand-worked values on the screen above.
  EXPECT_EQ(bytes_of(saved), bytes_of(harmonic_chart(chart_in(session, "DEMO.DAT", 1), 5)));
  EXPECT_EQ(saved.Name, "H5 LONDON NOON 1 JAN 1950     ");
  EXPECT_EQ(session.text(8, 35, 19), "Chart Number:     0");
}

// The heading shows the natal time as the clock showed it and the zone in
// words, as ONE does; the type and house system, which say how the chart
// was derived, lead the third line, the birth place follows them.
TEST_F(HarmacSession, TheHeadingReadsAsOnesWithTheTypeFirst) {
  session.type_all({"1", Enter, Enter, "5", Enter, F1});
  shots.take();
  session.type_all({keys::F9.text(), F2, "n"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(shots.size(), 1u);
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  // The text takes 47 columns and 29 blanks fill the 76, which proves that the birth place is not
  // on this line.
  EXPECT_EQ(shots.text(0, 3, 4, 76),
            "Date:  1/ 1/1950   Time: 12:00:00   Zone: 0h00m" + std::string(29, ' '));
  EXPECT_EQ(shots.text(0, 4, 4, 76),
            "Type: Harmonic     T   Houses: Harmonic 5   Long:    0.07   Lat:  51.30" +
                std::string(5, ' '));
  const std::string& job = machine().printer_jobs()[0];
  // The line breaks are part of the search, so each line must start and end exactly there, without
  // the screen's trailing blanks.
  EXPECT_NE(job.find("\r\nDate:  1/ 1/1950   Time: 12:00:00   Zone: 0h00m\r\n"
                     "Type: Harmonic     T   Houses: Harmonic 5   Long:    0.07   Lat:  51.30\r\n"),
            std::string::npos)
      << job;
}

TEST_F(HarmacSession, NoAtTheQuestionSavesNothing) {
  session.type_all({"1", Enter, Enter, "7", Enter, F1, keys::F5.text(), F2, "n"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(charts_in(session, "DEMO.DAT"), 16);
  EXPECT_EQ(session.text(8, 35, 19), "Chart Number:     0");
  // F5 is not a key of the harmonic display.
  int refused = 0;
  // Exactly one refusal sound: F5 was turned down and no other key was.
  for (const auto& sound : machine().sounds()) refused += sound.steps == fweet_steps();
  EXPECT_EQ(refused, 1);
}

TEST_F(HarmacSession, PrintedFromTheFormAndWithF9) {
  // After the harmonic's Enter the month, field 4, is current. Four Ups go through 3, 2 and 1 and
  // wrap round to 8, the printer.
  session.type_all(
      {"1", Enter, Enter, "5", Enter, Up, Up, Up, Up, "Y", Enter, F1, keys::F9.text(), F2, "n"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(machine().printer_jobs().size(), 2u);
  // The first job comes from the form's "Y", the second from F9, and both must give the same page.
  EXPECT_EQ(machine().printer_jobs()[0], machine().printer_jobs()[1]);
  const std::string& job = machine().printer_jobs()[0];
  EXPECT_EQ(job.substr(0, job.find("\r\n")), "Chart     1: LONDON NOON 1 JAN 1950  Harmonic 5");
  EXPECT_NE(job.find("Sun 322.57 22AQ34 280.51"), std::string::npos);
  EXPECT_NE(job.find("House Cusps\r\n 1: 01LE27"), std::string::npos);
  EXPECT_EQ(job.back(), '\f');
}

TEST_F(HarmacSession, ASolarArcWithItsAspects) {
  session.type_all({"1", Enter, "A", Enter, Enter, "6", Enter, "15", Enter, "1990", Enter, F1});
  shots.take();
  session.type_all({keys::F5.text()});
  shots.take();
  session.type_all({"x"});
  shots.take();
  session.type_all({F2, "Y", "x"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(shots.size(), 3u);
  // The arc in the heading is the one the saved chart's Sun moved by.
  ASSERT_EQ(charts_in(session, "DEMO.DAT"), 17);
  const ChartRecord saved = chart_in(session, "DEMO.DAT", 17);
  const ChartRecord natal = chart_in(session, "DEMO.DAT", 1);
  // Subtracted in double and rounded to the nearest minute. No turn needs taking off: some 40
  // years move the Sun about 41 degrees, from 280.5 to about 322, still below 360.
  const long long minutes = std::llround(
      (static_cast<double>(saved.Placement[1]) - static_cast<double>(natal.Placement[1])) * 60);
  // Minutes below 10 get a leading zero: 2467 would read 41 degrees 07'. The 67 columns fit an arc
  // of two-digit degrees.
  EXPECT_EQ(shots.text(0, 2, 4, 67), "Chart     1: LONDON NOON 1 JAN 1950  Solar Arc " +
                                         std::to_string(minutes / 60) + kDeg +
                                         (minutes % 60 < 10 ? "0" : "") +
                                         std::to_string(minutes % 60) + "' To 06/15/1990");
  EXPECT_EQ(shots.text(0, 4, 4, 14), "Type: Arc     ");
  EXPECT_EQ(shots.text(0, 24, 11, 61),
            "F2 - Go On   F5 - Aspects   F9 - Printer   F10 - Shell To DOS");
  EXPECT_NE(shots.row(1, 1).find("Directed To Natal Within 1 Degree: \"LONDON NOON 1 JAN 1950\""),
            std::string::npos)
      << shots.row(1, 1);
  bool count_shown = false;
  // Every row is searched, so the test does not depend on how many aspects are listed above the
  // count.
  for (const std::string& row : shots.rows(1))
    count_shown |= row.find("Aspects Found:") != std::string::npos;
  EXPECT_TRUE(count_shown);
  EXPECT_EQ(shots.rows(2), shots.rows(0));  // the display again
  // Names hold 30 characters: the 14 of the label leave 16 for the natal name.
  EXPECT_EQ(saved.Name, "SA 06/15/1990 LONDON NOON 1 JA");
  EXPECT_EQ(saved.ChartType, "A");
}

TEST(DirectedAspects, WithinOneDegreeTightestFirst) {
  ChartRecord natal = blank_chart(), directed = blank_chart();
  natal.Placement[1] = 10;    // Sun
  natal.Placement[4] = 100;   // Mars
  natal.Placement[10] = 200;  // Moon
  // The directed Sun squares the natal Sun and joins the natal Mars, both
  // by 0.5; the directed Mars is sextile the natal Moon exactly; the
  // directed Moon sextile the natal Moon by 1 (in: within 1 degree) and
  // 1.2 short of a sextile to nothing else.
  directed.Placement[1] = 100.5f;
  directed.Placement[4] = 140;
  directed.Placement[10] = 261;
  std::vector<std::string> entries;
  for (const AspectFound& aspect : directed_aspects(directed, natal))
    entries.push_back(aspect_entry(aspect));
  // The two entries of 0.50 come in the order of the natal placements, Sun (1) before Mars (4).
  // All the longitudes are exact as singles, so the tie and the limit of 1.00 are exact too.
  EXPECT_EQ(entries, (std::vector<std::string>{"Mar Sex Moo  0.00  ", "Sun Squ Sun  0.50  ",
                                               "Sun Con Mar  0.50  ", "Moo Sex Moo  1.00  "}));
  // 261.2 - 200 = 61.2, now 1.2 from a sextile, so one of the four entries drops out.
  directed.Placement[10] = 261.2f;
  EXPECT_EQ(directed_aspects(directed, natal).size(), 3u);
}

// --- The saved records in the other programs -------------------------------------

TEST_F(HarmacSession, SavedChartsAreListedByTwoAndShownByOne) {
  session.type_all({"1", Enter, Enter, "5", Enter, F1, F2, "Y", "x"});
  // The "x" before this closed the message and brought back the form with its start values, so
  // typing begins again at the chart number.
  session.type_all(
      {"2", Enter, "A", Enter, Enter, "3", Enter, "5", Enter, "1950", Enter, F1, F2, "Y", "x"});
  EXPECT_EQ(run().why, Why::script_exhausted);
  ASSERT_EQ(charts_in(session, "DEMO.DAT"), 18);

  // Each session has a directory of its own, so the table is copied over for the other program to
  // read.
  Session two;
  two.write_config("DEMO", 'N');
  two.write_file("DEMO.DAT", session.read_file("DEMO.DAT"));
  two.backend().type(keys::F1);
  two.backend().type_text("x");  // past the first page of 15
  EXPECT_EQ(two.run(run_two).why, Why::script_exhausted);
  EXPECT_EQ(two.text(8, 7, 47), " 17  H5 LONDON NOON 1 JAN 1950   1/ 1/1950  Har");
  // The date column keeps the birth date, 3/ 5/1900; the date directed to is found only in the
  // name.
  EXPECT_EQ(two.text(9, 7, 47), " 18  SA 03/05/1950 EDINBURGH 0   3/ 5/1900  Arc");

  Session one;
  one.write_config("DEMO", 'N');
  one.write_file("DEMO.DAT", session.read_file("DEMO.DAT"));
  one.backend().type_text("17");
  one.backend().type(keys::Enter);
  one.backend().type(keys::F1);
  EXPECT_EQ(one.run(run_one).why, Why::script_exhausted);
  EXPECT_EQ(one.text(2, 4, 38), "Chart    17: H5 LONDON NOON 1 JAN 1950");
  // ONE's third heading line: the birth place, then the type.
  EXPECT_EQ(one.text(4, 34, 41), "Type: Harmonic     T   Houses: Harmonic 5");
  EXPECT_EQ(one.text(9, 6, 16), "Sun 322.57 22AQ3");
}

// --- The solar arc against swetest ------------------------------------------------

class SolarArcTest : public calculation::testing::SwetestTest {};

// Brings an angle into one turn. Floor rounds downwards, so negative angles come out right as
// well: -10 gives -10 + 360 = 350.
double reduced(double degrees) { return degrees - 360 * std::floor(degrees / 360); }
// The shorter way round the circle, at most 180. Without it 359.9995 and 0.0005 would seem almost
// a full turn apart instead of 0.001.
double apart(double a, double b) {
  const double d = reduced(a - b);
  return d > 180 ? 360 - d : d;
}

TEST_F(SolarArcTest, DirectedChartsOfChartsSixMadeAgreeWithSwetest) {
  const std::vector<calculation::testing::NatalChart> natal =
      calculation::testing::random_natal_charts(6, 2305);
  // A fixed seed, so a failure can be repeated.
  std::mt19937 random(23);
  for (const calculation::testing::NatalChart& chart : natal) {
    SCOPED_TRACE(chart.record.Name);
    const calculation::BirthData& birth = chart.birth;
    // At least one calendar year after the birth, so the form cannot refuse the date as lying
    // before it.
    const int year = birth.year + std::uniform_int_distribution<int>(1, 90)(random);
    const int month = std::uniform_int_distribution<int>(1, 12)(random);
    const int day =
        std::uniform_int_distribution<int>(1, calculation::days_in_month(year, month))(random);
    // Skipped only after all three draws, so a skipped chart does not shift the dates drawn for
    // the later ones.
    if (year > calculation::kLastYear) continue;

    Session harmac;
    harmac.write_config("NATAL", 'N');
    harmac.write_file("NATAL.DAT", bytes_of(chart.record));
    harmac.type_all({"1", Enter, "A", Enter, Enter, std::to_string(month), Enter,
                     std::to_string(day), Enter, std::to_string(year), Enter, F1, F2, "Y", "x"});
    EXPECT_EQ(harmac.run(run_harmac).why, Why::script_exhausted);
    ASSERT_EQ(charts_in(harmac, "NATAL.DAT"), 2) << harmac.screen_dump();
    const ChartRecord directed = chart_in(harmac, "NATAL.DAT", 2);

    // The progressed moment: a day after the birth for each tropical year
    // between the birth and the date at the birth's clock in its zone.
    const double target =
        2440587.5 + static_cast<double>(calculation::civil_seconds(year, month, day, 0)) / 86400 +
        birth.clock / 86400.0 + birth.zone / 24;
    // Aux1 is the birth as a Julian day. A date 3652.4219 days later, ten tropical years, gives a
    // progressed moment ten days after the birth.
    const double progressed = chart.record.Aux1 + (target - chart.record.Aux1) / 365.24219;
    // The arc may be a turn out when the Sun passes 0 in between: 5 - 355 = -350 stands for 10.
    // apart() takes whole turns off below.
    const double arc =
        calculation::testing::swetest(progressed, "0", birth.sidereal).at("Sun") -
        calculation::testing::swetest(chart.record.Aux1, "0", birth.sidereal).at("Sun");
    for (int k = 1; k <= kPlacementCount; ++k) {
      // Zero and negative values mark absent placements. They must come through unchanged, as
      // adding the arc would make them look present.
      if (!(chart.record.Placement[k] > 0)) {
        EXPECT_EQ(directed.Placement[k], chart.record.Placement[k]) << k;
        continue;
      }
      EXPECT_LT(apart(directed.Placement[k], chart.record.Placement[k] + arc), 0.001)
          << kPlacementNames[k];
    }
  }
}

}  // namespace
}  // namespace quor
