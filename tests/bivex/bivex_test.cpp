// Whole BIVEX sessions on the headless backend: the checks at F1 and their
// order, the confirmation, both displays of the house grid, F1 swapping,
// printing and starting over.
#include "bivex/bivex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/housegrid/grid_session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using platform::Key;
using platform::ProgramStopped;
using testing::Session;
using testing::TestChart;
using Why = ProgramStopped::Why;

constexpr std::uint8_t kChartOne = 0x1B;  // 11 on 1
constexpr std::uint8_t kChartTwo = 0x1E;  // 14 on 1

void set_cusps(TestChart& chart, float first, float step = 30) {
  for (int i = 0; i < 6; ++i) chart.placement[24 + i] = first + step * static_cast<float>(i);
}

// ANN: cusps 100, 130, ... (house 9 holds 0 degrees); Sun 115, Mercury on
// the cusp between houses 1 and 2, Venus at 350, Vertex 200, Midheaven 300.
TestChart ann() {
  TestChart chart;
  chart.name = "ANN";
  chart.year = 1985;
  chart.month = 7;
  chart.day = 14;
  chart.longitude = -0.07f;
  chart.latitude = 51.3f;
  chart.zone = 1.5f;
  chart.house_system = "Placidus";
  set_cusps(chart, 100);
  chart.placement[0] = 115;
  chart.placement[1] = 130;
  chart.placement[2] = 350;
  chart.placement[30] = 200;
  chart.placement[31] = 300;
  return chart;
}

// BOB: cusps 10, 40, ... with a blank house system; only the Sun at 20.
TestChart bob() {
  TestChart chart;
  chart.name = "BOB";
  chart.year = 1990;
  chart.house_system = "";
  set_cusps(chart, 10);
  chart.placement[0] = 20;
  return chart;
}

// Keys typed into the form: chart numbers into fields 1 and 2, then F1.
std::vector<Key> process_keys(const std::string& one, const std::string& two) {
  std::vector<Key> typed;
  for (char c : one) typed.push_back(Key(c));
  typed.push_back(keys::Enter);
  for (char c : two) typed.push_back(Key(c));
  typed.push_back(keys::Enter);
  typed.push_back(keys::F1);
  return typed;
}

// A session of its own that ran the whole script.
std::unique_ptr<Session> session_after(const std::vector<TestChart>& charts,
                                       const std::vector<Key>& keys,
                                       std::uint8_t printer_status = platform::kPrinterReady,
                                       int video_mode = 3, char sound = 'N') {
  return testing::grid_session(run_bivex, "DEMO", charts, keys,
                               {.printer_status = printer_status,
                                .video_mode = video_mode,
                                .sound = sound});
}

// A session that stops while a help window is still open: once the script
// is read, a wait of more than five seconds ends it.
std::unique_ptr<Session> session_in_help(const std::vector<TestChart>& charts,
                                         const std::vector<Key>& typed) {
  return testing::grid_session(run_bivex, "DEMO", charts, typed,
                               {.idle_limit = 5, .empty_table_too = true});
}

using testing::operator+;
using testing::refusals_in;

TEST(Bivex, ChecksComeInOrderAndTheEqualityTestBeforeTheTable) {
  struct Case {
    const char* one;
    const char* two;
    const char* message;
  };
  const Case cases[] = {
      {"3", "3", "The Record Numbers Must Be Different."},  // the table has 2 charts
      {"1", "", "The Record Numbers Must Be Greater Than 0."},
      {"", "", "The Record Numbers Must Be Different."},
      {"1", "3", "There Are Only 2 Charts in Table DEMO"},
  };
  for (const Case& c : cases) {
    auto session = session_after({ann(), bob()}, process_keys(c.one, c.two));
    EXPECT_EQ(session->text(12, 20, static_cast<int>(std::string(c.message).size())), c.message)
        << c.one << "/" << c.two << "\n"
        << session->screen_dump();
  }
  // Without any table the equal numbers are still the first complaint, and
  // no table file is made.
  auto equal = session_after({}, process_keys("3", "3"));
  EXPECT_EQ(equal->text(12, 20, 37), "The Record Numbers Must Be Different.");
  EXPECT_FALSE(equal->has_file("DEMO.DAT"));
}

