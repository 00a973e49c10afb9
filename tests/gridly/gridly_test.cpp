// The table editor on the headless backend: loading, the seven pages, the
// keys of the grid, the ranges of the cells, and a save that writes back
// exactly what was read except the fields the user changed.
#include "gridly/gridly.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include "lib/machine.h"
#include "lib/sound.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

using platform::ToneStep;
using testing::Session;
using testing::TestChart;
using Why = platform::ProgramStopped::Why;

constexpr std::uint8_t kGridColour = 0x1f;       // 15 on 1
constexpr std::uint8_t kHighlightColour = 0x5f;  // 15 on 5
constexpr std::uint8_t kEchoColour = 0x4e;       // 14 on 4
constexpr std::uint8_t kHeadingColour = 0x1e;    // 14 on 1
constexpr std::uint8_t kUnsavedColour = 0x4e;    // 14 on 4

// Byte offsets of the record layout.
constexpr int kYearAt = 30, kDayAt = 34, kTimeAt = 36, kPlacementAt = 68, kReservedAt = 340;

// The tones as the grid defines them, written out step by step.
std::vector<ToneStep> error_tone() {
  std::vector<ToneStep> steps;
  for (int f = 4000; f >= 1400; f -= 100) steps.push_back({f, 0.11});
  return steps;
}
std::vector<ToneStep> end_tone() {
  return {{500, 0.5}, {700, 0.5}, {900, 0.5}, {1100, 0.5}, {1300, 0.5}, {1500, 0.5}};
}

// Chart n: a Sun above 0, and every carried field holding something, so a
// save that lost or rewrote any of them shows.
TestChart chart(int n) {
  TestChart c;
  c.name = "CHART " + std::to_string(n);
  c.year = 1900 + n;
  c.month = 1 + n % 12;
  c.day = 1 + n % 28;
  c.time = 10.25f;
  c.longitude = -12.5f;
  c.latitude = 48.24f;
  for (int k = 0; k < 32; ++k) c.placement[k] = 10.0f * static_cast<float>(k + 1) + 0.25f;
  c.aux1 = 2451545.123456789 + n;
  for (int k = 0; k < 24; ++k) c.body_aux[k] = -0.5f * static_cast<float>(k + n);
  c.retro = "R R R    R              ";
  c.aux2 = 1.0 / 3.0;
  c.aux3 = -7.75e10;
  c.reserved.clear();
  for (int i = 0; i < 60; ++i) c.reserved += static_cast<char>((i * 37 + n) % 256);
  return c;
}

