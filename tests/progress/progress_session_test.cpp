// Whole sessions of PROGRESS on the headless backend: the form on today's
// date, a progression shown beside the natal chart, its aspects page by
// page, printed, saved or not, and refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/data_table.h"
#include "lib/sound.h"
#include "progress/progress.h"
#include "tests/support/form_refusals.h"
#include "tests/support/session.h"
#include "tests/support/source_files.h"

namespace quor::progress {
namespace {

namespace keys = platform::keys;
using platform::Key;
using testing::Session;
using testing::source_file;
using Why = platform::ProgramStopped::Why;

// Each test gets a fresh session with its own copy of the demo table, so a chart saved by one is
// not seen by the next. Keys are queued first and run() then plays them. When they are used up the
// program stops, and the checks read the screen as it stood.
class ProgressSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("DEMO", 'N');
    session.write_file("DEMO.DAT", demo);
  }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_progress); }
  // The other fields are left alone, so a test that enters only a chart number runs on the date
  // the form starts with.
  void enter(const std::string& text) {
    machine().type_text(text);
    machine().type(keys::Enter);
  }
  // Each comparison adds 0 or 1, so other sounds are heard but not counted.
  int error_sounds() {
    int count = 0;
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  // Records are 400 bytes and numbered from 1: chart 4 starts at byte 1200. The number must lie
  // within the table, as nothing here checks it.
  ChartRecord demo_chart(int number) {
    RecordBytes bytes{};
    std::copy_n(demo.begin() + (number - 1) * 400, 400, bytes.begin());
    return decode_chart(bytes);
  }
  // Makes the progression outside the session, by the same functions and the same orbs. Comparing
  // with it shows that the session displays and stores what progress_chart gives, not that the
  // figures are right. EXPECT is used since ASSERT cannot stand in a function that returns a
  // value.
  ProgressedChart expected(int number, const FormValues& values) {
    const CheckedForm checked = check_progress_form(values);
    EXPECT_TRUE(checked.form);
    const CalculatedProgression calculated =
        progress_chart(demo_chart(number), *checked.form, progression_orbs(load_orbs()));
    EXPECT_TRUE(calculated.chart) << calculated.refusal.message;
    return calculated.chart.value_or(ProgressedChart{});
  }

  Session session;
  // The bytes as they were before a run, for telling whether the table was changed.
  const std::string demo = source_file("demo/DEMO.DAT");
};

TEST_F(ProgressSessionTest, TheFormStartsOnToday) {
  machine().set_date({2026, 3, 4});
  // No key was queued, so the program stops at its first wait with the form just drawn.
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_NE(session.row(5).find("2nd Progressions"), std::string::npos);
  EXPECT_EQ(session.text(9, 26, 19), "Chart Number:     0");
  EXPECT_EQ(session.text(11, 19, 23), "Progressed To Month: 3 ");
  EXPECT_EQ(session.text(12, 35, 8), "Day: 4  ");
  EXPECT_EQ(session.text(13, 34, 10), "Year: 2026");
  EXPECT_EQ(session.text(15, 23, 21), "Data Table Name: DEMO");
  EXPECT_EQ(session.text(17, 14, 35), "Send To The Printer Or Not [y/N]: N");
  EXPECT_EQ(session.text(23, 6, 67),
            "F1 - Calculate  F2 - Exit  F3 - Find  F4 - Help  F10 - Shell To DOS");
  // The label takes columns 26 to 38 and a blank follows, so the five-wide number field starts at
  // 40.
  EXPECT_EQ(machine().cursor_row(), 9);
  EXPECT_EQ(machine().cursor_column(), 40);
}

