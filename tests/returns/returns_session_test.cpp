// Whole sessions of RETURNS on the headless backend: the form as the user
// meets it, a natal chart named and its place taken, returns shown,
// printed, saved or not, and refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/data_table.h"
#include "lib/files.h"
#include "lib/sound.h"
#include "returns/returns.h"
#include "tests/support/form_refusals.h"
#include "tests/support/session.h"
#include "tests/support/source_files.h"

namespace quor::returns {
namespace {

namespace keys = platform::keys;
using platform::Key;
using testing::Session;
using testing::source_file;
using Why = platform::ProgramStopped::Why;

constexpr int kValueColumn = 40;

class ReturnsSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("DEMO", 'N');
    session.write_file("DEMO.DAT", demo);
  }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_returns); }
  std::string shown(int field, int width) {
    return session.text(8 + field, field == kPrinterField ? 48 : kValueColumn, width);
  }
  void enter(const std::string& text) {
    machine().type_text(text);
    machine().type(keys::Enter);
  }
  int error_sounds() {
    int count = 0;
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  // The chart `number` of a table file of the session.
  ChartRecord saved_chart(int number) {
    const std::string table = session.read_file("DEMO.DAT");
    RecordBytes bytes{};
    EXPECT_GE(table.size(), static_cast<std::size_t>(number) * 400) << session.screen_dump();
    if (table.size() < static_cast<std::size_t>(number) * 400) return decode_chart(bytes);
    std::copy_n(table.begin() + (number - 1) * 400, 400, bytes.begin());
    return decode_chart(bytes);
  }
  // The return RETURNS calculates for the form's values, as it stores it.
  ChartRecord expected_return(const FormValues& values) {
    const CheckedForm checked = check_return_form(values);
    EXPECT_TRUE(checked.form) << checked.refusal.message;
    const ChartRecord natal = [&] {
      RecordBytes bytes{};
      std::copy_n(demo.begin() + (checked.form->chart - 1) * 400, 400, bytes.begin());
      return decode_chart(bytes);
    }();
    const FoundReturn found = find_return_moment(natal, *checked.form);
    const CalculatedReturn calculated =
        calculate_return_chart(natal, *checked.form, found, {true, true, false});
    EXPECT_TRUE(calculated.chart) << calculated.refusal.message;
    return calculated.chart ? calculated.chart->record : ChartRecord{};
  }

  Session session;
  const std::string demo = source_file("demo/DEMO.DAT");
};

TEST_F(ReturnsSessionTest, TheFormStartsOnTodaysYearAndMonth) {
  session.write_file("user.def", "\"40.43\",\"74.00\",\"5\",\"2\",\"Y\",\"Y\",\"N\"");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(5, 11, 61), std::string(24, ' ') + "Solar Return" + std::string(25, ' '));
  EXPECT_EQ(session.text(9, 26, 19), "Chart Number:     0");
  EXPECT_EQ(session.text(10, 13, 28), "Return Of [S]un Or [M]oon: S");
  EXPECT_EQ(shown(kYearField, 4), "2025");  // the headless calendar's 15 June 2025
  EXPECT_EQ(shown(kMonthField, 2), "6 ");
  EXPECT_EQ(shown(kZoneField, 30), std::string(30, ' '));  // no chart yet
  EXPECT_EQ(shown(kHouseField, 1), "2");
  EXPECT_EQ(shown(kTableField, 8), "DEMO    ");
  EXPECT_EQ(session.text(18, 14, 35), "Send To The Printer Or Not [y/N]: N");
  EXPECT_EQ(machine().cursor_row(), 9);
  EXPECT_EQ(machine().cursor_column(), kValueColumn);

  // F3 finds a chart, a place or lists the houses, as the key bar says.
  const std::string find = "F1 - Calculate  F2 - Exit  F3 - Find  F4 - Help  F10 - Shell To DOS";
  const std::string place = "F1 - Calculate  F2 - Exit  F3 - Find Place  F4 - Help  F10 -";
  const std::string houses = "F1 - Calculate  F2 - Exit  F3 - List Houses  F4 - Help  F10 -";
  const std::string bars[kFieldCount] = {find,  find,  find,   find, place,
                                         place, place, houses, find, find};
  for (int field = 1; field <= kFieldCount; ++field) {
    SCOPED_TRACE(field);
    for (int down = 1; down < field; ++down) machine().type(keys::Down);
    run();
    EXPECT_EQ(session.text(23, 4, static_cast<int>(bars[field - 1].size())), bars[field - 1]);
    if (bars[field - 1] == find) {  // what the longer bars wrote is gone
      EXPECT_EQ(session.text(23, 4 + static_cast<int>(find.size()), 8), std::string(8, ' '));
    }
  }
}