TEST(Bivex, MissingTableIsReportedWithNoFileLeftAndTheTableFieldCurrent) {
  auto session = session_after({}, process_keys("1", "2"));
  EXPECT_EQ(session->text(12, 20, 38), "That Data Table Is Empty Or Not Found.");
  EXPECT_FALSE(session->has_file("DEMO.DAT"));
  auto after = session_after({}, process_keys("1", "2") + std::vector<Key>{keys::Enter});
  EXPECT_EQ(after->attribute(14, 14), 0x3F) << after->screen_dump();  // field 3 highlighted
  EXPECT_EQ(after->attribute(10, 13), 0x30);
}

TEST(Bivex, ConfirmationShowsBothNamesAndNKeepsTheNumbers) {
  auto asking =
      session_after({ann(), bob()}, process_keys("1", "2") + std::vector<Key>{keys::Enter, "x"});
  EXPECT_EQ(asking->text(10, 19, 17), "Chart One Is: ANN") << asking->screen_dump();
  EXPECT_EQ(asking->text(12, 19, 17), "Chart Two Is: BOB");
  EXPECT_EQ(asking->text(15, 19, 35), "Are These What You Expected: [Y/n] ");
  EXPECT_EQ(asking->attribute(10, 19), 0x4F);
  EXPECT_EQ(refusals_in(*asking), 2);  // Enter is no answer

  auto back = session_after({ann(), bob()}, process_keys("1", "2") + std::vector<Key>{"n"});
  EXPECT_EQ(back->text(10, 13, 23), "Chart One Number:     1") << back->screen_dump();
  EXPECT_EQ(back->text(12, 13, 23), "Chart Two Number:     2");
  EXPECT_EQ(back->text(15, 19, 10), std::string(10, ' '));
}

struct Label {
  int row, column;
  const char* text;
  std::uint8_t attribute;
};

void expect_labels(Session& session, std::initializer_list<Label> labels) {
  for (const Label& l : labels) {
    EXPECT_EQ(session.text(l.row, l.column, 3), l.text) << l.row << "," << l.column;
    EXPECT_EQ(session.attribute(l.row, l.column), l.attribute) << l.row << "," << l.column;
  }
}

// Cells of the twelve boxes that hold something other than a blank.
int label_cells(Session& session) {
  int cells = 0;
  for (int row = 3; row <= 21; ++row) {
    for (int column = 5; column <= 59; ++column) {
      if (column >= 18 && column <= 46 && row >= 7 && row <= 17) continue;  // the centre
      const unsigned char c = static_cast<unsigned char>(session.text(row, column, 1)[0]);
      if (c != ' ' && c < 128) ++cells;
    }
  }
  return cells;
}

TEST(Bivex, TheSecondDisplayShowsBothChartsInChartTwosHouses) {
  auto s = session_after({ann(), bob()}, process_keys("1", "2") + std::vector<Key>{"Y"});
  EXPECT_EQ(s->text(1, 2, 14), "[ANN]\xCD\xCD\xCD\xCD[BOB]") << s->screen_dump();
  EXPECT_EQ(s->attribute(1, 3), kChartOne);
  EXPECT_EQ(s->attribute(1, 11), kChartTwo);
  EXPECT_EQ(s->text(23, 1, 1), "\xCC");
  EXPECT_EQ(s->text(23, 80, 1), "\xB9");
  EXPECT_EQ(s->text(24, 6, 72), std::string(" F1") + " - Swap Charts   " + " F2" + " - Exit   " +
                                    " F9" + " - Printer   " + " F10" + " - Shell To DOS    ");
  EXPECT_EQ(s->attribute(24, 7), 0x1E);
  EXPECT_EQ(s->attribute(24, 9), 0x1F);

  EXPECT_EQ(s->text(2, 67, 5), "Cusps");
  EXPECT_EQ(s->text(4, 65, 9), "1: 10AR00");
  EXPECT_EQ(s->text(9, 65, 9), "6: 10VI00");
  EXPECT_EQ(s->attribute(4, 65), kChartTwo);
  EXPECT_EQ(s->text(10, 22, 13), "Year:   1,990");
  EXPECT_EQ(s->text(14, 22, 21), "Hous:                ");
  expect_labels(*s, {
                        {13, 6, "Sun", kChartTwo},   // BOB's Sun in BOB's house 1
                        {18, 34, "Sun", kChartOne},  // ANN's Sun in house 4
                        {19, 34, "Mer", kChartOne},  // on the cusp between 4 and 5
                        {8, 6, "Ven", kChartOne},    // 350: house 12 holds 0 degrees
                        {8, 48, "Vtx", kChartOne},   // the Vertex is shown
                    });
  // Nothing else: the cusps and the Midheaven never, absent bodies never.
  EXPECT_EQ(label_cells(*s), 5 * 3) << s->screen_dump();
}

