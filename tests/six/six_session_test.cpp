// Whole sessions of SIX on the headless backend: the form as the user meets
// it, charts typed in, refused, shown and saved, and the start over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calculation/ephemeris.h"
#include "common/chart_record.h"
#include "common/data_table.h"
#include "lib/files.h"
#include "lib/sound.h"
#include "six/six.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor::six {
namespace {

namespace keys = platform::keys;
using testing::mbf_single_value;
using testing::Session;
using Why = platform::ProgramStopped::Why;
using platform::Key;

constexpr int kValueColumn = 38;
constexpr int kZoneValueColumn = 40;  // after the zone's longer prompt

std::string atlas_bytes() {
  std::ifstream file(std::string(QUOR_SOURCE_DIR) + "/atlas/QUOR-50.ATL", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Binary mode hands the table over byte for byte, so it can be compared with what the session
// wrote. A file that cannot be opened gives an empty string.
std::string demo_table() {
  std::ifstream file(std::string(QUOR_SOURCE_DIR) + "/demo/DEMO.DAT", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class SixSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session.write_config("DEMO", 'N'); }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_six); }
  // The field's value as shown, `width` cells from the value column.
  std::string shown(int field, int width) {
    return session.text(8 + field, field == kZoneField ? kZoneValueColumn : kValueColumn, width);
  }
  int error_sounds() {
    int count = 0;
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  // Types a value and Enter into the current field.
  void enter(const std::string& text) {
    machine().type_text(text);
    machine().type(keys::Enter);
  }
  // London, noon of 1 January 1950 (chart 1 of the demo table), typed from
  // the name field on.
  void type_london() {
    enter("London noon 1 Jan 1950");
    enter("1");
    enter("1");
    enter("1950");
    enter("12");
    enter("0");
    enter("0.07");
    enter("51.30");
  }
  ChartRecord saved_chart(const std::string& file, int number) {
    const std::string table = session.read_file(file);
    RecordBytes bytes{};
    EXPECT_GE(table.size(), static_cast<std::size_t>(number) * 400) << session.screen_dump();
    if (table.size() < static_cast<std::size_t>(number) * 400) return decode_chart(bytes);
    std::copy_n(table.begin() + (number - 1) * 400, 400, bytes.begin());
    return decode_chart(bytes);
  }

  Session session;
};

TEST_F(SixSessionTest, TheFormStartsFromTheUserDefaults) {
  // The items are latitude, longitude, zone and house system, then the switches for asteroids,
  // cusps and Uranians. Latitude comes before longitude here, the reverse of the form.
  session.write_file("user.def",
                     "\"40.43\"\r\n\"74.00\"\r\n\"5\"\r\n\"2\"\r\n\"Y\"\r\n\"Y\"\r\n\"N\"\r\n");
  EXPECT_EQ(run().why, Why::script_exhausted);
  // The title is centred in 61 cells: 22 blanks, 17 characters and 22 blanks.
  EXPECT_EQ(session.text(5, 11, 61),
            std::string(22, ' ') + "Calculate A Chart" + std::string(22, ' '));
  EXPECT_EQ(session.text(23, 4, 74),
            "F1 - Calculate  F2 - Exit  F3 - List Houses  F4 - Help  F10 - Shell To DOS");
  // Column 4 holds the "F" of "F1" and column 7 the hyphen behind it: the name of the key stands
  // out from the rest of the line.
  EXPECT_EQ(session.attribute(23, 4), 0x1e);
  EXPECT_EQ(session.attribute(23, 7), 0x1f);
  // Prompts end in column 37, values start in column 38.
  EXPECT_EQ(session.text(13, 16, 22), "Local Time (HH.MMSS): ");
  EXPECT_EQ(session.text(9, 26, 12), "Chart Name: ");
  // The widths here reach past the values, so the blanks behind them are checked too.
  EXPECT_EQ(shown(kZoneField, 2), "5 ");
  EXPECT_EQ(shown(kLongitudeField, 7), "74.00  ");
  EXPECT_EQ(shown(kLatitudeField, 6), "40.43 ");
  EXPECT_EQ(shown(kHouseField, 1), "2");
  EXPECT_EQ(shown(kZodiacField, 1), "T");
  EXPECT_EQ(shown(kTableField, 8), "DEMO    ");
  EXPECT_EQ(shown(kNameField, 30), std::string(30, ' '));
  EXPECT_EQ(machine().cursor_row(), 9);
  EXPECT_EQ(machine().cursor_column(), kValueColumn);
}

TEST_F(SixSessionTest, WithoutUserDefTheFirstRunValuesAreShownAndNoFileIsMade) {
  // No keys are queued, so the run ends at the untouched form.
  run();
  EXPECT_EQ(shown(kHouseField, 1), "9");
  EXPECT_EQ(shown(kZodiacField, 1), "T");
  EXPECT_EQ(shown(kZoneField, 5), "     ");
  EXPECT_FALSE(session.has_file("user.def"));
}

// Each run starts the program afresh on the same directory and ends where
// its script runs out.
TEST_F(SixSessionTest, AChartTypedInIsShownSavedAndTheFormStartsOver) {
  const std::string demo = demo_table();
  session.write_file("DEMO.DAT", demo);
  type_london();
  machine().type(keys::F1);
  machine().type(Key('x'));  // refused
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_NE(session.row(4).find("LONDON NOON 1 JAN 1950"), std::string::npos);
  EXPECT_NE(session.row(5).find(" 1/ 1/1950  12:00:00"), std::string::npos);
  EXPECT_NE(session.row(6).find("Zone 0h00m, UT 12:00:00"), std::string::npos);
  EXPECT_NE(session.row(7).find("Placidus  Tropical"), std::string::npos);
  EXPECT_EQ(session.text(9, 7, 19), "Sun 280.51 10CP31  ");
  EXPECT_EQ(session.text(14, 7, 19), "Sat 169.44 19VI26 R");
  EXPECT_EQ(session.text(9, 55, 19), "Asc  24.29 24AR17  ");
  EXPECT_EQ(session.text(16, 55, 19), "M.C 279.60 09CP36  ");
  EXPECT_EQ(session.text(23, 4, 23), "Save In DEMO.DAT? [Y/n]");
  EXPECT_EQ(error_sounds(), 1);
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);  // nothing written yet

  type_london();
  machine().type(keys::F1);
  machine().type(Key('y'));
  run();
  EXPECT_EQ(session.text(12, 20, 25), "Saved As Chart Number 17.");
  const ChartRecord chart = saved_chart("DEMO.DAT", 17);
  const auto* london = reinterpret_cast<const std::uint8_t*>(demo.data());
  for (int placement = 1; placement <= 32; ++placement) {
    const bool off = placement >= 17 && placement <= 24;  // Uranians "N" by default
    if (off) {
      EXPECT_EQ(chart.Placement[placement], 0) << placement;
    } else {
      EXPECT_NEAR(chart.Placement[placement], mbf_single_value(london + 68 + 4 * (placement - 1)),
                  0.001)
          << placement;
    }
  }
  EXPECT_EQ(session.read_file("DEMO.DAT").substr(0, 6400), demo);

  // After the message the form starts over, keeping place, zone, houses,
  // zodiac and table for the next chart of the family.
  type_london();
  machine().type(keys::F1);
  machine().type(Key('Y'));
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(session.read_file("DEMO.DAT").size(), 18u * 400);
  EXPECT_EQ(shown(kNameField, 30), std::string(30, ' '));
  EXPECT_EQ(shown(kYearField, 4), "    ");
  EXPECT_EQ(shown(kZoneField, 2), "0 ");
  EXPECT_EQ(shown(kLongitudeField, 7), "0.07   ");
  EXPECT_EQ(shown(kLatitudeField, 6), "51.30 ");
  EXPECT_EQ(shown(kTableField, 8), "DEMO    ");
  EXPECT_EQ(machine().cursor_row(), 8 + kNameField);
}

TEST_F(SixSessionTest, NoGoesBackToTheFormWithEveryValueKept) {
  type_london();
  machine().type(keys::F1);
  // No DEMO.DAT was put into this session, so its absence after the run shows that the answer N
  // wrote nothing.
  machine().type(Key('n'));
  run();
  EXPECT_FALSE(session.has_file("DEMO.DAT"));
  EXPECT_NE(session.row(5).find("Calculate A Chart"), std::string::npos);
  EXPECT_EQ(shown(kNameField, 22), "LONDON NOON 1 JAN 1950");
  EXPECT_EQ(shown(kYearField, 4), "1950");

  // A second F1 and Y save into a new table as its chart 1.
  type_london();
  machine().type(keys::F1);
  machine().type(Key('n'));
  // The second F1 comes with nothing typed in between, so the chart can only be calculated from
  // the values the form kept.
  machine().type(keys::F1);
  machine().type(Key('Y'));
  run();
  EXPECT_EQ(session.text(12, 20, 24), "Saved As Chart Number 1.");
  EXPECT_EQ(session.read_file("DEMO.DAT").size(), 400u);
}

// A sparse (or corrupt) table of more records than 32 bits count: the
// chart goes after the last record under its full number, where a number
// kept in 32 bits wrapped round (2^32 + 4 became chart 4, overwritten) or
// went negative (2^31 + 1, refused).
TEST_F(SixSessionTest, ChartNumbersBeyondThirtyTwoBitsAreToldInFull) {
  const std::string demo = demo_table();
  struct Case {
    long long records;
    const char* message;
  } cases[] = {
      {(1LL << 31), "Saved As Chart Number 2147483649."},
      {(1LL << 32) + 3, "Saved As Chart Number 4294967300."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    const std::filesystem::path table = session.directory() / "DEMO.DAT";
    session.write_file("DEMO.DAT", demo);
    std::error_code error;
    std::filesystem::resize_file(table, static_cast<std::uintmax_t>(c.records) * 400, error);
    if (error) GTEST_SKIP() << "no sparse file of that size here: " << error.message();
    type_london();
    machine().type(keys::F1);
    machine().type(Key('y'));
    run();
    EXPECT_EQ(session.text(12, 20, static_cast<int>(std::strlen(c.message))), c.message);
    EXPECT_EQ(std::filesystem::file_size(table), static_cast<std::uintmax_t>(c.records + 1) * 400);
    std::ifstream in(table, std::ios::binary);
    std::string front(demo.size(), '\0');
    in.read(front.data(), static_cast<std::streamsize>(front.size()));
    EXPECT_EQ(front, demo);  // chart 4 among them
    std::string last(400, '\0');
    in.seekg(static_cast<std::streamoff>(c.records) * 400);
    in.read(last.data(), 400);
    EXPECT_EQ(last.substr(0, 22), "LONDON NOON 1 JAN 1950");
    in.close();
    std::filesystem::remove(table);
  }
}

// Another program keeps the table locked (it writes it): SIX waits a
// bounded time, then says the chart was not saved and goes back to the
// form with its values; the table is as it was.
TEST_F(SixSessionTest, ATableKeptLockedIsReportedAfterABoundedWait) {
  const std::string demo = demo_table();
  session.write_file("DEMO.DAT", demo);
  RecordFile other;
  ASSERT_EQ(other.open("DEMO.DAT").result, RecordFile::Opening::Result::opened);
  ASSERT_TRUE(other.try_lock());
  type_london();
  machine().type(keys::F1);
  machine().type(Key('y'));
  run();
  EXPECT_EQ(session.text(12, 20, 29), "The Chart Could Not Be Saved.");
  EXPECT_GE(machine().elapsed(), kTableLockWait);
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);

  type_london();
  machine().type(keys::F1);
  machine().type(Key('y'));
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(shown(kNameField, 22), "LONDON NOON 1 JAN 1950");
  EXPECT_EQ(session.read_file("DEMO.DAT"), demo);
}

TEST_F(SixSessionTest, FOneKeepsTheValueBeingTyped) {
  type_london();
  // Back from the house field to the latitude; changed without Enter.
  machine().type(keys::Up);
  // Typing into a filled field replaces its value, so the chart must hold 51.31 and no trace of
  // the 51.30 entered before.
  machine().type_text("51.31");
  machine().type(keys::F1);
  machine().type(Key('Y'));
  run();
  EXPECT_FLOAT_EQ(saved_chart("DEMO.DAT", 1).Latitude, 51.31f);
}

TEST_F(SixSessionTest, ARefusalNamesTheFieldAndMakesItCurrent) {
  // The script ends with F1 after the latitude, because the checks are made on calculating and not
  // while the day is typed.
  auto type_leap_day = [&] {
    enter("LEAP");
    enter("2");
    enter("29");
    enter("1999");
    enter("12");
    enter("0");
    enter("0");
    enter("51.30");
    machine().type(keys::F1);
  };
  // This run stops with the message still open, to read it. The next one closes it, to see which
  // field has become current.
  type_leap_day();
  run();
  EXPECT_EQ(session.text(12, 20, 29), "The Day Must Be From 1 To 28.");
  EXPECT_EQ(session.text(13, 20, 30), "Hit Any Key To Continue. . . .");

  type_leap_day();
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(machine().cursor_row(), 8 + kDayField);
  EXPECT_EQ(shown(kDayField, 2), "29");
  EXPECT_EQ(session.attribute(8 + kDayField, 33), 0x3f);  // the highlighted prompt

  // 2000 was a leap year.
  type_leap_day();
  machine().type(keys::Enter);
  // The refusal left the day current, so one Down reaches the year. The 29 is not typed again: it
  // becomes valid through the new year alone.
  machine().type(keys::Down);
  enter("2000");
  machine().type(keys::F1);
  machine().type(Key('Y'));
  run();
  EXPECT_EQ(session.text(12, 20, 24), "Saved As Chart Number 1.");
  const ChartRecord chart = saved_chart("DEMO.DAT", 1);
  EXPECT_EQ(chart.Year, 2000);
  EXPECT_EQ(chart.Day, 29);
}

TEST_F(SixSessionTest, AZoneNameOverAClockChangeIsRefusedInAWideBox) {
  auto type_spring = [&] {
    enter("SPRING");
    enter("3");
    enter("28");
    enter("2021");
    // On 28 March 2021 the clocks in Paris went from 2:00 straight to 3:00, so 2:30 never occurred
    // there.
    enter("2.30");
    enter("europe/paris");
    enter("-2.20");
    enter("48.52");
    machine().type(keys::F1);
  };
  type_spring();
  run();
  // The message is too long for the usual box, so the text starts in column 8 instead of 20. It
  // spells the zone Europe/Paris, although it was typed in small letters and the form shows
  // capitals.
  EXPECT_EQ(session.text(12, 8, 47), "That Local Time Does Not Exist In Europe/Paris.");

  type_spring();
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(machine().cursor_row(), 8 + kTimeField);
  EXPECT_EQ(shown(kZoneField, 12), "EUROPE/PARIS");

  // Noon of a July day is two hours East of Greenwich.
  type_spring();
  machine().type(keys::Enter);
  // The refusal made the time current. From there two steps up lead past the year to the day, and
  // one more to the month. Up keeps what was just typed, as the saved day and month show.
  machine().type_text("12");
  machine().type(keys::Up);
  machine().type(keys::Up);
  machine().type_text("15");
  machine().type(keys::Up);
  machine().type_text("7");
  machine().type(keys::F1);
  machine().type(Key('Y'));
  run();
  const ChartRecord chart = saved_chart("DEMO.DAT", 1);
  EXPECT_EQ(chart.Month, 7);
  EXPECT_EQ(chart.Day, 15);
  // Zones count hours West of Greenwich, so summer time in Paris, two hours ahead, is stored as
  // -2.
  EXPECT_EQ(chart.Zone, -2);
  EXPECT_EQ(chart.Time, 12);
}

TEST_F(SixSessionTest, FieldsTakeOnlyTheirCharacters) {
  machine().type_text("ab c`");  // the label takes blanks and codes up to 96
  machine().type(keys::Enter);
  machine().type_text("1A.");  // month: "A" refused
  machine().type(keys::Enter);
  // These two Enters pass over day and year, which stay empty; the next text goes into the time
  // field.
  machine().type(keys::Enter);
  machine().type(keys::Enter);
  machine().type_text("9..15");  // a second point refused
  machine().type(keys::Enter);
  machine().type_text("etc/gmt+5");  // zone names
  machine().type(keys::Enter);
  machine().type_text("1-2");  // "-" only in front
  machine().type(keys::Enter);
  machine().type(keys::Enter);
  machine().type_text("0");  // house 0 refused
  machine().type(keys::Enter);
  machine().type_text("x");  // zodiac: only T or S
  run();
  EXPECT_EQ(shown(kNameField, 5), "AB C`");
  EXPECT_EQ(shown(kMonthField, 2), "1.");
  EXPECT_EQ(shown(kTimeField, 4), "9.15");
  EXPECT_EQ(shown(kZoneField, 9), "ETC/GMT+5");
  EXPECT_EQ(shown(kLongitudeField, 2), "12");
  EXPECT_EQ(shown(kHouseField, 1), "9");
  // One sound for each refused character: the "A", the second point, the "-" behind the 1, the
  // house 0 and the "x". Small letters in the name and the zone become capitals without a sound.
  EXPECT_EQ(error_sounds(), 5);
}

TEST_F(SixSessionTest, HouseListAndHelpInTheDefaultsWindow) {
  machine().set_idle_limit(1);  // the windows stay open when the keys run out
  // The list is opened from the month field, so F3 does not depend on the house field being
  // current.
  machine().type(keys::Down);
  machine().type(keys::F3);
  run();
  const std::string houses[] = {"1 - Meridian",      "2 - Regiomontanus", "3 - Porphyry",
                                "4 - Equal (Fixed)", "5 - Morinus",       "6 - Kock",
                                "7 - Topocentric",   "8 - Campanus",      "9 - Placidus"};
  for (int n = 1; n <= 9; ++n) {
    // House system n stands in row 7 + n, so the list fills rows 8 to 16.
    EXPECT_EQ(session.text(7 + n, 26, static_cast<int>(houses[n - 1].size())), houses[n - 1]);
  }
  EXPECT_EQ(session.attribute(8, 26), 0x06);

  machine().type(keys::Down);
  machine().type(keys::Space);  // help on the month
  run();
  EXPECT_NE(session.row(7).find("Help On Month: "), std::string::npos);
  EXPECT_EQ(session.text(9, 24, 33), "The Month of birth, a number from");
  EXPECT_EQ(session.attribute(9, 24), 0x0a);

  // In the name field a blank belongs to the text, so it cannot ask for help as it did on the
  // month; F4 does.
  machine().type(keys::Space);  // text in the name field
  machine().type(keys::F4);
  run();
  EXPECT_NE(session.row(7).find("Help On Chart Name: "), std::string::npos);
}

// Sydney typed with its zone's minus sign left out: 10 hours West at a
// longitude 151 degrees East, twenty hours from the place's mean time.
TEST_F(SixSessionTest, AZoneFarFromTheLongitudeIsQuestioned) {
  auto type_sydney = [&](const char* zone) {
    enter("SYDNEY");
    enter("6");
    enter("21");
    enter("1921");
    enter("8.2015");
    enter(zone);
    enter("-151.13");
    enter("-33.52");
    machine().type(keys::F1);
  };
  type_sydney("10");
  run();
  EXPECT_EQ(session.text(23, 4, 59), "The Zone Is Far From The Longitude. Calculate Anyway? [y/N]");
  EXPECT_NE(session.row(5).find("Calculate A Chart"), std::string::npos);  // still the form

  // N, Enter and Esc go back to the zone field; nothing is calculated.
  for (const Key no : {Key('n'), keys::Enter, keys::Escape}) {
    type_sydney("10");
    machine().type(Key('x'));  // refused
    machine().type(no);
    run();
    EXPECT_EQ(machine().cursor_row(), 8 + kZoneField);
    EXPECT_EQ(session.text(23, 4, 10), "F1 - Calcu");  // the key bar is back
    EXPECT_FALSE(session.has_file("DEMO.DAT"));
  }
  EXPECT_GE(error_sounds(), 1);

  // Y calculates it as typed.
  type_sydney("10");
  machine().type(Key('y'));
  machine().type(Key('Y'));
  run();
  EXPECT_EQ(saved_chart("DEMO.DAT", 1).Zone, 10);

  // With the minus the zone is near its place and nothing is asked: the
  // demo table's Sydney chart.
  type_sydney("-10");
  run();
  EXPECT_EQ(session.text(23, 4, 23), "Save In DEMO.DAT? [Y/n]");
  EXPECT_NE(session.row(6).find("Zone 10h00m East, UT 22:20:15 The Day Before"), std::string::npos);
  EXPECT_EQ(session.text(9, 7, 19), "Sun  89.00 28GE60  ");  // the notation's minute 60
}

// London's clocks went back at 02.00 on 31 October 2021: 01.30 came twice.
TEST_F(SixSessionTest, ALocalTimeThatOccurredTwiceIsAskedAbout) {
  auto type_october = [&] {
    enter("OCTOBER");
    enter("10");
    enter("31");
    enter("2021");
    enter("1.30");
    enter("europe/london");
    enter("0.07");
    enter("51.30");
    machine().type(keys::F1);
  };
  type_october();
  run();
  EXPECT_EQ(session.text(23, 4, 32), "Daylight Or Standard Time? [D/S]");

  type_october();
  machine().type(keys::Enter);  // refused: the question has no default
  machine().type(Key('d'));
  run();
  EXPECT_NE(session.row(5).find("10/31/2021  01:30:00  Europe/London"), std::string::npos);
  EXPECT_NE(session.row(6).find("Zone 1h00m East, UT 00:30:00"), std::string::npos);
  EXPECT_EQ(error_sounds(), 1);

  type_october();
  machine().type(Key('s'));
  run();
  EXPECT_NE(session.row(6).find("Zone 0h00m, UT 01:30:00"), std::string::npos);

  type_october();
  machine().type(Key('D'));
  machine().type(Key('y'));
  machine().type(keys::Enter);  // after "Saved As Chart Number 1."
  type_october();
  machine().type(Key('s'));
  machine().type(Key('y'));
  run();
  const ChartRecord daylight = saved_chart("DEMO.DAT", 1);
  const ChartRecord standard = saved_chart("DEMO.DAT", 2);
  EXPECT_EQ(daylight.Zone, -1);
  EXPECT_EQ(standard.Zone, 0);
  EXPECT_EQ(daylight.Time, standard.Time);
  EXPECT_NEAR((standard.Aux1 - daylight.Aux1) * 24, 1, 1e-6);

  // Esc goes back to the local time.
  type_october();
  machine().type(keys::Escape);
  run();
  EXPECT_EQ(machine().cursor_row(), 8 + kTimeField);
  EXPECT_EQ(session.read_file("DEMO.DAT").size(), 800u);
}

// F3 in the zone, longitude and latitude fields finds the place in the
// atlas, as the key bar there says; elsewhere it lists the houses.
TEST_F(SixSessionTest, FThreeFindsAPlaceInThePlaceFieldsAndListsHousesElsewhere) {
  session.write_file("QUOR-50.ATL", atlas_bytes());
  machine().set_idle_limit(1);  // the windows stay open when the keys run out
  const std::string house_bar =
      "F1 - Calculate  F2 - Exit  F3 - List Houses  F4 - Help  F10 - Shell To DOS ";
  const std::string place_bar =
      "F1 - Calculate  F2 - Exit  F3 - Find Place  F4 - Help  F10 - Shell To DOS  ";
  run();
  EXPECT_EQ(session.text(23, 4, 75), house_bar);
  for (int field = kZoneField; field <= kHouseField; ++field) {
    SCOPED_TRACE(field);
    for (int down = 1; down < field; ++down) machine().type(keys::Down);
    run();
    EXPECT_EQ(session.text(23, 4, 75), field == kHouseField ? house_bar : place_bar);
  }

  for (int down = 1; down < kLongitudeField; ++down) machine().type(keys::Down);
  machine().type(keys::F3);
  machine().type_text("munchen");
  run();
  EXPECT_NE(session.row(3).find("Find Place"), std::string::npos);
  EXPECT_EQ(session.text(7, 5, 57), "Munich                DE  48.08 N   11.34 E Europe/Berlin");

  // The name field's F3 is the house list.
  machine().type(keys::F3);
  run();
  EXPECT_EQ(session.text(8, 26, 12), "1 - Meridian");

  enter("Nowhere");
  enter("1");
  enter("1");
  enter("2000");
  enter("12");
  enter("EUROPE/LONDEN");
  machine().type(keys::F1);
  run();
  EXPECT_NE(
      session.row(12).find("That Zone Name Was Not Found: Try Europe/London, Or F3 For A List."),
      std::string::npos);
}

// A chart whose place was taken from the atlas is the chart typed by hand
// with the same values, byte for byte.
TEST_F(SixSessionTest, APlaceFromTheAtlasGivesTheChartTypedByHand) {
  session.write_file("QUOR-50.ATL", atlas_bytes());
  auto type_birth = [&] {
    enter("Atlas Or Hand");
    enter("7");
    enter("15");
    enter("1980");
    enter("14.30");
  };
  type_birth();
  machine().type(keys::F3);  // in the zone field
  machine().type_text("SAO PAULO");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  machine().type(Key('y'));
  machine().type(keys::Enter);  // after the message the form keeps the place
  run();
  EXPECT_EQ(shown(kZoneField, 17), "AMERICA/SAO_PAULO");
  EXPECT_EQ(shown(kLongitudeField, 7), "46.38  ");
  EXPECT_EQ(shown(kLatitudeField, 6), "-23.32");
  ASSERT_EQ(session.read_file("DEMO.DAT").size(), 400u) << session.screen_dump();

  type_birth();
  enter("AMERICA/SAO_PAULO");
  enter("46.38");
  enter("-23.32");
  machine().type(keys::F1);
  machine().type(Key('y'));
  run();
  const std::string table = session.read_file("DEMO.DAT");
  ASSERT_EQ(table.size(), 800u);
  EXPECT_EQ(table.substr(0, 400), table.substr(400, 400));
  EXPECT_NEAR(saved_chart("DEMO.DAT", 1).Zone, 3, 1e-6);  // Sao Paulo in 1980
}

TEST_F(SixSessionTest, TheDefaultZoneIsHoursAndMinutesToo) {
  session.write_file("user.def", "\"28.37\",\"-77.13\",\"-5.30\",\"9\",\"Y\",\"Y\",\"N\"");
  enter("NEW DELHI");
  enter("11");
  enter("20");
  enter("1975");
  enter("4.4510");
  machine().type(keys::F1);
  machine().type(Key('Y'));
  run();
  const ChartRecord chart = saved_chart("DEMO.DAT", 1);
  EXPECT_EQ(chart.Zone, -5.5f);
  const std::string demo = demo_table();
  const auto* delhi = reinterpret_cast<const std::uint8_t*>(demo.data()) + 6 * 400;
  EXPECT_NEAR(chart.Placement[10], mbf_single_value(delhi + 68 + 36), 0.001);
}

TEST_F(SixSessionTest, FTwoGoesBackToTheMenu) {
  machine().type(keys::F2);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  // The run ends here by the hand-over and not for want of keys; the backend keeps the name of the
  // program to be started next.
  EXPECT_EQ(machine().handed_over_to(), "quor5.bin");
}

TEST_F(SixSessionTest, SwitchesOfUserDefApply) {
  // Items separated by commas on one line are read just as those on lines of their own. Zone,
  // longitude and latitude come from here, so the script can press F1 right after the time.
  session.write_file("user.def", "\"51.30\",\"0.07\",\"0\",\"4\",\"N\",\"N\",\"Y\"");
  enter("SWITCHES");
  enter("1");
  enter("1");
  enter("2000");
  enter("12");
  machine().type(keys::F1);
  machine().type(Key('Y'));
  run();
  const ChartRecord chart = saved_chart("DEMO.DAT", 1);
  // Three groups are switched separately: asteroids are 12 to 16, Uranians 17 to 24 and cusps 26
  // to 30. Placements 25, 31 and 32 belong to none of them and are still calculated with the cusps
  // off.
  for (int placement = 12; placement <= 16; ++placement) EXPECT_EQ(chart.Placement[placement], 0);
  for (int placement = 17; placement <= 24; ++placement) EXPECT_GT(chart.Placement[placement], 0);
  for (int placement = 26; placement <= 30; ++placement) EXPECT_EQ(chart.Placement[placement], 0);
  EXPECT_GT(chart.Placement[25], 0);
  EXPECT_GT(chart.Placement[31], 0);
  EXPECT_GT(chart.Placement[32], 0);
  // The name is stored in 15 characters, so the 13 of "Equal (Fixed)" are followed by two blanks.
  EXPECT_EQ(chart.HouseSystem, "Equal (Fixed)  ");
}

TEST_F(SixSessionTest, MissingEphemerisFilesAreReportedAndNothingIsWritten) {
  // An existing but empty directory makes the files missing without touching the real ones.
  const std::filesystem::path empty = session.directory() / "noephemeris";
  std::filesystem::create_directories(empty);
  ::setenv("SE_EPHE_PATH", empty.c_str(), 1);
  type_london();
  machine().type(keys::F1);
  run();
  ::unsetenv("SE_EPHE_PATH");
  // Reopened only after the variable is gone, so that later tests in the same process find the
  // ephemeris again.
  reopen_ephemeris();
  EXPECT_EQ(session.text(12, 20, 35), "The Ephemeris Files Were Not Found.");
  EXPECT_FALSE(session.has_file("DEMO.DAT"));
}

}  // namespace
}  // namespace quor::six