std::string table_of(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += testing::chart_bytes(chart(n));
  return bytes;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The record number as its picture "###  " shows it.
std::string number_cell(int n) {
  char cell[16];
  std::snprintf(cell, sizeof cell, "%3d  ", n);
  return cell;
}

class GridlyTest : public ::testing::Test {
 protected:
  void SetUp() override { session.write_config("TEST", 'N'); }

  platform::HeadlessBackend& machine() { return session.backend(); }

  void script(std::initializer_list<Key> keys) {
    for (const Key& key : keys) machine().type(key);
  }
  void text(const std::string& typed) { machine().type_text(typed); }

  platform::ProgramStopped run() { return session.run(run_gridly); }

  // The table file after the session.
  std::string table() { return session.read_file("TEST.DAT"); }

  // Every tone step sounded, one after another.
  std::vector<ToneStep> steps_heard() {
    std::vector<ToneStep> all;
    for (const auto& sound : machine().sounds()) {
      all.insert(all.end(), sound.steps.begin(), sound.steps.end());
    }
    return all;
  }
  // Whether the last steps sounded were these.
  bool last_sound_was(const std::vector<ToneStep>& steps) {
    const std::vector<ToneStep> all = steps_heard();
    return all.size() >= steps.size() &&
           std::equal(steps.begin(), steps.end(), all.end() - static_cast<long>(steps.size()));
  }
  // How often the steps sounded.
  int count_sounds(const std::vector<ToneStep>& steps) {
    const std::vector<ToneStep> all = steps_heard();
    int count = 0;
    for (auto at = all.begin();
         (at = std::search(at, all.end(), steps.begin(), steps.end())) != all.end();
         at += static_cast<long>(steps.size())) {
      ++count;
    }
    return count;
  }

  bool marked_unsaved() { return session.attribute(24, 10) == kUnsavedColour; }

  Session session;
};

// --- The first screen -------------------------------------------------------------

TEST_F(GridlyTest, TheFirstScreenShowsTheDefaultTableOrQuor) {
  script({});
  run();
  EXPECT_NE(session.row(8).find("Edit Data Table"), std::string::npos) << session.screen_dump();
  EXPECT_EQ(session.text(12, 26, 20), "Data Table: TEST    ");
  EXPECT_EQ(session.text(23, 17, 47), "F1 - Load Table  F2 - Exit   F10 - Shell To DOS");

  session.write_config("", 'N');
  run();
  EXPECT_EQ(session.text(12, 38, 8), "QUOR    ");
}

TEST_F(GridlyTest, SpaceShowsTheHelpAndTypingResumes) {
  machine().set_idle_limit(1);
  script({keys::Space});
  run();
  EXPECT_EQ(session.text(12, 19, 43), "Enter here the Data Table to alter.   If it");
  EXPECT_EQ(session.text(13, 19, 43), "does not exist  you will  get an error.  Do");
  EXPECT_EQ(session.text(14, 19, 35), "NOT include the file extention .DAT");

  text("AB");
  script({keys::Space, keys::Enter});  // the key closes the help window
  text("C");
  script({keys::Enter});
  run();
  EXPECT_EQ(session.text(12, 38, 8), "ABC     ");
}

// A key 14 seconds after Space still meets the help window and is
// swallowed; 16 seconds after, the window has closed by itself.
TEST_F(GridlyTest, TheHelpClosesByItselfAfterFifteenSeconds) {
  for (double key_time : {14.0, 16.0}) {
    Session timed;
    timed.write_config("TEST", 'N');
    timed.backend().type(keys::Space);
    timed.backend().type_at(key_time, Key("A"));
    timed.backend().type_at(key_time, keys::Enter);
    timed.run(run_gridly);
    EXPECT_EQ(timed.text(12, 38, 8), key_time < 15 ? "TEST    " : "A       ") << key_time;
  }
}

TEST_F(GridlyTest, TheTableNameTakesSevenCharactersAndF3F4AreNoKeys) {
  text("ABCDEFGH");
  script({keys::F3, keys::F4, keys::Enter});
  run();
  EXPECT_EQ(count_sounds(fweet_steps()), 3);
  EXPECT_EQ(session.text(12, 38, 8), "ABCDEFG ");
}

TEST_F(GridlyTest, F10RunsTheShellFromTheFormAndFromTheGrid) {
  session.write_file("TEST.DAT", table_of(2));
  text("AB");
  script({keys::F10, keys::F1, keys::Right});
  text("9");
  script({keys::F10, keys::Enter, keys::Down});
  run();
  EXPECT_EQ(machine().shells().size(), 2u);
  EXPECT_FALSE(marked_unsaved());  // the entry was dropped by the shell
  EXPECT_EQ(session.attribute(5, 40), kHighlightColour);
}

TEST_F(GridlyTest, F2LeavesTheGridForTheFirstScreenAndTheFormForTheMenu) {
  session.write_file("TEST.DAT", table_of(2));
  script({keys::F1, keys::F2});
  run();
  EXPECT_EQ(session.text(12, 26, 20), "Data Table: TEST    ") << session.screen_dump();
  EXPECT_NE(session.row(8).find("Edit Data Table"), std::string::npos);

  script({keys::F1, keys::F2, keys::F2});
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(stopped.target, "quor5.bin");
}

// --- Loading -------------------------------------------------------------------

TEST_F(GridlyTest, FiveChartsFillRowsFourToEightAndBothEndsSoundTheEndTone) {
  session.write_file("TEST.DAT", table_of(5));
  script({keys::F1, keys::End, keys::Home});
  EXPECT_EQ(run().why, Why::script_exhausted);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(session.text(3 + n, 3, 5), "  " + std::to_string(n) + "  ") << session.screen_dump();
  }
  EXPECT_EQ(session.text(9, 2, 78), blanks(78));
  EXPECT_EQ(count_sounds(end_tone()), 2);
  EXPECT_EQ(session.attribute(4, 8), kHighlightColour);  // chart 1's label is current
}

TEST_F(GridlyTest, TwentyFiveChartsAreShownNineteenAtATime) {
  session.write_file("TEST.DAT", table_of(25));
  struct Case {
    std::initializer_list<Key> keys;
    int first, last;
  };
  const Case cases[] = {
      {{keys::F1}, 1, 19},
      {{keys::F1, keys::End}, 7, 25},
      {{keys::F1, keys::End, keys::Home}, 1, 19},
  };
  for (const Case& c : cases) {
    machine().clear_sounds();
    script(c.keys);
    run();
    EXPECT_EQ(session.text(4, 3, 5), number_cell(c.first)) << session.screen_dump();
    EXPECT_EQ(session.text(22, 3, 5), number_cell(c.last));
    // The cursor goes to the top row shown.
    EXPECT_EQ(session.attribute(4, 8), kHighlightColour);
    EXPECT_EQ(count_sounds(end_tone()), 0);
  }
  // At the end, End sounds the end tone and changes nothing.
  machine().clear_sounds();
  script({keys::F1, keys::End, keys::End});
  run();
  EXPECT_EQ(session.text(4, 3, 5), "  7  ");
  EXPECT_EQ(count_sounds(end_tone()), 1);
}

TEST_F(GridlyTest, MissingEmptyAndShortTablesAreReportedAndOnlyTheEmptyOneIsDeleted) {
  struct Case {
    const char* contents;  // nullptr: no file
    bool stays;
  };
  const Case cases[] = {{nullptr, false}, {"", false}, {"SHORT", true}};
  for (const Case& c : cases) {
    if (c.contents != nullptr) session.write_file("TEST.DAT", c.contents);
    script({keys::F1});
    EXPECT_EQ(run().why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 20, 30), "That Data Table Doesn't Exist.");
    EXPECT_EQ(session.has_file("TEST.DAT"), c.stays);
  }
}

TEST_F(GridlyTest, AfterTheMessageTheFormGoesOn) {
  script({keys::F1, keys::Enter});  // the key closes the message box
  text("OTHER");
  session.write_file("OTHER.DAT", table_of(2));
  script({keys::Enter, keys::F1});
  run();
  EXPECT_EQ(session.text(1, 66, 13), "[Page 1 Of 7]") << session.screen_dump();
  EXPECT_NE(session.row(1).find("OTHER.DAT"), std::string::npos);
}

