// MARKON: the significators of a chart and the houses they give, and whole
// sessions on the headless backend: the checks at F1, the natal display,
// the significator menu, the value entry, printing and starting over.
#include "markon/markon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/housegrid/grid_session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using platform::Key;
using testing::Session;
using testing::TestChart;

// --- The significators --------------------------------------------------------

ChartRecord record_with(std::initializer_list<std::pair<int, float>> placements) {
  // Placements not listed keep what blank_chart gives them, which counts as absent. The keys are
  // the record's own placement numbers, which start at 1.
  ChartRecord chart = blank_chart();
  for (const auto& [p, value] : placements) chart.Placement[static_cast<std::size_t>(p)] = value;
  return chart;
}

TEST(Significators, ValuesFollowTheTable) {
  ChartRecord chart = blank_chart();
  // Each placement gets a value of its own (placement 2 is 6.5, placement 24 is 72.5), so a
  // significator read from the wrong slot shows up in the comparison.
  for (int p = 1; p <= 32; ++p) chart.Placement[p] = 3.0f * static_cast<float>(p) + 0.5f;
  chart.Placement[25] = 200;  // Ascendant
  chart.Placement[26] = 230;
  chart.Placement[1] = 0;   // the Sun absent
  chart.Placement[27] = 0;  // cusp 3 absent
  const SignificatorValues v = significator_values(chart);
  struct Case {
    int index;
    float value;
  };
  // Significators 1 to 30 read the placement of the same number. The later ones do not: 31 to 33
  // are the opposites of cusps 1 to 3, 34 is placement 32, 35 and 36 are the opposites of cusps 5
  // and 6, and 37 is placement 31. For example 31 is 200 + 180 - 360 = 20, and 35 is 87.5 + 180 =
  // 267.5. The last two hold 0.001 rather than 0, because 0 means not available.
  const Case cases[] = {
      {0, 200},                                 // natal: the Ascendant
      {1, 0},                                   // absent: not available
      {2, 6.5f},    {24, 72.5f},                // bodies as stored
      {25, 200},    {26, 230},                  // cusps as stored
      {28, 84.5f},  {30, 90.5f},  {31, 20},     // seventh: Ascendant + 180, reduced
      {32, 50},                                 // eighth
      {33, 0},                                  // the opposite of an absent cusp is absent
      {34, 96.5f},                              // tenth: the stored Midheaven
      {35, 267.5f}, {36, 270.5f}, {37, 93.5f},  // the Vertex as stored
      {38, 0.001f}, {39, 0.001f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(v[c.index], c.value) << "significator " << c.index;
  EXPECT_FLOAT_EQ(v[27], 0);
}

TEST(Significators, CountIsPlacementsPresentPlusSeven) {
  ChartRecord full = blank_chart();
  for (int p = 1; p <= 32; ++p) full.Placement[p] = static_cast<float>(p);
  // All 32 placements are present here, so 32 + 7 = 39. A negative value counts as absent just as
  // 0 does: without placements 1 and 20 the count is 30 + 7 = 37. The seven are added even for a
  // blank chart.
  EXPECT_EQ(significator_count(full), 39);
  full.Placement[1] = 0;
  full.Placement[20] = -4;
  EXPECT_EQ(significator_count(full), 37);
  EXPECT_EQ(significator_count(blank_chart()), 7);
}

TEST(Significators, CuspsOfTheNatalChartAndOfEqualHouses) {
  // The six stored cusps are deliberately unequal, and the Midheaven (12.5) differs from the
  // opposite of cusp 4 (190 + 180 - 360 = 10), so each way of building the houses gives different
  // numbers.
  const ChartRecord chart = record_with(
      {{25, 100}, {26, 125}, {27, 155}, {28, 190}, {29, 225}, {30, 255}, {32, 12.5f}, {31, 200}});
  const SignificatorValues v = significator_values(chart);
  // Significator 0 takes the record's own cusps for houses 1 to 6 and their opposites for the
  // rest: cusp 8 is 125 + 180 = 305.
  const HouseCusps natal = significator_cusps(chart, v, 0);
  EXPECT_FLOAT_EQ(natal[2], 125);
  EXPECT_FLOAT_EQ(natal[8], 305);
  // Any other significator starts equal houses of 30 degrees at its own value, reduced to the
  // circle: cusp 10 is 100 + 270 - 360 = 10.
  const HouseCusps ascendant = significator_cusps(chart, v, 25);
  EXPECT_FLOAT_EQ(ascendant[2], 130);
  EXPECT_FLOAT_EQ(ascendant[10], 10);
  const HouseCusps tenth = significator_cusps(chart, v, 34);
  EXPECT_FLOAT_EQ(tenth[1], 12.5f);
  EXPECT_FLOAT_EQ(tenth[12], 342.5f);
  const HouseCusps seventh = significator_cusps(chart, v, 31);
  EXPECT_FLOAT_EQ(seventh[1], 280);
  EXPECT_FLOAT_EQ(seventh[2], 310);
  const HouseCusps aries = significator_cusps(chart, v, 38);
  EXPECT_FLOAT_EQ(aries[1], 0.001f);
  EXPECT_FLOAT_EQ(aries[4], 90.001f);
}

TEST(Significators, MenuKeys) {
  struct Case {
    unsigned char code;
    int index;  // -1: no significator
  };
  // The keys run through consecutive character codes, so the index is the code of the capital
  // letter less that of '0': ':' is 58 - 48 = 10 and 'W' is 87 - 48 = 39. 'X' would be 40, one
  // past the last significator.
  const Case cases[] = {{'0', 0},  {'9', 9},  {':', 10}, {'@', 16}, {'A', 17}, {'a', 17},
                        {'I', 25}, {'R', 34}, {'V', 38}, {'W', 39}, {'w', 39}, {'X', -1},
                        {'x', -1}, {'/', -1}, {' ', -1}, {27, -1},  {'[', -1}};
  for (const Case& c : cases) {
    const std::optional<int> index = significator_of_key(c.code);
    EXPECT_EQ(index.value_or(-1), c.index) << c.code;
  }
}

TEST(Significators, EnteredValues) {
  struct Case {
    const char* text;
    float value;  // -1: refused
  };
  // Both ends of 0 to 360 are accepted, and 360 becomes 0. Only an empty text is refused for
  // having no digits, since a lone point reads as 0. Reading stops at the slash, so "1/2" is 1.
  const Case cases[] = {{"", -1},   {"360.5", -1},       {"361", -1},     {"0", 0},
                        {"360", 0}, {"359.99", 359.99f}, {"12.5", 12.5f}, {"1/2", 1},
                        {".", 0},   {"45", 45}};
  for (const Case& c : cases) {
    const std::optional<float> value = entered_significator(c.text);
    if (c.value < 0) {
      EXPECT_FALSE(value) << c.text;
    } else {
      // The assertion must end the test here, because the next line dereferences the optional.
      ASSERT_TRUE(value) << c.text;
      EXPECT_FLOAT_EQ(*value, c.value) << c.text;
    }
  }
}

// --- Sessions -------------------------------------------------------------------

// MARY: unequal cusps from 100, the stored Midheaven 12.5 (not cusp 10),
// the Sun stored as 0, Mercury at 130, the Vertex at 200.
TestChart mary() {
  TestChart chart;
  chart.name = "MARY SIGNIFICATOR 20";
  chart.year = 1961;
  chart.month = 3;
  chart.day = 9;
  chart.time = 14.25f;
  chart.house_system = "Koch";
  const float cusps[] = {100, 125, 155, 190, 225, 255};
  // TestChart counts placements from 0 and ChartRecord from 1, so slots 24 to 29 are placements 25
  // to 30, the six cusps. Likewise slot 1 is Mercury, slot 30 the Vertex and slot 31 the
  // Midheaven.
  for (int i = 0; i < 6; ++i) chart.placement[24 + i] = cusps[i];
  chart.placement[1] = 130;
  chart.placement[30] = 200;
  chart.placement[31] = 12.5f;
  return chart;
}

// Fourteen bodies in MARY's first house.
TestChart crowd() {
  TestChart chart = mary();
  chart.name = "CROWD";
  // 101 to 114 all lie between cusp 1 (100) and cusp 2 (125). This also moves Mercury, which MARY
  // has at 130 in the second house.
  for (int p = 0; p < 14; ++p) chart.placement[p] = 101 + static_cast<float>(p);
  return chart;
}

std::vector<Key> chart_keys(const std::string& number) {
  // The form opens on the data table field; Down goes on to the chart number. An empty number
  // types no digits and leaves that field as it was.
  std::vector<Key> typed{keys::Down};
  for (char c : number) typed.push_back(Key(c));
  typed.push_back(keys::Enter);
  typed.push_back(keys::F1);
  return typed;
}

std::unique_ptr<Session> session_after(const std::vector<TestChart>& charts,
                                       const std::vector<Key>& typed) {
  // The whole script runs before this returns, so the caller reads the last screen, the sounds and
  // the printed text from the finished session. With no charts there is no NATAL.DAT.
  return testing::grid_session(run_markon, "NATAL", charts, typed);
}

// A session that stops while a help window is still open: once the script
// is read, a wait of more than five seconds ends it.
std::unique_ptr<Session> session_in_help(const std::vector<TestChart>& charts,
                                         const std::vector<Key>& typed) {
  return testing::grid_session(run_markon, "NATAL", charts, typed,
                               {.idle_limit = 5, .empty_table_too = true});
}

using testing::operator+;
using testing::refusals_in;

TEST(Markon, ChecksAtF1) {
  struct Case {
    bool table;
    const char* number;
    const char* message;
  };
  const Case cases[] = {
      {false, "1", "That Data Table Doesn't Exist."},
      {false, "", "That Data Table Doesn't Exist."},  // the table comes first
      {true, "3", "Only 2 Charts In This Data Table."},
      {true, "", "A Chart's Number Must Be Entered."},
      {true, "0", "A Chart's Number Must Be Entered."},
  };
  for (const Case& c : cases) {
    std::vector<TestChart> charts;
    if (c.table) charts = {mary(), crowd()};
    auto s = session_after(charts, chart_keys(c.number));
    EXPECT_EQ(s->text(12, 20, static_cast<int>(std::string(c.message).size())), c.message)
        << c.number << "\n"
        << s->screen_dump();
    // A refused check must not create the missing table.
    EXPECT_EQ(s->has_file("NATAL.DAT"), c.table);
  }
  // After the message the form goes on at the field that was current.
  auto after = session_after({}, {keys::Down, "1", keys::F1, keys::Enter});
  // Row 14 holds the chart number, the field that was current when F1 was pressed; its colours
  // show that it is current again.
  EXPECT_EQ(after->attribute(14, 26), 0x3F) << after->screen_dump();
}

TEST(Markon, TheFirstDisplayUsesTheRecordsOwnCusps) {
  auto s = session_after({mary()}, chart_keys("1"));
  EXPECT_EQ(s->text(1, 2, 22), "[MARY SIGNIFICATOR 20]") << s->screen_dump();
  EXPECT_EQ(s->text(1, 40, 24), "[Natal Ascendant Chart ]");
  EXPECT_EQ(s->attribute(1, 40), 0x1B);
  EXPECT_EQ(s->text(23, 1, 1), "\xCC");
  EXPECT_EQ(s->text(24, 6, 68), std::string(" F1") + " - Change Significator " + " F2" +
                                    " - Exit " + " F9" + " - Print " + " F10" + " - Shell To DOS");
  const char* cusps[] = {"1: 10CA00", "2: 05LE00", "3: 05VI00",
                         "4: 10LI00", "5: 15SC00", "6: 15SA00"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->text(4 + i, 65, 9), cusps[i]);
  EXPECT_EQ(s->text(11, 22, 13), "Time: 14.2500");
  EXPECT_EQ(s->text(15, 22, 21), "Hous: Koch           ");
  // Nine placements are present (Mercury, six cusps, the Vertex and the Midheaven), and 9 + 7 =
  // 16.
  EXPECT_EQ(s->text(16, 22, 17), "Significators: 16");
  EXPECT_EQ(s->attribute(16, 22), 0x1B);
  EXPECT_EQ(s->attribute(2, 4), 0x1B);   // the grid too
  EXPECT_EQ(s->text(18, 6, 3), "Mer");   // house 2 (125 to 155)
  // The Vertex at 200 lies between cusp 4 (190) and cusp 5 (225).
  EXPECT_EQ(s->text(18, 34, 3), "Vtx");  // house 4
  EXPECT_EQ(s->text(13, 6, 3), "   ");
}

TEST(Markon, TheMenuListsFortySignificatorsWithKeysForTheAvailableOnes) {
  auto s = session_after({mary()}, chart_keys("1") + std::vector<Key>{keys::F1, "1"});
  EXPECT_EQ(s->text(5, 13, 28), "[Please Pick One. Esc Exits]") << s->screen_dump();
  struct Entry {
    int row, column;
    const char* text;
  };
  // The entries fill three columns of fourteen rows from row 6, so a significator's place follows
  // from its index: 25 is in the second column at row 6 + (25 - 14) = 17. The third column holds
  // only twelve, which leaves row 18 blank. An absent significator keeps its name but loses its
  // key.
  const Entry entries[] = {
      {6, 15, "0) [Natal     ]"},  {7, 15, "   [Solar     ]"},  // the Sun stored as 0
      {8, 15, "2) [Mercury   ]"},  {19, 15, "   [Cer"},         {6, 32, "   [Pallas    ]"},
      {17, 32, "I) [Ascendant ]"}, {19, 32, "K) [Third     ]"}, {6, 49, "L) [Fourth    ]"},
      {8, 49, "N) [Sixth     ]"},  {12, 49, "R) [Tenth     ]"}, {15, 49, "U) [Vertex    ]"},
      {16, 49, "V) [0 Aries   ]"}, {17, 49, "W) [Entered   ]"}, {18, 49, "               "},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(s->text(e.row, e.column, static_cast<int>(std::string(e.text).size())), e.text)
        << e.row << "," << e.column;
  }
  // The key letter and the bracketed name have colours of their own.
  EXPECT_EQ(s->attribute(6, 15), 0x1B);
  EXPECT_EQ(s->attribute(6, 18), 0x1E);
  EXPECT_EQ(refusals_in(*s), 1);  // "1": the Sun is not available
}

TEST(Markon, ChosenSignificatorsGiveEqualHouses) {
  struct Case {
    const char* key;
    const char* label;
    const char* cusp1;
    const char* cusp2;
  };
  // Apart from "0", which returns to the record's unequal cusps, cusp 2 is 30 degrees after cusp
  // 1. The value 0.001 behind "V" is only 0.06 of a minute and so shows as 00AR00.
  const Case cases[] = {
      {"I", "[Ascendant Significator]", "1: 10CA00", "2: 10LE00"},
      {"r", "[Tenth Significator    ]", "1: 12AR30", "2: 12TA30"},  // the stored Midheaven
      {"O", "[Seventh Significator  ]", "1: 10CP00", "2: 10AQ00"},
      {"V", "[0 Aries Significator  ]", "1: 00AR00", "2: 00TA00"},
      {"U", "[Vertex Significator   ]", "1: 20LI00", "2: 20SC00"},
      {"0", "[Natal Ascendant Chart ]", "1: 10CA00", "2: 05LE00"},
  };
  for (const Case& c : cases) {
    auto s = session_after({mary()}, chart_keys("1") + std::vector<Key>{keys::F1, c.key});
    EXPECT_EQ(s->text(1, 40, 24), c.label) << c.key << "\n" << s->screen_dump();
    EXPECT_EQ(s->text(4, 65, 9), c.cusp1) << c.key;
    EXPECT_EQ(s->text(5, 65, 9), c.cusp2) << c.key;
  }
  // Equal houses from the Ascendant put Mercury (130) on the cusp between
  // houses 1 and 2: house 1.
  auto s = session_after({mary()}, chart_keys("1") + std::vector<Key>{keys::F1, "I"});
  // Row 13 is in the box of house 1 and row 18 in that of house 2, where the natal cusps had put
  // Mercury.
  EXPECT_EQ(s->text(13, 6, 3), "Mer") << s->screen_dump();
  EXPECT_EQ(s->text(18, 6, 3), "   ");
}

TEST(Markon, ValueEntry) {
  const std::vector<Key> opened = chart_keys("1") + std::vector<Key>{keys::F1, "W"};
  auto asking = session_after({mary()}, opened + std::vector<Key>{"4", "-", "a"});
  // The prompt takes 13 characters from column 15, so the typed text begins at column 28.
  EXPECT_EQ(asking->text(12, 15, 15), "Enter Value: 4 ") << asking->screen_dump();
  EXPECT_EQ(asking->attribute(12, 28), 0x0F);
  EXPECT_EQ(refusals_in(*asking), 2);  // "-" and "a" cannot be typed

  auto full = session_after({mary()}, opened + std::vector<Key>{"1", "2", "3", ".", "5", "6", "7"});
  // The entry holds six characters, the point included; the seventh key is refused with a signal
  // and changes nothing.
  EXPECT_EQ(full->text(12, 28, 7), "123.56 ");
  EXPECT_EQ(refusals_in(*full), 1);

  // Out of range or empty: the value window closes silently, the menu waits.
  for (const char* typed : {"360.5", ""}) {
    std::vector<Key> script = opened;
    for (const char* c = typed; *c; ++c) script.push_back(Key(*c));
    script.push_back(keys::Enter);
    auto s = session_after({mary()}, script);
    EXPECT_EQ(s->text(5, 13, 28), "[Please Pick One. Esc Exits]") << typed;
    // The value window had covered this row, so the menu's own text here shows that the window is
    // gone and what lay under it is back. Saturn has no key because MARY does not have it.
    EXPECT_EQ(s->text(12, 15, 13), "   [Saturn   ") << s->screen_dump();
    EXPECT_EQ(refusals_in(*s), 0);
  }

  struct Case {
    const char* typed;
    const char* cusp1;
  };
  // 0 is a valid entry although a stored 0 means absent, and 360 gives the same houses. 45.5 is 30
  // + 15.5, hence 15TA30.
  for (const Case& c :
       {Case{"0", "1: 00AR00"}, Case{"360", "1: 00AR00"}, Case{"45.5", "1: 15TA30"}}) {
    std::vector<Key> script = opened;
    for (const char* p = c.typed; *p; ++p) script.push_back(Key(*p));
    script.push_back(keys::Enter);
    auto s = session_after({mary()}, script);
    EXPECT_EQ(s->text(1, 40, 24), "[User Entered Value    ]") << c.typed << "\n"
                                                              << s->screen_dump();
    EXPECT_EQ(s->text(4, 65, 9), c.cusp1) << c.typed;
  }
}

TEST(Markon, F1ThenEscLeavesTheDisplayWithoutItsOverflowList) {
  auto shown = session_after({crowd()}, chart_keys("1"));
  // A house box holds twelve names, so of the fourteen bodies the last two go to the list at the
  // right.
  EXPECT_EQ(shown->text(11, 65, 11), "Hse  1: Cer") << shown->screen_dump();
  EXPECT_EQ(shown->text(12, 65, 11), "Hse  1: Pal");
  EXPECT_EQ(shown->text(16, 22, 17), "Significators: 29");  // 14 bodies + 8 points + 7
  auto after = session_after({crowd()}, chart_keys("1") + std::vector<Key>{keys::F1, keys::Escape});
  EXPECT_EQ(after->text(11, 65, 11), std::string(11, ' ')) << after->screen_dump();
  EXPECT_EQ(after->text(12, 65, 11), std::string(11, ' '));
  // The box of the first house itself is left as it was; only the list beside it goes.
  EXPECT_EQ(after->text(5, 14, 10), shown->text(5, 14, 10));
  EXPECT_EQ(after->text(1, 40, 24), "[Natal Ascendant Chart ]");
  // Other keys on the display are ignored without a sound.
  auto ignored = session_after({crowd()}, chart_keys("1") + std::vector<Key>{"x", keys::F5});
  // The refusal count shows that the keys were silent, and the comparison of whole screens that
  // they drew nothing.
  EXPECT_EQ(refusals_in(*ignored), 0);
  EXPECT_EQ(ignored->screen_dump(), shown->screen_dump());
}

// Every placed point in the first house: thirteen more than its box holds,
// the Vertex among them in the list's second column; F1 then Esc blanks
// both columns.
TEST(Markon, AThirteenthOverflowingPlacementIsListedInASecondColumn) {
  TestChart chart = mary();
  chart.name = "PACKED";
  for (int p = 0; p < 24; ++p) chart.placement[p] = 101 + static_cast<float>(p);
  // Just short of cusp 2 at 125, so that the Vertex joins the 24 bodies at 101 to 124: 25 points,
  // of which the box takes twelve.
  chart.placement[30] = 124.5f;  // the Vertex
  auto shown = session_after({chart}, chart_keys("1"));
  // The list has twelve rows, 11 to 22. With a thirteenth entry the lines take a shorter form
  // without "Hse", so that two columns fit in the same 15 characters.
  EXPECT_EQ(shown->text(11, 65, 15), " 1: Cer  1: Vtx") << shown->screen_dump();
  EXPECT_EQ(shown->text(22, 65, 15), " 1: Pos        ");
  auto after = session_after({chart}, chart_keys("1") + std::vector<Key>{keys::F1, keys::Escape});
  for (int row = 11; row <= 22; ++row) {
    EXPECT_EQ(after->text(row, 65, 15), std::string(15, ' ')) << after->screen_dump();
  }
}

TEST(Markon, F9PrintsTheSignificatorUsed) {
  // The script prints under the natal cusps, enters 45, opens the menu and leaves it with Esc,
  // then prints again. The first F2 goes back to the form and the second leaves the program.
  auto s = session_after(
      {mary()},
      chart_keys("1") + std::vector<Key>{keys::F9, keys::F1, "W", "4", "5", keys::Enter, keys::F1,
                                         keys::Escape, keys::F9, keys::F2, keys::F2});
  EXPECT_EQ(s->backend().handed_over_to(), "quor5.bin");
  const std::string printed = s->backend().printed();
  // The 34 characters are the title line of 31, its CR LF, and the first letter of the next line,
  // so no blank line comes between them.
  EXPECT_EQ(printed.substr(0, 34), "Chart Of \"MARY SIGNIFICATOR 20\"\r\nF");
  EXPECT_NE(printed.find("From Data Table: NATAL.DAT\r\n"), std::string::npos);
  // The natal choice is reported at the Ascendant's value, 100. The form feed directly after the
  // line shows that it ends the report.
  EXPECT_NE(printed.find("\r\n\r\nChart Significator Used Was: [Natal     ] Valued At  100.00\r\n"
                         "\f"),
            std::string::npos);
  // The entered value is reported as shown, though the menu was opened again.
  EXPECT_NE(printed.find("Chart Significator Used Was: [Entered   ] Valued At   45.00\r\n\f"),
            std::string::npos);
  // One form feed and 54 lines for each of the two printings.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2 * 54);
  // Under the entered value (45: houses from 15TA00) Mercury is in house 4.
  EXPECT_NE(printed.find("| Mer 10LE00       |"), std::string::npos);
}

TEST(Markon, F2StartsOverWithTheFormReset) {
  auto s = session_after({mary()}, chart_keys("1") + std::vector<Key>{keys::F1, "I", keys::F2});
  // The table name survives the new start, while the chart number goes back to 0 and has to be
  // typed again.
  EXPECT_EQ(s->text(12, 26, 22), "  Data Table: NATAL   ") << s->screen_dump();
  EXPECT_EQ(s->text(14, 26, 19), "Chart Number:     0");
  auto again = session_after(
      {mary()}, chart_keys("1") + std::vector<Key>{keys::F1, "I", keys::F2, keys::Down, "1",
                                                   keys::Enter, keys::F1});
  // The Ascendant significator chosen before F2 must not carry over to the next chart.
  EXPECT_EQ(again->text(1, 40, 24), "[Natal Ascendant Chart ]") << again->screen_dump();
}

TEST(Markon, HelpOnSpaceOnlyAndTheShellOnTheDisplay) {
  struct Case {
    std::vector<Key> typed;
    const char* first_line;
  };
  // The help follows the current field: the data table, the chart number, and the name fragment
  // that F3 opens.
  const Case cases[] = {
      {{keys::Space}, "The Default Data Table is displayed  here so it"},
      {{keys::Down, keys::Space}, "Enter here the previously  saved chart's  number"},
      {{keys::Down, keys::F3, keys::Space}, "To find a chart's number using it's name, enter"},
  };
  for (const Case& c : cases) {
    auto s = session_in_help({mary()}, c.typed);
    EXPECT_EQ(s->text(9, 17, static_cast<int>(std::string(c.first_line).size())), c.first_line)
        << s->screen_dump();
  }
  // F4 must not open help here: it gives one refusal and no help heading appears.
  auto f4 = session_in_help({mary()}, {keys::F4});
  EXPECT_EQ(refusals_in(*f4), 1);
  EXPECT_EQ(f4->row(8).find("HELP MODE"), std::string::npos);

  auto before = session_after({mary()}, chart_keys("1"));
  auto shell = session_after({mary()}, chart_keys("1") + std::vector<Key>{keys::F10});
  // The shell runs once, and afterwards the display must be back exactly as it was.
  EXPECT_EQ(shell->backend().shells().size(), 1u);
  EXPECT_EQ(shell->screen_dump(), before->screen_dump());
}

TEST(Markon, FragmentFromFieldTwoEntersTheNumber) {
  auto s = session_after({mary(), crowd()},
                         {keys::Down, keys::F3, "C", "R", "O", keys::Enter, keys::Enter});
  // CROWD is the second chart of the table, so its number is 2.
  EXPECT_EQ(s->text(14, 26, 19), "Chart Number:     2") << s->screen_dump();
}

}  // namespace
}  // namespace quor