TEST(Bivex, F1SwapsTheSavedDisplays) {
  const std::vector<Key> shown = process_keys("1", "2") + std::vector<Key>{"Y"};
  auto second = session_after({ann(), bob()}, shown);
  auto first = session_after({ann(), bob()}, shown + std::vector<Key>{keys::F1});
  Session& s = *first;
  EXPECT_EQ(s.text(4, 65, 9), "1: 10CA00") << s.screen_dump();
  EXPECT_EQ(s.attribute(4, 65), kChartOne);
  EXPECT_EQ(s.text(8, 22, 13), "Day:       14");
  EXPECT_EQ(s.text(10, 22, 13), "Year:   1,985");
  EXPECT_EQ(s.text(11, 22, 13), "Long:   -0.07");
  EXPECT_EQ(s.text(12, 22, 13), "Lati:   51.30");
  EXPECT_EQ(s.text(13, 22, 13), "Zone:    1.50");
  EXPECT_EQ(s.text(14, 22, 21), "Hous: Placidus       ");
  expect_labels(s, {
                       {13, 6, "Sun", kChartOne},
                       {14, 6, "Mer", kChartOne},  // on the cusp between 1 and 2
                       {3, 34, "Ven", kChartOne},  // house 9 holds 0 degrees
                       {18, 34, "Vtx", kChartOne},
                       {3, 20, "Sun", kChartTwo},
                   });
  EXPECT_EQ(label_cells(s), 5 * 3);

  auto back = session_after({ann(), bob()}, shown + std::vector<Key>{keys::F1, keys::F1});
  EXPECT_EQ(back->screen_dump(), second->screen_dump());
  auto refused =
      session_after({ann(), bob()}, shown + std::vector<Key>{keys::F1, keys::F5, "q", keys::Enter});
  EXPECT_EQ(refused->screen_dump(), first->screen_dump());
  EXPECT_EQ(refusals_in(*refused), 3);
}

TEST(Bivex, OverflowListOfEachDisplayStartsAtRowEleven) {
  TestChart crowded;
  crowded.name = "CROWDED";
  set_cusps(crowded, 10);  // house 1 from 10 to 40
  for (int p = 0; p < 24; ++p) crowded.placement[p] = 15 + static_cast<float>(p);
  crowded.placement[30] = 39;  // the Vertex: a 25th in house 1
  TestChart other;
  other.name = "OTHER";
  set_cusps(other, 20);
  other.placement[0] = 100;
  const std::vector<Key> shown = process_keys("1", "2") + std::vector<Key>{"y"};
  auto s = session_after({crowded, other}, shown);
  // OTHER's houses: 15 to 19 fall in house 12, the rest in house 1, eight
  // more than its box holds.
  EXPECT_EQ(s->text(11, 65, 11), "Hse  1: Had") << s->screen_dump();
  EXPECT_EQ(s->text(17, 65, 11), "Hse  1: Pos");
  EXPECT_EQ(s->text(18, 65, 11), "Hse  1: Vtx");
  for (int row = 19; row <= 22; ++row) EXPECT_EQ(s->text(row, 65, 11), std::string(11, ' '));
  EXPECT_EQ(s->attribute(11, 65), kChartOne);
  // Nothing of the first display's list in two columns is left.
  for (int row = 11; row <= 22; ++row) EXPECT_EQ(s->text(row, 76, 4), std::string(4, ' '));

  auto own = session_after({crowded, other}, shown + std::vector<Key>{keys::F1});
  // CROWDED's own houses: thirteen overflow, one more than a column of the
  // window holds: the list goes on in a second column, the Vertex in it.
  EXPECT_EQ(own->text(11, 65, 15), " 1: Cer  1: Vtx") << own->screen_dump();
  EXPECT_EQ(own->text(22, 65, 15), " 1: Pos        ");
  EXPECT_EQ(own->attribute(11, 73), kChartOne);
  EXPECT_EQ(own->text(23, 65, 11), std::string(11, '\xCD'));
  EXPECT_EQ(own->text(16, 14, 3), "Jun");
}

