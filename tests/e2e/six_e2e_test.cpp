// SIX in a real terminal: a chart typed in from the menu, saved into a new
// table, then listed by TWO and exported by NINE with the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/two/table_bytes.h"

namespace quor::e2e {
namespace {

std::vector<std::string> export_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(SixEndToEnd, ChartTypedInSavedListedAndExported) {
  for (const char* program : {"QUOR5.BIN", "SIX.EXE", "TWO.EXE", "NINE.EXE"}) {
    if (!suite_has(program)) GTEST_SKIP() << program << " is not staged in " << suite_directory();
  }
  WorkDirectory dir;
  for (const char* program : {"QUOR5.BIN", "SIX.EXE", "TWO.EXE", "NINE.EXE"}) {
    ASSERT_TRUE(dir.add_program(program));
  }
  dir.write_config("FAMILY", 'N');
  dir.write_file("user.def", "\"48.52\",\"-2.20\",\"-1\",\"9\",\"Y\",\"Y\",\"Y\"");

  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Calculate A Chart  1")) << tmux.screen();
  tmux.send_key("1");
  ASSERT_TRUE(tmux.wait_for_text("Local Time (HH.MMSS):")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(15, 18, 27), "Longitude (DDD.MM): -2.20  ");
  EXPECT_EQ(tmux.text(19, 26, 20), "Data Table: FAMILY  ");

  for (const char* value : {"Family One", "7", "15", "2021", "12", "europe/paris"}) {
    tmux.send_text(value);
    tmux.send_key("Enter");
  }
  tmux.send_key("Down");
  tmux.send_key("Down");
  tmux.send_key("Down");
  tmux.send_text("s");  // sidereal
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Save In FAMILY.DAT? [Y/n]")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("FAMILY ONE"), std::string::npos);
  EXPECT_NE(tmux.screen().find(" 7/15/2021  12:00:00  Europe/Paris"), std::string::npos);
  EXPECT_NE(tmux.screen().find("Zone 2h00m East, UT 10:00:00"), std::string::npos);
  EXPECT_NE(tmux.screen().find("Sidereal (Lahiri)"), std::string::npos);
  tmux.send_key("y");
  ASSERT_TRUE(tmux.wait_for_text("Saved As Chart Number 1.")) << tmux.screen();
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("Local Time (HH.MMSS):")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  // kept for the next chart
  EXPECT_EQ(tmux.text(14, 13, 39), "Time Zone (HH.MM or name): EUROPE/PARIS");
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();

  const std::string table = dir.read_file("FAMILY.DAT");
  ASSERT_EQ(table.size(), 400u);
  const auto* record = reinterpret_cast<const std::uint8_t*>(table.data());

  // TWO lists it as a sidereal chart.
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List A Data Table")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("List Data File")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Hit Any Key")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for_text("FAMILY ONE")) << tmux.screen();
  // Number, the label in 25 columns, date, type, place and the zodiac mark.
  EXPECT_EQ(tmux.text(7, 7, 67), "  1  " + std::string("FAMILY ONE") + std::string(15, ' ') +
                                     "   7/15/2021  Geo    -2.20   48.52  S");
  tmux.send_key("Space");
  ASSERT_TRUE(tmux.wait_for_text("Data Table: FAMILY")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();

  // NINE exports the same values.
  tmux.send_key("5");
  ASSERT_TRUE(tmux.wait_for_text("File To Save It As:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("Enter");
  tmux.send_text("family");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Written Were 1 Charts.")) << tmux.screen();
  const std::string text = dir.read_file("FAMILY.ASC");
  const std::vector<std::string> fields = export_fields(text.substr(0, text.find("\r\n")));
  ASSERT_EQ(fields.size(), 93u);
  EXPECT_EQ(fields[0], "\"FAMILY ONE                    \"");
  EXPECT_EQ(fields[1] + "/" + fields[2] + "/" + fields[3], "2021/7/15");
  EXPECT_EQ(fields[4], "12");
  EXPECT_EQ(fields[9], "-2");
  EXPECT_EQ(fields[8], "\"Placidus       \"");
  for (int placement = 1; placement <= 32; ++placement) {
    const float stored =
        static_cast<float>(testing::mbf_single_value(record + 68 + 4 * (placement - 1)));
    // The export writes at most 7 significant digits.
    EXPECT_NEAR(std::strtod(fields[9 + placement].c_str(), nullptr), stored, 5e-4) << placement;
    EXPECT_GT(stored, 0) << placement;
  }
  const double julian_day = testing::mbf_double_value(record + 196);
  EXPECT_NEAR(std::strtod(fields[42].c_str(), nullptr), julian_day, 1e-6);
  EXPECT_NEAR(julian_day, 2459410.9166667, 1e-6);                      // 15 July 2021, 10:00 UT
  EXPECT_NEAR(std::strtod(fields[91].c_str(), nullptr), 24.14, 0.02);  // Lahiri in 2021
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_until_idle());
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

// The zone's questions in a real terminal: a local time London's clocks
// showed twice, read both ways, and Sydney's zone typed without its minus.
TEST(SixEndToEnd, TheZoneQuestions) {
  if (!suite_has("SIX.EXE")) GTEST_SKIP() << "SIX.EXE is not staged in " << suite_directory();
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("SIX.EXE"));
  dir.write_config("FAMILY", 'N');
  TmuxSession tmux(dir.path(), "./SIX.EXE");
  ASSERT_TRUE(tmux.wait_for_text("Time Zone (HH.MM or name):")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());

  auto type_october = [&] {
    for (const char* value :
         {"October", "10", "31", "2021", "1.30", "europe/london", "0.07", "51.30"}) {
      tmux.send_text(value);
      tmux.send_key("Enter");
    }
    tmux.send_key("F1");
    ASSERT_TRUE(tmux.wait_for_text("Daylight Or Standard Time? [D/S]")) << tmux.screen();
  };
  type_october();
  tmux.send_text("d");
  ASSERT_TRUE(tmux.wait_for_text("Zone 1h00m East, UT 00:30:00")) << tmux.screen();
  tmux.send_text("n");
  ASSERT_TRUE(tmux.wait_for_text("F1 - Calculate")) << tmux.screen();
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("Daylight Or Standard Time? [D/S]")) << tmux.screen();
  tmux.send_text("s");
  ASSERT_TRUE(tmux.wait_for_text("Zone 0h00m, UT 01:30:00")) << tmux.screen();
  tmux.send_text("n");
  ASSERT_TRUE(tmux.wait_for_text("F1 - Calculate")) << tmux.screen();

  // Back on the house field, where F1 was pressed: up to the zone, and
  // Sydney's zone and place.
  for (int field = 0; field < 3; ++field) tmux.send_key("Up");
  tmux.send_text("10");
  tmux.send_key("Enter");
  tmux.send_text("-151.13");
  tmux.send_key("Enter");
  tmux.send_text("-33.52");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("The Zone Is Far From The Longitude. Calculate Anyway? [y/N]"))
      << tmux.screen();
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("F1 - Calculate")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.cursor().row, 14);  // the zone field, to be corrected
  EXPECT_FALSE(dir.has_file("FAMILY.DAT"));
  tmux.send_key("F2");
}

}  // namespace
}  // namespace quor::e2e