// The chart's number, once it is entered (or found by its label), gives
// the place fields the natal zone, place and houses; what the user types
// into them afterwards stays.
TEST_F(ReturnsSessionTest, TheNatalChartFillsThePlaceFields) {
  enter("7");  // New Delhi
  run();
  EXPECT_EQ(shown(kZoneField, 6), "-5.30 ");
  EXPECT_EQ(shown(kLongitudeField, 7), "-77.13 ");
  EXPECT_EQ(shown(kLatitudeField, 6), "28.37 ");
  EXPECT_EQ(shown(kHouseField, 1), "9");

  enter("7");
  for (int field = kBodyField; field < kLongitudeField; ++field) machine().type(keys::Down);
  enter("-2.20");
  machine().type(keys::Up);
  machine().type(keys::Up);
  run();
  EXPECT_EQ(shown(kLongitudeField, 7), "-2.20  ");
  EXPECT_EQ(shown(kZoneField, 6), "-5.30 ");

  // F3 in the chart field finds a chart by its label.
  machine().type(keys::F3);
  machine().type_text("TOKYO");
  machine().type(keys::Enter);
  machine().type(keys::Enter);  // the message of the chart found
  run();
  EXPECT_EQ(shown(kChartField, 5), "    8");
  EXPECT_EQ(shown(kZoneField, 3), "-9 ");
  EXPECT_EQ(shown(kLongitudeField, 7), "-139.42");
}

// London's Sun return of 2025: shown in the chart display under its
// heading, refused keys sound, F2 asks to save and Y appends it as chart
// 17; the form comes back with its values.
TEST_F(ReturnsSessionTest, ASolarReturnIsShownAndSaved) {
  enter("1");
  machine().type(keys::F1);
  machine().type(Key('x'));  // refused
  run();
  EXPECT_EQ(session.text(2, 4, 43), "Solar Return 2025 Of LONDON NOON 1 JAN 1950");
  EXPECT_EQ(session.attribute(2, 4), 0x1f);
  EXPECT_EQ(session.attribute(2, 25), 0x1e);  // the label
  EXPECT_EQ(session.text(3, 4, 38), "Local 12/31/2024 16:57:24  Zone 0h00m ");
  EXPECT_EQ(session.text(6, 6, 22), "Pla   Long Sign   R Hs");
  EXPECT_EQ(session.text(9, 6, 17), "Sun 280.51 10CP31");
  EXPECT_EQ(session.text(19, 6, 11), "House Cusps");
  EXPECT_EQ(session.text(24, 23, 48), "F2 - Done   F9 - Printer   F10 - Shell To DOS   ");
  EXPECT_EQ(error_sounds(), 1);
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);

  enter("1");
  machine().type(keys::F1);
  machine().type(keys::F2);
  run();
  EXPECT_EQ(session.text(12, 20, 23), "Save In DEMO.DAT? [Y/n]");

  enter("1");
  machine().type(keys::F1);
  machine().type(keys::F2);
  machine().type(keys::Enter);  // Y is the answer Enter gives
  machine().type(keys::Enter);  // the message
  run();
  const std::string table = session.read_file("DEMO.DAT");
  ASSERT_EQ(table.size(), 17u * 400) << session.screen_dump();
  EXPECT_EQ(table.substr(0, demo.size()), demo);
  const FormValues typed = {"1", "S", "2025", "6", "0", "0.07", "51.30", "9", "DEMO", "N"};
  const RecordBytes expected = encode_chart(expected_return(typed));
  EXPECT_EQ(table.substr(16 * 400), std::string(expected.begin(), expected.end()));
  EXPECT_EQ(shown(kChartField, 5), "    1");
  EXPECT_EQ(shown(kZoneField, 2), "0 ");
  EXPECT_NE(session.row(5).find("Solar Return"), std::string::npos);
}