TEST_F(GridlyTest, ATableWithoutChartsIsReported) {
  TestChart empty = chart(1);
  empty.placement[0] = 0;  // no Sun: an empty slot
  session.write_file("TEST.DAT", testing::chart_bytes(empty));
  script({keys::F1});
  run();
  EXPECT_EQ(session.text(12, 20, 32), "That Data Table Holds No Charts.");
  script({keys::F1, keys::Enter});
  run();
  EXPECT_EQ(session.text(14, 16, 30), blanks(30));  // no loading line left behind
  EXPECT_EQ(session.text(12, 26, 12), "Data Table: ");
}

TEST_F(GridlyTest, ADefaultTableOfZeroBytesBecomesQuor) {
  session.write_file("QUOR-50.CFG", "");  // every field zero bytes
  session.write_file("QUOR.DAT", table_of(1));
  script({keys::F1});
  run();
  EXPECT_NE(session.row(1).find("QUOR.DAT"), std::string::npos) << session.screen_dump();
}

// A sparse file claiming a million records is refused before it is read.
TEST_F(GridlyTest, ATableTooLargeToHoldIsRefused) {
  session.write_file("TEST.DAT", table_of(1));
  std::filesystem::resize_file(session.directory() / "TEST.DAT", 400ull * 1000000);
  script({keys::F1});
  run();
  EXPECT_EQ(session.text(12, 20, 37), "That Data Table Is Too Large To Edit.");
  EXPECT_EQ(std::filesystem::file_size(session.directory() / "TEST.DAT"), 400ull * 1000000);
}

// An empty slot before a chart has no row: the grid shows every chart by
// its own number, and the slot goes back untouched.
TEST_F(GridlyTest, EmptySlotsAreSkippedAndKeptByteForByte) {
  TestChart ghost = chart(2);
  ghost.name = "GHOST";
  ghost.placement[0] = 0;
  const std::string before =
      testing::chart_bytes(chart(1)) + testing::chart_bytes(ghost) + testing::chart_bytes(chart(3));
  session.write_file("TEST.DAT", before);
  script({keys::F1, keys::Down, keys::Right});
  text("9");
  script({keys::Enter, keys::F1});
  run();
  EXPECT_EQ(session.text(4, 3, 5), "  1  ");
  EXPECT_EQ(session.text(5, 3, 5), "  3  ");
  EXPECT_EQ(session.text(6, 2, 78), blanks(78));
  const std::string after = table();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 800), before.substr(0, 800));
  std::string expected = before;
  expected[800 + kDayAt] = 9;
  expected[800 + kDayAt + 1] = 0;
  EXPECT_EQ(after, expected);
}

// --- Pages ---------------------------------------------------------------------

TEST_F(GridlyTest, EveryPageHasItsHeadingAndTag) {
  session.write_file("TEST.DAT", table_of(1));
  const char* headings[] = {
      "Num  Chart's Name                    Day  Mon  Year   Time    Long     Lat",
      "Num  Chart's Name        Sun      Mer      Ven      Mar      Jup      Sat ",
      "Num  Chart's Name        Ura      Nep      Plu      Moo      Nod      Jun",
      "Num  Chart's Name        Cer      Pal      Ves      Chi      Cup      Had",
      "Num  Chart's Name        Zeu      Kro      Apo      Adm      Vul      Pos",
      "Num  Chart's Name        Asc      2nd      3rd      4th      5th      6th",
      "Num  Chart's Name        Vtx      M.C                                     ",
  };
  for (int page = 1; page <= 7; ++page) {
    script({keys::F1});
    for (int p = 1; p < page; ++p) script({keys::PageDown});
    run();
    const std::string heading = headings[page - 1];
    EXPECT_EQ(session.text(2, 3, static_cast<int>(heading.size())), heading);
    EXPECT_EQ(session.attribute(2, 3), kHeadingColour);
    EXPECT_EQ(session.text(1, 66, 13), "[Page " + std::to_string(page) + " Of 7]");
  }
  // Backwards from page 1 comes page 7.
  script({keys::F1, keys::PageUp});
  run();
  EXPECT_EQ(session.text(1, 66, 13), "[Page 7 Of 7]");
}

TEST_F(GridlyTest, TheWindowHasItsDividerAndKeyBar) {
  session.write_file("TEST.DAT", table_of(1));
  script({keys::F1});
  run();
  EXPECT_EQ(session.text(3, 1, 1), "\xcc");
  EXPECT_EQ(session.text(23, 1, 1), "\xcc");
  EXPECT_EQ(session.text(3, 80, 1), "\xb9");
  EXPECT_EQ(session.text(23, 80, 1), "\xb9");
  EXPECT_EQ(session.text(3, 2, 78), std::string(78, '\xcd'));
  EXPECT_EQ(session.text(24, 5, 73),
            "F1 - Save  F2 - Exit  PgUp/PgDn - Pages  End/Home - More  F10 - Shell DOS");
  EXPECT_EQ(session.attribute(24, 5), kHeadingColour);
  EXPECT_EQ(session.attribute(24, 10), kGridColour);
  EXPECT_FALSE(marked_unsaved());
}