// Paris's chart progressed to 15 June 2025: the heading, the placements
// side by side, the Moon; the aspects page by page; saved as chart 17.
TEST_F(ProgressSessionTest, AProgressionIsShownItsAspectsListedAndSaved) {
  // No date is set or typed here: the headless machine's own date gives the 15 June 2025 looked
  // for below.
  enter("4");
  machine().type(keys::F1);
  machine().type(Key('x'));  // refused
  run();
  const ProgressedChart chart = expected(4, {"4", "6", "15", "2025", "DEMO", "N"});
  EXPECT_EQ(session.text(2, 4, 62),
            "2nd Progressions To 06/15/2025 Of PARIS 9:15:45 AM 14 FEB 1965");
  EXPECT_EQ(session.attribute(2, 40), 0x1e);
  EXPECT_EQ(session.text(3, 4, 29), "Progressed Moment 04/15/1965 ");
  EXPECT_EQ(session.text(5, 6, 68),
            "Pla   Prog Sign   R   Natal Sign    Pla   Prog Sign   R   Natal Sign");
  EXPECT_EQ(session.text(6, 6, 34), position_entry(1, chart.record, demo_chart(4)));
  // The minutes are the fraction times 60: 0.47 gives 28. The natal half begins 21 characters into
  // the entry, at column 27, where 325.44 is 25.44 degrees into Aquarius.
  EXPECT_EQ(session.text(6, 6, 21), "Sun  25.47 25AR28    ");
  EXPECT_EQ(session.text(6, 27, 13), "325.44 25AQ26");
  EXPECT_EQ(session.text(22, 4, 60), moon_line(chart.record, demo_chart(4)).substr(0, 60));
  EXPECT_EQ(session.text(22, 4, 19), "Progressed Moon In ");
  EXPECT_EQ(session.text(24, 14, 64),
            "F2 - Done   F3 - Aspects   F9 - Printer   F10 - Shell To DOS    ");
  EXPECT_EQ(error_sounds(), 1);

  // F3: the aspects, 48 a page, and the placements again after the last.
  ASSERT_GT(chart.aspects.size(), 48u);
  // Every run starts at the form again, so the chart is entered anew before the keys that lead
  // further.
  enter("4");
  machine().type(keys::F1);
  machine().type(keys::F3);
  run();
  EXPECT_EQ(session.text(5, 6, 43), std::string(kAspectsTitle));
  EXPECT_EQ(session.text(6, 6, 19), aspect_entry(chart.aspects[0]));
  // Rows 6 to 21 hold sixteen entries each way down, and three across make 48, so entry 47 is in
  // the last place of the page.
  EXPECT_EQ(session.text(21, 56, 19), aspect_entry(chart.aspects[47]));
  EXPECT_EQ(session.text(24, 33, 15), "[ Hit Any Key ]");
  enter("4");
  machine().type(keys::F1);
  machine().type(keys::F3);
  machine().type(Key('x'));  // the next page
  run();
  EXPECT_EQ(session.text(6, 6, 19), aspect_entry(chart.aspects[48]));
  EXPECT_EQ(session.text(22, 4, 17),
            "Aspects Found: " + std::to_string(chart.aspects.size()).substr(0, 2));
  enter("4");
  machine().type(keys::F1);
  machine().type(keys::F3);
  machine().type(Key('x'));
  // This counts on two pages, 49 to 96 aspects. With a third, the aspects' title would still stand
  // in row 5.
  machine().type(Key('x'));  // after the last page
  run();
  EXPECT_EQ(session.text(5, 6, 3), "Pla");

  enter("4");
  machine().type(keys::F1);
  machine().type(keys::F2);
  machine().type(Key('y'));
  machine().type(keys::Enter);  // the message
  run();
  // The demo table has 16 charts, so the new one is appended at byte 6400 and everything before it
  // must be unchanged.
  const std::string table = session.read_file("DEMO.DAT");
  ASSERT_EQ(table.size(), 17u * 400) << session.screen_dump();
  EXPECT_EQ(table.substr(0, demo.size()), demo);
  const RecordBytes bytes = encode_chart(chart.record);
  EXPECT_EQ(table.substr(16 * 400), std::string(bytes.begin(), bytes.end()));
  // The name is 30 characters: 13 for the mark and date, then the first 17 of the natal name, here
  // ending in a blank.
  EXPECT_EQ(chart.record.Name, "P 06/15/2025 PARIS 9:15:45 AM ");
  EXPECT_NE(session.row(5).find("2nd Progressions"), std::string::npos);
  EXPECT_EQ(session.text(9, 40, 5), "    4");
}

TEST_F(ProgressSessionTest, NoLeavesTheTableAsItWasAndFNinePrints) {
  enter("1");
  machine().type(keys::F1);
  // Printing is asked for from the display, although the form's own printer answer is N.
  machine().type(keys::F9);
  machine().type(keys::F2);
  machine().type(Key('n'));
  run();
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);
  const std::string printed = machine().printed();
  // A search from the end limited to position 0 can match only at the start, so the report must
  // begin with this heading.
  EXPECT_EQ(printed.rfind("2nd Progressions To 06/15/2025 Of LONDON NOON 1 JAN 1950\r\n", 0), 0u)
      << printed;
  EXPECT_NE(printed.find("\r\nProgressed To Natal Aspects Within 1 Degree\r\n"), std::string::npos);
  EXPECT_NE(printed.find("\r\nProgressed Moon In "), std::string::npos);
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_EQ(machine().printer_jobs().size(), 1u);
}

TEST_F(ProgressSessionTest, RefusalsNameTheFieldAndWriteNothing) {
  // A chart without a Sun is added to the 16 of the demo table, which makes it number 17 and 18
  // the first number beyond the table.
  session.write_file("DEMO.DAT", testing::with_chart_without_sun(demo));
  // The rows of the chart, day and year fields.
  constexpr int kChartRow = 9, kDayRow = 12, kYearRow = 13;
  // Fields a case does not list keep what the form starts with: with none typed the chart number
  // is 0. The birth in chart 1 is on 1 January 1950, so 31 December 1949 is one day too early.
  const testing::FormRefusal cases[] = {
      {"no chart", {}, "The Record Number Must Be Greater Than 0.", kChartRow},
      {"beyond the table", {"18"}, "There Are Only 17 Charts in Table DEMO.DAT", kChartRow},
      {"no Sun", {"17"}, "That Chart Has No Sun Placement.", kChartRow},
      {"before the birth", {"1", "12", "31", "1949"}, "That Date Lies Before The Birth.", kYearRow},
      {"a day beyond the month", {"1", "6", "31"}, "The Day Must Be From 1 To 30.", kDayRow},
  };
  testing::expect_refusals(session, run_progress, "DEMO.DAT", cases);

  // With the table gone the program must say so, and looking for it must not create an empty file.
  std::filesystem::remove(session.directory() / "DEMO.DAT");
  enter("1");
  machine().type(keys::F1);
  run();
  EXPECT_EQ(session.text(12, 20, 38), "That Data Table Is Empty Or Not Found.");
  EXPECT_FALSE(session.has_file("DEMO.DAT"));
}

}  // namespace
}  // namespace quor::progress