TEST_F(ReturnsSessionTest, NoLeavesTheTableAsItWas) {
  enter("1");
  machine().type(keys::F1);
  machine().type(keys::F2);
  machine().type(Key('n'));
  run();
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);
  EXPECT_NE(session.row(5).find("Solar Return"), std::string::npos);
  EXPECT_EQ(shown(kChartField, 5), "    1");
}

// Another program keeps the table locked: after a bounded wait the return
// is said not to be saved, and the table is as it was.
TEST_F(ReturnsSessionTest, AReturnThatCannotBeSavedIsSaid) {
  RecordFile other;
  ASSERT_EQ(other.open("DEMO.DAT").result, RecordFile::Opening::Result::opened);
  ASSERT_TRUE(other.try_lock());
  enter("1");
  machine().type(keys::F1);
  machine().type(keys::F2);
  machine().type(Key('y'));
  run();
  EXPECT_EQ(session.text(12, 20, 30), "The Return Could Not Be Saved.");
  EXPECT_GE(machine().elapsed(), kTableLockWait);
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);
}

// A Moon return of March 2025, relocated to Paris with its zone by name:
// the label, the zone in force at the return and the place go into the
// record.
TEST_F(ReturnsSessionTest, ALunarReturnRelocatedWithAZoneName) {
  enter("1");
  enter("M");
  enter("2025");
  enter("3");
  enter("EUROPE/PARIS");
  enter("-2.20");
  enter("48.52");
  machine().type(keys::F1);
  machine().type(keys::F2);
  machine().type(Key('y'));
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(session.read_file("DEMO.DAT").size(), 17u * 400) << session.screen_dump();
  const ChartRecord saved = saved_chart(17);
  EXPECT_EQ(saved.Name, "LR 03/2025 LONDON NOON 1 JAN 1");
  EXPECT_EQ(saved.Zone, -1);
  EXPECT_EQ(saved.Longitude, -2.20f);
  EXPECT_EQ(saved.Month, 3);
  const FormValues typed = {"1",     "M",     "2025", "3",    "EUROPE/PARIS",
                            "-2.20", "48.52", "9",    "DEMO", "N"};
  EXPECT_EQ(encode_chart(saved), encode_chart(expected_return(typed)));
}

// A place taken from the atlas gives the return typed by hand.
TEST_F(ReturnsSessionTest, APlaceFromTheAtlasGivesTheReturnTypedByHand) {
  session.write_file("QUOR-50.ATL", source_file("atlas/QUOR-50.ATL"));
  enter("1");
  for (int field = kBodyField; field < kLatitudeField; ++field) machine().type(keys::Down);
  machine().type(keys::F3);  // in the latitude field
  machine().type_text("PARIS");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  machine().type(keys::F2);
  machine().type(Key('y'));
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(shown(kZoneField, 12), "EUROPE/PARIS");
  EXPECT_EQ(shown(kLongitudeField, 7), "-2.20  ");
  EXPECT_EQ(shown(kLatitudeField, 6), "48.51 ");

  enter("1");
  for (int field = kBodyField; field < kZoneField; ++field) machine().type(keys::Down);
  enter("EUROPE/PARIS");
  enter("-2.20");
  enter("48.51");
  machine().type(keys::F1);
  machine().type(keys::F2);
  machine().type(Key('y'));
  machine().type(keys::Enter);
  run();
  const std::string table = session.read_file("DEMO.DAT");
  ASSERT_EQ(table.size(), 18u * 400);
  EXPECT_EQ(table.substr(16 * 400, 400), table.substr(17 * 400, 400));
}