// The rows written out by hand from the pictures.
TEST_F(GridlyTest, RowsShowTheCellPictures) {
  TestChart c = chart(1);
  c.name = "ALBERT";
  c.day = 14;
  c.month = 3;
  c.year = 1879;
  c.time = 11.5f;
  c.longitude = -10.0f;
  c.latitude = 48.24f;
  c.placement[6] = 7.006f;  // Uranus, first of page 3
  c.placement[11] = 359.5f;
  session.write_file("TEST.DAT", testing::chart_bytes(c));

  script({keys::F1});
  run();
  EXPECT_EQ(session.text(4, 3, 74),
            "  1  ALBERT" + blanks(24) + "  " + " 14    3  1879 11.500  -10.00   48.24");

  script({keys::F1, keys::PageDown, keys::PageDown});
  run();
  EXPECT_EQ(session.text(4, 3, 76), "  1  ALBERT" + blanks(9) + "  " + "  7.01   " + " 80.25   " +
                                        " 90.25   " + "100.25   " + "110.25   " + "359.50   ");
}

// Page 1's rows end at column 76, short of the last placement cell of the
// other pages (70 to 78): leaving that cell for page 1 leaves no highlight
// behind on the row, whichever way the page is turned.
TEST_F(GridlyTest, TurningToPageOneLeavesNoHighlightBehind) {
  session.write_file("TEST.DAT", table_of(2));
  struct Case {
    std::vector<Key> keys;  // after F1
    int column;             // of the cell current on page 1, one row down
  };
  const Case cases[] = {
      // Page 2, Saturn's column (the sixth), back to page 1: the Longitude.
      {{keys::PageDown, keys::Left, keys::PageUp}, 61},
      // Page 7, the Midheaven's column (the second), on to page 1: the Day.
      {{keys::PageUp, keys::Left, keys::PageDown}, 40},
  };
  for (const Case& c : cases) {
    script({keys::F1});
    for (const Key& key : c.keys) script({key});
    script({keys::Down});
    run();
    EXPECT_EQ(session.text(1, 66, 13), "[Page 1 Of 7]");
    for (int column = 3; column <= 78; ++column) {
      EXPECT_EQ(session.attribute(4, column), kGridColour) << column << session.screen_dump();
    }
    EXPECT_EQ(session.attribute(5, c.column), kHighlightColour);  // the cell moved to
  }
}

TEST_F(GridlyTest, PageSevenClearsTheRestOfEachRow) {
  session.write_file("TEST.DAT", table_of(2));
  script({keys::F1, keys::PageUp});  // from the long rows of page 1 straight to page 7
  run();
  for (int row = 4; row <= 5; ++row) {
    EXPECT_EQ(session.text(row, 25, 18), "310.25   320.25   ") << session.screen_dump();
    EXPECT_EQ(session.text(row, 43, 37), blanks(37));
  }
}

// A value too wide for its picture (a corrupt table's) shows in full behind
// "%", cut at the window's edge: the frame and the next row stay whole,
// drawn plainly and highlighted alike.
TEST_F(GridlyTest, AValueTooWideForItsCellStopsAtTheWindowsEdge) {
  TestChart wide = chart(1);
  wide.placement[5] = 1e30f;  // Saturn, the last column of page 2
  session.write_file("TEST.DAT", testing::chart_bytes(wide) + testing::chart_bytes(chart(2)));
  for (const bool highlighted : {false, true}) {
    script({keys::F1, keys::PageDown});
    if (highlighted) script({keys::Left});
    run();
    EXPECT_EQ(session.text(4, 70, 10), "%100000000") << session.screen_dump();
    EXPECT_EQ(session.text(4, 80, 1), "\xba");
    EXPECT_EQ(session.text(5, 1, 8), "\xba   2  C");
    EXPECT_EQ(session.attribute(4, 79), highlighted ? kHighlightColour : kGridColour);
  }
}

TEST_F(GridlyTest, RecordNumbersFromAThousandOnKeepTheirColumns) {
  session.write_file("TEST.DAT", table_of(1001));
  script({keys::F1});
  for (int i = 0; i < 53; ++i) script({keys::End});
  run();
  EXPECT_EQ(session.text(22, 3, 5), " 1001") << session.screen_dump();
  EXPECT_EQ(session.text(21, 3, 5), " 1000");
  EXPECT_EQ(session.text(20, 3, 5), "999  ");
  EXPECT_EQ(session.text(22, 8, 10), "CHART 1001");
}

// --- Moving --------------------------------------------------------------------

TEST_F(GridlyTest, TheCurrentCellMovesAndWrapsWithinThePageAndRows) {
  session.write_file("TEST.DAT", table_of(3));
  struct Case {
    std::initializer_list<Key> keys;
    int row, column;  // screen position of the highlighted cell
  };
  const Case cases[] = {
      {{keys::F1}, 4, 8},
      {{keys::F1, keys::Up}, 6, 8},  // above the top row comes the bottom one
      {{keys::F1, keys::Down, keys::Down, keys::Down}, 4, 8},
      {{keys::F1, keys::Left}, 4, 69},                               // left of the label: latitude
      {{keys::F1, keys::ShiftTab, keys::Tab}, 4, 8},                 // Shift+Tab left, Tab right
      {{keys::F1, keys::Right, keys::Right}, 4, 43},                 // the month
      {{keys::F1, keys::PageDown, keys::Left}, 4, 70},               // sixth placement
      {{keys::F1, keys::PageUp, keys::Right, keys::Right}, 4, 25},   // page 7 has two
      {{keys::F1, keys::Down, keys::PageDown, keys::Right}, 5, 34},  // the record stays
      {{keys::F1, keys::Left, keys::PageDown, keys::PageUp}, 4, 8},  // page 1 keeps column 1
  };
  for (const Case& c : cases) {
    script(c.keys);
    run();
    EXPECT_EQ(session.attribute(c.row, c.column), kHighlightColour) << session.screen_dump();
    EXPECT_EQ(machine().cursor_row(), c.row);
    EXPECT_EQ(machine().cursor_column(), c.column);
    EXPECT_TRUE(machine().cursor_visible());
  }
}