TEST(Bivex, MonochromeShowsChartTwoReversed) {
  auto s = session_after({ann(), bob()}, process_keys("1", "2") + std::vector<Key>{"Y"},
                         platform::kPrinterReady, 7);
  EXPECT_EQ(s->attribute(1, 11), 0x70) << s->screen_dump();
  EXPECT_EQ(s->attribute(13, 6), 0x70);
  EXPECT_EQ(s->attribute(18, 34), kChartOne);
  EXPECT_EQ(s->attribute(24, 7), 0x70);
}

TEST(Bivex, F9PrintsTheDisplayOnTheScreen) {
  const std::vector<Key> printed_both =
      process_keys("1", "2") + std::vector<Key>{"Y", keys::F9, keys::F1, keys::F9};
  auto after = session_after({ann(), bob()}, printed_both);
  // The screen is given back after printing.
  EXPECT_EQ(after->text(4, 65, 9), "1: 10CA00") << after->screen_dump();
  EXPECT_EQ(after->row(11).find("Printing"), std::string::npos);
  // Each report reaches the printer when it is printed, while the display
  // is still on the screen.
  EXPECT_EQ(after->backend().printer_jobs().size(), 2u);

  auto s = session_after({ann(), bob()}, printed_both + std::vector<Key>{keys::F2, keys::F2});
  EXPECT_EQ(s->backend().handed_over_to(), "quor5.bin");
  const std::string printed = s->backend().printed();
  const std::string heading =
      "Chart Of \"ANN\" And \"BOB\" In \"BOB's\" Houses.\r\n"
      "From Data Table: DEMO.DAT\r\n" +
      std::string(77, '=') + "\r\n\r\n\r\n";
  EXPECT_EQ(printed.substr(0, heading.size()), heading);
  const std::size_t feed = printed.find('\f');
  ASSERT_NE(feed, std::string::npos);
  EXPECT_EQ(printed.find("Chart Of \"ANN\" And \"BOB\" In \"ANN's\" Houses.\r\n"), feed + 1);
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_EQ(s->backend().printer_jobs().size(), 2u);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2 * 55);
  // In BOB's houses BOB's Sun is printed sign first in house 1.
  EXPECT_NE(printed.find("| 20AR00 Sun       |"), std::string::npos);
  EXPECT_NE(printed.find("| Sun 25CA00       |"), std::string::npos);
  EXPECT_NE(printed.find("Placements For \"BOB\" Are Shown As Sign Notation Then Planet Name.\r\n"
                         "\f"),
            std::string::npos);
}

TEST(Bivex, PrinterNotReadyRetriesAndNPrintsNothing) {
  const std::vector<Key> asked = process_keys("1", "2") + std::vector<Key>{"Y", keys::F9};
  auto first = session_after({ann(), bob()}, asked, 0x30);
  EXPECT_EQ(first->text(9, 17, 20), "[Printing Attempt 1]") << first->screen_dump();
  EXPECT_EQ(first->text(11, 19, 30), "Printer Does Not Report Ready.");
  EXPECT_EQ(first->text(13, 19, 44), "Enter Y To Continue Print, N To Abort Print.");

  auto second = session_after({ann(), bob()}, asked + std::vector<Key>{"x", "y"}, 0x30);
  EXPECT_EQ(second->text(9, 17, 20), "[Printing Attempt 2]") << second->screen_dump();
  EXPECT_EQ(refusals_in(*second), 1);

  auto given_up =
      session_after({ann(), bob()}, asked + std::vector<Key>{"N", keys::F2, keys::F2}, 0x30);
  EXPECT_EQ(given_up->backend().handed_over_to(), "quor5.bin");
  EXPECT_EQ(given_up->backend().printed(), "");
  auto restored = session_after({ann(), bob()}, asked + std::vector<Key>{"N"}, 0x30);
  auto before = session_after({ann(), bob()}, process_keys("1", "2") + std::vector<Key>{"Y"});
  EXPECT_EQ(restored->screen_dump(), before->screen_dump());
}