TEST_F(ReturnsSessionTest, FNinePrintsTheReturn) {
  enter("14");
  machine().type(keys::F1);
  machine().type(keys::F9);
  machine().type(keys::F2);
  machine().type(Key('n'));
  run();
  const std::string printed = machine().printed();
  EXPECT_EQ(printed.rfind("Solar Return 2025 Of NEW YORK 3:47:30 PM 3 MAR 1931\r\n", 0), 0u)
      << printed;
  EXPECT_NE(printed.find("\r\nHouse Cusps\r\n"), std::string::npos);
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_EQ(machine().printer_jobs().size(), 1u);

  // "Y" in the printer field prints as the return is shown.
  enter("14");
  machine().type(keys::Up);
  machine().type(keys::Up);
  enter("Y");
  machine().type(keys::F1);
  machine().type(keys::F2);
  machine().type(Key('n'));
  run();
  EXPECT_EQ(machine().printer_jobs().size(), 2u);
  machine().set_printer_status(platform::kPrinterNotSelected);
  enter("14");
  machine().type(keys::Up);
  machine().type(keys::Up);
  enter("Y");
  machine().type(keys::F1);
  run();
  EXPECT_EQ(session.text(12, 20, 30), "Printer Does Not Report Ready.");
  EXPECT_EQ(machine().printer_jobs().size(), 2u);
}

// Whatever stops the return, the message names why, the form goes on at
// the field to correct and the table is as it was.
TEST_F(ReturnsSessionTest, RefusalsNameTheFieldAndWriteNothing) {
  session.write_file("DEMO.DAT", testing::with_chart_without_sun(demo));
  const testing::FormRefusal cases[] = {
      {"no chart", {}, "The Record Number Must Be Greater Than 0.", 8 + kChartField},
      {"beyond the table", {"18"}, "There Are Only 17 Charts in Table DEMO.DAT", 8 + kChartField},
      {"no Sun", {"17"}, "That Chart Has No Sun Placement.", 8 + kChartField},
      {"before the birth",
       {"1", "S", "1949"},
       "The Return Must Come After The Birth.",
       8 + kYearField},
      {"a year out of range",
       {"1", "S", "2400"},
       "The Year Must Be From 1800 To 2399.",
       8 + kYearField},
      {"the month of a Moon return",
       {"1", "M", "2025", "13"},
       "The Month Must Be From 1 To 12.",
       8 + kMonthField},
      {"a zone not found",
       {"1", "S", "2025", "6", "EUROPE/LONDEN"},
       "That Zone Name Was Not Found: Try Europe/London, Or F3 For A List.",
       8 + kZoneField},
      {"a latitude beyond",
       {"1", "S", "2025", "6", "0", "0.07", "70"},
       "The Latitude Must Be DD.MM, -66.33 To 66.33.",
       8 + kLatitudeField},
  };
  testing::expect_refusals(session, run_returns, "DEMO.DAT", cases);

  std::filesystem::remove(session.directory() / "DEMO.DAT");
  enter("1");
  machine().type(keys::F1);
  run();
  EXPECT_EQ(session.text(12, 20, 38), "That Data Table Is Empty Or Not Found.");
  EXPECT_FALSE(session.has_file("DEMO.DAT"));
}

// A zone of 10 hours West for London: the question, and Enter (no) goes
// back to the zone field; y goes on.
TEST_F(ReturnsSessionTest, AZoneFarFromTheLongitudeIsQuestioned) {
  enter("1");
  for (int field = kBodyField; field < kZoneField; ++field) machine().type(keys::Down);
  enter("10");
  machine().type(keys::F1);
  run();
  EXPECT_EQ(session.text(12, 8, 59), "The Zone Is Far From The Longitude. Calculate Anyway? [y/N]");

  enter("1");
  for (int field = kBodyField; field < kZoneField; ++field) machine().type(keys::Down);
  enter("10");
  machine().type(keys::F1);
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(machine().cursor_row(), 8 + kZoneField);
  EXPECT_NE(session.row(5).find("Solar Return"), std::string::npos);

  enter("1");
  for (int field = kBodyField; field < kZoneField; ++field) machine().type(keys::Down);
  enter("10");
  machine().type(keys::F1);
  machine().type(Key('y'));
  run();
  EXPECT_EQ(session.text(3, 4, 44), "Local 12/31/2024 06:57:24  Zone 10h00m West ")
      << session.screen_dump();
}

}  // namespace
}  // namespace quor::returns