// --- Typing and committing -------------------------------------------------------

TEST_F(GridlyTest, TheFirstCharacterBlanksTheCellAndEchoesInYellowOnRed) {
  session.write_file("TEST.DAT", table_of(1));
  script({keys::F1, keys::Right, keys::Right, keys::Right});  // the year, 6 wide
  text("19");
  run();
  EXPECT_EQ(session.text(4, 48, 6), "19    ");
  for (int column = 48; column < 54; ++column) {
    EXPECT_EQ(session.attribute(4, column), kEchoColour);
  }
  EXPECT_EQ(machine().cursor_column(), 50);
}

TEST_F(GridlyTest, BackspaceDropsTheLastCharacterOrSoundsTheError) {
  session.write_file("TEST.DAT", table_of(1));
  script({keys::F1, keys::Backspace});
  run();
  EXPECT_TRUE(last_sound_was(fweet_steps()));

  machine().clear_sounds();
  script({keys::F1, keys::Right});
  text("75");
  script({keys::Backspace, keys::Enter});
  run();
  EXPECT_TRUE(machine().sounds().empty());
  EXPECT_EQ(session.text(4, 40, 3), "  7");
  EXPECT_TRUE(marked_unsaved());
}

// Which keys each kind of cell takes, and when it is full.
TEST_F(GridlyTest, CellsRefuseCharactersOutsideTheirSets) {
  session.write_file("TEST.DAT", table_of(1));
  struct Case {
    std::initializer_list<Key> move;
    std::string typed;
    bool refused_last;
  };
  const Case cases[] = {
      {{keys::PageDown}, "-", true},        // no sign in a placement
      {{keys::PageDown}, "1.2.", true},     // one point
      {{keys::PageDown}, "12/5", false},    // "/" is taken
      {{keys::PageDown}, "123.45", false},  // six characters
      {{keys::PageDown}, "123.456", true},  // a seventh
      {{keys::Right, keys::Right, keys::Right, keys::Right, keys::Right},
       "-1-",
       true},                                                                 // one minus
      {{keys::Right, keys::Right, keys::Right, keys::Right}, "1.2.", false},  // a second point
      {{keys::Right}, "12", false},        // a day holds two characters
      {{keys::Right}, "123", true},        // not three
      {{keys::Right}, "A", true},          // no letters in numbers
      {{keys::Right}, " ", true},          // nor blanks
      {{}, "O'BRIEN, J/ \\ @", false},     // the label takes 32 to 96
      {{}, "{", true},                     // but nothing above
      {{}, std::string(30, 'X'), false},   // thirty characters
      {{}, std::string(31, 'X'), true},    // not thirty-one
      {{}, std::string(1, '\x82'), true},  // nor characters beyond ASCII
  };
  for (const Case& c : cases) {
    machine().clear_sounds();
    script({keys::F1});
    script(c.move);
    text(c.typed);
    run();
    int refusals = count_sounds(fweet_steps());
    EXPECT_EQ(refusals, c.refused_last ? 1 : 0) << "typed " << c.typed;
  }
  // An extended key the grid does not know is refused too.
  machine().clear_sounds();
  script({keys::F1, keys::F5, keys::Insert});
  run();
  EXPECT_EQ(count_sounds(fweet_steps()), 2);
}

TEST_F(GridlyTest, OutOfRangeValuesSoundTheErrorToneAndKeepTheOldValue) {
  session.write_file("TEST.DAT", table_of(1));
  struct Case {
    std::initializer_list<Key> move;
    std::string typed;
    int row, column, width;
    std::string shown;  // the cell after moving on
  };
  const Case cases[] = {
      {{keys::Right}, "45", 4, 40, 3, "  2"},                                           // day
      {{keys::Right, keys::Right, keys::Right, keys::Right}, "0", 4, 55, 6, "10.250"},  // time
  };
  for (const Case& c : cases) {
    machine().clear_sounds();
    script({keys::F1});
    script(c.move);
    text(c.typed);
    script({keys::Down});
    run();
    EXPECT_TRUE(last_sound_was(error_tone()));
    // A signal, not an effect: where there is no tone device the bell
    // rings for it.
    ASSERT_FALSE(machine().sounds().empty());
    EXPECT_EQ(machine().sounds().back().kind, platform::SoundKind::error_signal);
    EXPECT_EQ(session.text(c.row, c.column, c.width), c.shown);
    EXPECT_FALSE(marked_unsaved());
  }
}

TEST_F(GridlyTest, AnAcceptedValueIsShownAndMarksTheTableUnsaved) {
  session.write_file("TEST.DAT", table_of(2));
  script({keys::F1, keys::Right});
  text("31");
  script({keys::Down});
  run();
  EXPECT_TRUE(machine().sounds().empty());
  EXPECT_EQ(session.text(4, 40, 3), " 31");
  EXPECT_EQ(session.attribute(4, 40), kGridColour);
  EXPECT_EQ(session.attribute(5, 40), kHighlightColour);
  EXPECT_EQ(session.text(24, 5, 9), "F1 - Save");
  EXPECT_TRUE(marked_unsaved());
  EXPECT_EQ(session.attribute(24, 5), kHeadingColour);
}