TEST(Bivex, F2OnTheDisplayStartsOverWithTheFormReset) {
  std::vector<Key> typed{keys::Down, keys::Down, "O", "T", "H", keys::Enter};
  typed = typed + process_keys("1", "2") + std::vector<Key>{keys::Enter};  // OTH is missing
  typed = typed + std::vector<Key>{"D", "E", "M", "O", keys::Enter, keys::F1, "Y", keys::F2};
  auto s = session_after({ann(), bob()}, typed);
  EXPECT_EQ(s->text(10, 13, 23), "Chart One Number:     0") << s->screen_dump();
  EXPECT_EQ(s->text(12, 13, 23), "Chart Two Number:     0");
  EXPECT_EQ(s->text(14, 14, 25), "Data Table Name: DEMO    ");
  EXPECT_EQ(s->text(5, 33, 18), "Synastry Functions");
  auto left = session_after({ann(), bob()}, typed + std::vector<Key>{keys::F2});
  EXPECT_EQ(left->backend().handed_over_to(), "quor5.bin");
}

TEST(Bivex, HelpOfEachFieldOnF4AndSpace) {
  struct Case {
    std::vector<Key> typed;
    const char* first_line;
  };
  const Case cases[] = {
      {{keys::F4}, "As this option takes  two charts  and combines"},
      {{keys::Down, keys::Space}, "As this option takes  two charts  and combines"},
      {{keys::Down, keys::Down, keys::F4}, "The Default Data Table is displayed  here so it"},
      {{keys::F3, keys::F4}, "To find a chart's number using it's name, enter"},
  };
  for (const Case& c : cases) {
    auto s = session_in_help({ann(), bob()}, c.typed);
    EXPECT_EQ(s->text(8, 15, 11), "[HELP MODE]") << s->screen_dump();
    EXPECT_EQ(s->text(9, 17, static_cast<int>(std::string(c.first_line).size())), c.first_line)
        << s->screen_dump();
  }
  auto last = session_in_help({ann(), bob()}, {keys::Down, keys::Down, keys::F4});
  EXPECT_EQ(last->text(16, 17, 47), "This is just an added  feature you may not use.");
}

TEST(Bivex, F3FindsAChartForTheFieldItWasOpenedFrom) {
  // From field 2: BOB's number goes into field 2.
  auto s =
      session_after({ann(), bob()}, {keys::Down, keys::F3, "B", "O", keys::Enter, keys::Enter});
  EXPECT_EQ(s->text(12, 13, 23), "Chart Two Number:     2") << s->screen_dump();
  EXPECT_EQ(s->text(10, 13, 23), "Chart One Number:     0");
}

TEST(Bivex, ConfirmationSoundsAndTheShellGiveTheDisplayBack) {
  const std::vector<Key> shown = process_keys("1", "2") + std::vector<Key>{"Y"};
  auto s = session_after({ann(), bob()}, shown, platform::kPrinterReady, 3, 'Y');
  ASSERT_FALSE(s->backend().sounds().empty());
  EXPECT_EQ(s->backend().sounds().front().steps, oh1_steps());
  auto refused = session_after({ann(), bob()}, process_keys("1", "2") + std::vector<Key>{"n"},
                               platform::kPrinterReady, 3, 'Y');
  EXPECT_EQ(refused->backend().sounds().back().steps, oh2_steps());

  auto before = session_after({ann(), bob()}, shown);
  auto shell = session_after({ann(), bob()}, shown + std::vector<Key>{keys::F10});
  EXPECT_EQ(shell->backend().shells().size(), 1u);
  EXPECT_EQ(shell->screen_dump(), before->screen_dump());
}

}  // namespace
}  // namespace quor