TEST_F(GridlyTest, ATypedValueIsDroppedByPagesMoreSaveAndLeaving) {
  session.write_file("TEST.DAT", table_of(5));
  // After each key an Enter and a move would commit an entry that was kept.
  for (const Key& key : {keys::PageDown, keys::End, keys::Home, keys::F1}) {
    script({keys::F1, keys::Right});
    text("9");
    script({key, keys::Enter, keys::Down});
    run();
    EXPECT_FALSE(marked_unsaved()) << session.screen_dump();
  }
  const std::string before = table();
  script({keys::F1, keys::Right});
  text("9");
  script({keys::F2, keys::F1, keys::Right});
  run();
  EXPECT_EQ(session.text(4, 40, 3), "  2");
  EXPECT_FALSE(marked_unsaved());
  EXPECT_EQ(table(), before);
}

TEST_F(GridlyTest, ALowerCaseLabelIsStoredInCapitalsPaddedToThirty) {
  session.write_file("TEST.DAT", table_of(1));
  script({keys::F1});
  text("anna");
  script({keys::Enter, keys::F1});
  run();
  EXPECT_EQ(session.text(4, 8, 32), "ANNA" + blanks(28));
  EXPECT_EQ(table().substr(0, 30), "ANNA" + blanks(26));
}

// The ranges, inclusive, applied straight to the table.
TEST_F(GridlyTest, EveryCellAcceptsExactlyItsRange) {
  session.write_file("TEST.DAT", table_of(1));
  struct Case {
    int page, column;
    const char* typed;
    gridly::Commit result;
  };
  using gridly::Commit;
  const Case cases[] = {
      {1, 2, "0", Commit::refused},       {1, 2, "1", Commit::accepted},
      {1, 2, "31", Commit::accepted},     {1, 2, "32", Commit::refused},
      {1, 3, "0", Commit::refused},       {1, 3, "12", Commit::accepted},
      {1, 3, "13", Commit::refused},      {1, 4, "1799", Commit::refused},
      {1, 4, "1800", Commit::accepted},   {1, 4, "2026", Commit::accepted},
      {1, 4, "2399", Commit::accepted},   {1, 4, "2400", Commit::refused},
      {1, 5, "0", Commit::refused},       {1, 5, ".001", Commit::accepted},
      {1, 5, "24", Commit::accepted},     {1, 5, "24.001", Commit::refused},
      {1, 6, "-180.01", Commit::refused}, {1, 6, "-180", Commit::accepted},
      {1, 6, "180", Commit::accepted},    {1, 6, "180.01", Commit::refused},
      {1, 7, "-66.34", Commit::refused},  {1, 7, "-66.33", Commit::accepted},
      {1, 7, "60.10", Commit::accepted},  {1, 7, "66.33", Commit::accepted},
      {1, 7, "66.34", Commit::refused},   {2, 1, "0", Commit::accepted},
      {2, 1, "360", Commit::accepted},    {2, 1, "360.01", Commit::refused},
      {7, 2, "359.99", Commit::accepted}, {1, 2, "", Commit::nothing},
      {1, 2, "/", Commit::refused},      // no number reads as 0
      {1, 2, "12/5", Commit::accepted},  // the number at the start
  };
  for (const Case& c : cases) {
    gridly::LoadResult loaded = gridly::load_table("TEST.DAT");
    ASSERT_EQ(loaded.outcome, gridly::LoadResult::Outcome::loaded);
    const std::vector<std::uint8_t> before = loaded.table.bytes;
    EXPECT_EQ(gridly::commit_entry(loaded.table, 1, c.page, c.column, c.typed), c.result)
        << "page " << c.page << " column " << c.column << " typed " << c.typed;
    if (c.result != Commit::accepted) {
      EXPECT_EQ(loaded.table.bytes, before);
    }
  }
}

TEST_F(GridlyTest, WholeNumberCellsAreRoundedAndRealsStoredAsTyped) {
  session.write_file("TEST.DAT", table_of(1));
  gridly::LoadResult loaded = gridly::load_table("TEST.DAT");
  gridly::GridTable& t = loaded.table;
  gridly::commit_entry(t, 1, 1, 2, "30.6");
  gridly::commit_entry(t, 1, 1, 4, "1999.4");
  gridly::commit_entry(t, 1, 1, 5, "23.999");
  gridly::commit_entry(t, 1, 3, 6, "123.45");  // Juno
  const ChartRecord c = t.chart(1);
  EXPECT_EQ(c.Day, 31);
  EXPECT_EQ(c.Year, 1999);
  EXPECT_EQ(c.Time, 23.999f);
  EXPECT_EQ(c.Placement[12], 123.45f);
  EXPECT_EQ(testing::mbf_single_value(t.bytes.data() + kPlacementAt + 11 * 4), 123.45f);
}

// --- Saving ----------------------------------------------------------------------

ino_t inode_of(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

TEST_F(GridlyTest, SavingWithoutAnAcceptedChangeOpensNoWindowAndWritesNothing) {
  session.write_file("TEST.DAT", table_of(3));
  const ino_t before = inode_of(session.directory() / "TEST.DAT");
  script({keys::F1, keys::Right});
  text("45");
  script({keys::Enter, keys::F1});  // refused, then F1
  run();
  EXPECT_EQ(session.row(12).find("Saving"), std::string::npos);
  EXPECT_EQ(inode_of(session.directory() / "TEST.DAT"), before);
  EXPECT_EQ(table(), table_of(3));
}

// Every field the grid does not show, and every chart not edited, goes back
// byte for byte; the one edit changes exactly its own bytes.
TEST_F(GridlyTest, ASaveChangesExactlyTheEditedFieldsBytes) {
  std::string before = table_of(30);
  // Unusual encodings that decode to ordinary values: a zero with stray
  // mantissa bytes in the time of chart 2 and in a placement of the chart
  // that is edited, 26.
  const char odd_zero[] = {0x12, 0x34, 0x56, 0x00};
  std::memcpy(&before[400 + kTimeAt], odd_zero, 4);
  std::memcpy(&before[25 * 400 + kPlacementAt + 4 * 20], odd_zero, 4);
  before += "TAIL";  // a partial record at the end
  session.write_file("TEST.DAT", before);
  std::filesystem::permissions(session.directory() / "TEST.DAT",
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read);

  // Chart 26 (End shows 12 to 30), page 3, third column: Pluto.
  script({keys::F1, keys::End});
  for (int i = 0; i < 14; ++i) script({keys::Down});
  script({keys::PageDown, keys::PageDown, keys::Right, keys::Right});
  text("1.5");
  script({keys::Enter, keys::F1});
  run();

  EXPECT_FALSE(marked_unsaved());
  EXPECT_EQ(session.text(24, 5, 11), "F1 - Save  ");
  EXPECT_EQ(session.text(18, 43, 9), "  1.50   ") << session.screen_dump();
  std::string expected = before;
  const auto pluto = testing::mbf_single(1.5f);
  std::memcpy(&expected[25 * 400 + kPlacementAt + 4 * 8], pluto.data(), 4);
  const std::string after = table();
  ASSERT_EQ(after.size(), expected.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i], expected[i]) << "byte " << i % 400 << " of record " << i / 400 + 1;
  }
  EXPECT_EQ(std::filesystem::status(session.directory() / "TEST.DAT").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // Nothing but the table and the configuration is left in the directory.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

// A signal that ends the program, during the load or during the save: the
// program ends by it, the table stays as it was and no temporary file is
// left behind.
TEST(GridlyStopTest, AStopSignalDuringTheLoadOrTheSaveLeavesTheOldTable) {
  constexpr int kCharts = 1000;
  const std::string before = table_of(kCharts);
  // The load asks once a record (1000 checks); the save once a piece of
  // 256 records (4) and once more before it replaces the table.
  for (const long long checks : {10LL, 1000LL, 1001LL, 1004LL}) {
    SCOPED_TRACE(checks);
    Session session;
    session.write_config("TEST", 'N');
    session.write_file("TEST.DAT", before);
    platform::HeadlessBackend& machine = session.backend();
    for (const Key& key : {keys::F1, keys::Right}) machine.type(key);
    machine.type_text("7");
    for (const Key& key : {keys::Enter, keys::F1}) machine.type(key);
    machine.request_stop(SIGTERM, checks);
    const platform::ProgramStopped stopped = session.run(run_gridly);
    EXPECT_EQ(stopped.why, Why::stop_signal);
    EXPECT_EQ(stopped.status, SIGTERM);
    EXPECT_EQ(session.read_file("TEST.DAT"), before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"QUOR-50.CFG", "TEST.DAT"}));
  }
}

TEST_F(GridlyTest, ASaveWritesThePaddedLabelDatesAndRealsWhereTheyBelong) {
  session.write_file("TEST.DAT", table_of(1));
  script({keys::F1});
  text("x");
  script({keys::Right});
  text("7");
  script({keys::Right, keys::Right});
  text("2026");
  script({keys::Right});
  text("24");
  script({keys::Enter, keys::F1});
  run();
  std::string expected = table_of(1);
  expected.replace(0, 30, "X" + blanks(29));
  expected[kYearAt] = static_cast<char>(2026 & 0xff);
  expected[kYearAt + 1] = static_cast<char>(2026 >> 8);
  expected[kDayAt] = 7;
  const auto time = testing::mbf_single(24.0f);
  std::memcpy(&expected[kTimeAt], time.data(), 4);
  EXPECT_EQ(table(), expected);
  EXPECT_EQ(table().substr(kReservedAt), table_of(1).substr(kReservedAt));
}

TEST_F(GridlyTest, ATableReachedThroughALinkIsSavedWhereItLies) {
  std::filesystem::create_directory(session.directory() / "real");
  session.write_file("real/TABLE.DAT", table_of(2));
  std::filesystem::create_symlink("real/TABLE.DAT", session.directory() / "TEST.DAT");
  script({keys::F1});
  text("Z");
  script({keys::Enter, keys::F1});
  run();
  EXPECT_TRUE(std::filesystem::is_symlink(session.directory() / "TEST.DAT"));
  EXPECT_EQ(session.read_file("real/TABLE.DAT").substr(0, 30), "Z" + blanks(29));
}

// A write that fails (here the file-size limit, as a full disk would) leaves
// the table as it was, no temporary file, and the edits still in the grid
// and marked unsaved.
TEST_F(GridlyTest, AFailedSaveKeepsTheTableAndTheEdits) {
  const std::string before = table_of(40);
  session.write_file("TEST.DAT", before);
  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit limited = previous;
  limited.rlim_cur = 4000;  // ten records of the forty
  auto run_limited = [&] {
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const platform::ProgramStopped stopped = run();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    return stopped;
  };

  script({keys::F1, keys::Right});
  text("9");
  script({keys::Enter, keys::F1});
  EXPECT_EQ(run_limited().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 25), "Not Saved: File too large") << session.screen_dump();
  EXPECT_EQ(table(), before);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2);

  // A key closes the message; the grid goes on with the edit.
  script({keys::F1, keys::Right});
  text("9");
  script({keys::Enter, keys::F1, keys::Enter});
  run_limited();
  EXPECT_TRUE(marked_unsaved()) << session.screen_dump();
  EXPECT_EQ(session.text(4, 40, 3), "  9");
  EXPECT_EQ(table(), before);
}

TEST_F(GridlyTest, AReadOnlyTableIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  session.write_file("TEST.DAT", table_of(2));
  std::filesystem::permissions(session.directory() / "TEST.DAT",
                               std::filesystem::perms::owner_read);
  script({keys::F1, keys::Right});
  text("9");
  script({keys::Enter, keys::F1});
  run();
  EXPECT_EQ(session.text(12, 20, 34), "Not Saved: The Table Is Read-Only.");
  EXPECT_EQ(table(), table_of(2));
}

// A stop request (a signal) surfaces in the running number's display as an
// exception: unwinding the save removes the temporary file and leaves the
// table as it was.
TEST(GridlySaveTest, AStopInTheMiddleOfASaveLeavesTheOldTableAndNoTemporaryFile) {
  Session session;
  const std::string old_table = table_of(3000);
  session.write_file("TEST.DAT", old_table);
  gridly::LoadResult loaded = gridly::load_table("TEST.DAT");
  ASSERT_EQ(loaded.outcome, gridly::LoadResult::Outcome::loaded);
  ASSERT_EQ(gridly::commit_entry(loaded.table, 1, 1, 1, "NEW"), gridly::Commit::accepted);
  struct StopRequested {};
  int last_shown = 0;
  EXPECT_THROW(gridly::save_table(loaded.table,
                                  [&](int done) {
                                    last_shown = done;
                                    if (done >= 1500) throw StopRequested{};
                                  }),
               StopRequested);
  EXPECT_GT(last_shown, 0);
  EXPECT_LT(last_shown, 3000);
  EXPECT_EQ(session.read_file("TEST.DAT"), old_table);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// Charts appended to the table after it was loaded (by a program started
// from the shell) stay in it when the grid saves: the grid writes back the
// records it loaded, and what follows them comes from the file as it is.
TEST(GridlySaveTest, ChartsAppendedSinceLoadingSurviveTheSave) {
  struct Case {
    std::string loaded_tail;  // a partial record at loading
  };
  for (const Case& c : {Case{""}, Case{"PARTIAL"}}) {
    SCOPED_TRACE(c.loaded_tail);
    Session session;
    const std::string old_table = table_of(3) + c.loaded_tail;
    session.write_file("TEST.DAT", old_table);
    gridly::LoadResult loaded = gridly::load_table("TEST.DAT");
    ASSERT_EQ(loaded.outcome, gridly::LoadResult::Outcome::loaded);
    ASSERT_EQ(gridly::commit_entry(loaded.table, 2, 1, 1, "NEW"), gridly::Commit::accepted);

    // An append writes chart 4 at the end of record 3, over a partial record.
    const std::string appended = testing::chart_bytes(chart(4)) + testing::chart_bytes(chart(5));
    session.write_file("TEST.DAT", table_of(3) + appended);
    ASSERT_EQ(gridly::save_table(loaded.table), "");

    std::string expected = table_of(3) + appended;
    expected.replace(400, 30, "NEW" + blanks(27));
    EXPECT_EQ(session.read_file("TEST.DAT"), expected);
  }
  // Nothing appended: the partial record goes back as it was read.
  Session session;
  session.write_file("TEST.DAT", table_of(2) + "TAIL");
  gridly::LoadResult loaded = gridly::load_table("TEST.DAT");
  ASSERT_EQ(gridly::commit_entry(loaded.table, 1, 1, 1, "NEW"), gridly::Commit::accepted);
  ASSERT_EQ(gridly::save_table(loaded.table), "");
  EXPECT_EQ(session.read_file("TEST.DAT"), "NEW" + blanks(27) + table_of(2).substr(30) + "TAIL");
}

// The process killed at any moment of a save leaves the old table or the
// new one, never a mix.
TEST(GridlySaveTest, AKilledSaveLeavesTheOldOrTheNewTable) {
  Session session;
  const int charts = 3000;
  const std::string old_table = table_of(charts);
  std::string new_table = old_table;
  for (int r = 0; r < charts; ++r) new_table[static_cast<std::size_t>(r) * 400 + kReservedAt] ^= 1;
  const std::string name = (session.directory() / "TEST.DAT").string();
  for (int attempt = 0; attempt < 8; ++attempt) {
    session.write_file("TEST.DAT", old_table);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      gridly::LoadResult loaded = gridly::load_table(name);
      loaded.table.bytes.assign(new_table.begin(), new_table.end());
      for (;;) {
        if (!gridly::save_table(loaded.table).empty()) ::_exit(1);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + 7 * attempt));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string after = session.read_file("TEST.DAT");
    EXPECT_TRUE(after == old_table || after == new_table) << "attempt " << attempt;
    for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
      if (entry.path().filename() != "TEST.DAT") std::filesystem::remove(entry.path());
    }
  }
}

}  // namespace
}  // namespace quor
