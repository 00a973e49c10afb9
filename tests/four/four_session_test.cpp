// Whole sessions of FOUR on the headless backend: the orb form, the tests
// an entry must pass, help, and orbs.def as saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "four/four.h"
#include "lib/sound.h"
#include "lib/window.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

// The first run writes all nine orbs on one line with commas between them and a single CRLF at the
// end. A save with F1 writes one orb to a line, so a test can tell from the bytes which of the two
// wrote the file.
constexpr const char* kFirstRun = "\"8\",\"8\",\"8\",\"7\",\"6\",\"3\",\"2\",\"2\",\"2\"\r\n";
constexpr int kValueColumn = 49;

// Builds the bytes that F1 leaves in orbs.def: saved({"8", "2"}) gives "8" and "2", quotes
// included, on two lines that both end in CRLF.
std::string saved(const std::vector<std::string>& orbs) {
  std::string text;
  for (const std::string& orb : orbs) text += "\"" + orb + "\"\r\n";
  return text;
}

// A test queues its keys first, then run() plays them against the form, and the screen, sounds and
// files are checked afterwards. A run that ends with script_exhausted was still in the form when
// the keys gave out; handed_over means the form was left.
class FourSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session.write_config("", 'N'); }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_four); }
  // Field 1 is on row 8 and field 9 on row 16. Five columns are read, so a cleared field compares
  // equal to five blanks.
  std::string value_shown(int field) { return session.text(7 + field, kValueColumn, 5); }
  int error_sounds() {
    int count = 0;
    // The comparison adds 1 for a sound whose whole step sequence is the error sound's, and 0 for
    // another.
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  Session session;
};

TEST_F(FourSessionTest, FirstRunWritesTheDefaultsAndShowsThem) {
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.read_file("orbs.def"), kFirstRun);
  EXPECT_EQ(session.text(3, 11, 61),
            "                         Orb Tables                          ");
  EXPECT_EQ(session.text(23, 13, 55), "SPACE - Help  F1 - Save  F2 - Abort  F10 - Shell To DOS");
  const char* const prompts[] = {"Conjunction Orb: ", "Opposition Orb: ", "Trine Orb: ",
                                 "Square Orb: ",      "Sextile Orb: ",    "Quincunx Orb: ",
                                 "Semisextile Orb: ", "Semisquare Orb: ", "Sesquiquadrate Orb: "};
  const char* const shown[] = {" 8.00", " 8.00", " 8.00", " 7.00", " 6.00",
                               " 3.00", " 2.00", " 2.00", " 2.00"};
  for (int field = 1; field <= 9; ++field) {
    const std::string prompt = prompts[field - 1];
    // The prompts are right-aligned against the values: "Trine Orb: " has 11 characters and so
    // starts at column 49 - 11 = 38.
    const int column = kValueColumn - static_cast<int>(prompt.size());
    EXPECT_EQ(session.text(7 + field, column, static_cast<int>(prompt.size())), prompt);
    EXPECT_EQ(value_shown(field), shown[field - 1]);
  }
  // Column 32 is where the 17 characters of "Conjunction Orb: " begin, so this reads the colour of
  // the prompt, not of the value.
  EXPECT_EQ(session.attribute(8, 32), 0x3f);  // field 1 current
  EXPECT_EQ(machine().cursor_row(), 8);
  EXPECT_EQ(machine().cursor_column(), kValueColumn);
}

TEST_F(FourSessionTest, TheTrinesOrbChangedAndSaved) {
  machine().type(keys::Down);
  machine().type(keys::Down);
  // Two Downs lead from field 1 to field 3. The typed 2 replaces the 8 that stood there instead of
  // being added to it.
  machine().type_text("2");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(stopped.target, "quor5.bin");
  EXPECT_EQ(session.read_file("orbs.def"), saved({"8", "8", "2", "7", "6", "3", "2", "2", "2"}));
}

// An orb outside 0 to 15 is refused on every way out of the field, with a
// message saying what is taken; it stays typed in the field to be
// corrected, and the form moves on only with an orb it takes.
TEST_F(FourSessionTest, ARefusedOrbStaysInTheFieldToBeCorrected) {
  // Three sessions are run for each key, because the screen can be examined just once a script has
  // ended: with the message up, after it is closed, and after the correction.
  for (const platform::Key& way_out : {keys::Enter, keys::Down, keys::Tab, keys::Up}) {
    SCOPED_TRACE(::testing::PrintToString(way_out));
    Session box;
    box.write_config("", 'N');
    box.backend().type_text("16");
    box.backend().type(way_out);
    // No key is left to close the message, so the script runs out with the box still on the
    // screen.
    EXPECT_EQ(box.run(run_four).why, Why::script_exhausted);
    EXPECT_EQ(box.text(12, 20, 38), "The Orb Must Be A Number From 0 To 15.");

    Session fresh;
    fresh.write_config("", 'N');
    auto& keyboard = fresh.backend();
    keyboard.type_text("16");
    keyboard.type(way_out);
    keyboard.type("x");  // the box
    EXPECT_EQ(fresh.run(run_four).why, Why::script_exhausted);
    EXPECT_EQ(fresh.text(8, kValueColumn, 5), "16   ");
    EXPECT_EQ(fresh.attribute(8, kValueColumn), 0x5f);
    EXPECT_EQ(keyboard.cursor_row(), 8);
    // The cursor stands behind the two typed characters, so the next key goes on editing the
    // refused entry.
    EXPECT_EQ(keyboard.cursor_column(), kValueColumn + 2);

    Session corrected;
    corrected.write_config("", 'N');
    corrected.backend().type_text("16");
    corrected.backend().type(way_out);
    corrected.backend().type("x");
    corrected.backend().type(keys::Backspace);  // "1" is taken
    // The key refused with 16 now leaves the field with 1, and F1 saves from whichever field it
    // led to.
    corrected.backend().type(way_out);
    corrected.backend().type(keys::F1);
    EXPECT_EQ(corrected.run(run_four).why, Why::handed_over);
    EXPECT_EQ(corrected.read_file("orbs.def"),
              saved({"1", "8", "8", "7", "6", "3", "2", "2", "2"}));
  }
}

// The bounds themselves are taken; a refusal needs no error sound.
TEST_F(FourSessionTest, TheBoundsAreTakenAfterARefusal) {
  machine().type_text("15.5");
  machine().type(keys::Down);
  machine().type("x");
  // 15.5 lies just above the upper bound; the two Backspaces remove "5" and ".", which leaves 15.
  machine().type(keys::Backspace);
  machine().type(keys::Backspace);
  machine().type(keys::Down);  // 15, the largest orb
  machine().type_text("0");    // field 2: the aspect not used
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(error_sounds(), 0);
  EXPECT_EQ(session.read_file("orbs.def"), saved({"15", "0", "8", "7", "6", "3", "2", "2", "2"}));
}

TEST_F(FourSessionTest, OnlyDigitsAndOnePointAreTyped) {
  // The characters that are taken, 1 . 2 5, make up 1.25, and the three refused ones sound the
  // error once each.
  machine().type_text("1.2.5A-");  // the second ".", "A" and "-" refused
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(error_sounds(), 3);
  EXPECT_EQ(session.read_file("orbs.def"), saved({"1.25", "8", "8", "7", "6", "3", "2", "2", "2"}));
}

TEST_F(FourSessionTest, AbortLeavesTheFileAsItWas) {
  const std::string before = saved({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  // Nine values that differ from the defaults in every place but none that is invalid: a file the
  // form rejected would be overwritten with the defaults and fail the comparison below.
  session.write_file("orbs.def", before);
  machine().type_text("5");
  // Enter makes the form take the 5, so F2 has to drop an accepted change and not merely a
  // half-typed one.
  machine().type(keys::Enter);
  machine().type(keys::F2);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(session.read_file("orbs.def"), before);
  EXPECT_EQ(value_shown(1), "     ");  // the screen was cleared on the way out
}

TEST_F(FourSessionTest, AnInvalidFileIsReplacedByTheDefaults) {
  // Three orbs where nine are needed. No key is typed, so the replacement happens while the form
  // starts, without a save.
  session.write_file("orbs.def", "\"8\",\"8\",\"8\"\r\n");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.read_file("orbs.def"), kFirstRun);
  EXPECT_EQ(value_shown(4), " 7.00");
}

// Opening a FIFO for reading normally blocks until a writer appears, so a form that tried it at
// the start would hang here.
TEST_F(FourSessionTest, ASaveThatFailsKeepsTheForm) {
  // A FIFO of that name: never read, never replaced.
  ASSERT_EQ(::mkfifo((session.directory() / "orbs.def").c_str(), 0600), 0);
  machine().type(keys::F1);
  // A successful F1 would end in handed_over; running out of keys shows that the form stayed open.
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 40), "The Orbs Could Not Be Saved In orbs.def.");
  EXPECT_TRUE(std::filesystem::is_fifo(session.directory() / "orbs.def"));
}

TEST_F(FourSessionTest, ShellReturnsToTheFieldWithTheEntryDiscarded) {
  machine().type_text("5");
  machine().type(keys::F10);
  machine().type(keys::Enter);  // an empty entry: the orb stays
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(machine().shells().size(), 1u);
  // If the 5 had survived the shell, Enter would have stored it as the first orb. The values equal
  // the defaults, but the one-to-a-line layout shows that F1 wrote them.
  EXPECT_EQ(session.read_file("orbs.def"), saved({"8", "8", "8", "7", "6", "3", "2", "2", "2"}));
}

TEST_F(FourSessionTest, SpaceShowsTheFieldsHelp) {
  machine().set_idle_limit(1);
  machine().type(keys::Down);
  machine().type(keys::Down);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  // The title uses the field's prompt unchanged, which is why a colon and a blank stand before the
  // bracket.
  EXPECT_NE(session.row(7).find("[Help On Trine Orb: ]"), std::string::npos);
  EXPECT_EQ(session.text(9, 24, 29), "The Trine sets two points 120");
  EXPECT_EQ(session.attribute(9, 24), attribute_of(10, 0));
  // Every line within the window (columns 24 to 60).
  for (int row = 9; row <= 15; ++row) EXPECT_EQ(session.text(row, 61, 1), "\xBA") << row;
}

TEST_F(FourSessionTest, EveryHelpTextFitsItsWindow) {
  for (int field = 1; field <= 9; ++field) {
    Session fresh;
    fresh.write_config("", 'N');
    fresh.backend().set_idle_limit(1);
    // Field 1 needs no Down and field 9 needs eight.
    for (int down = 1; down < field; ++down) fresh.backend().type(keys::Down);
    fresh.backend().type(keys::Space);
    EXPECT_EQ(fresh.run(run_four).why, Why::script_exhausted);
    for (int row = 9; row <= 16; ++row) {
      // Column 61 holds the window's right frame, a double vertical line in the DOS character set;
      // a help line running past column 60 would overwrite it.
      EXPECT_EQ(fresh.text(row, 61, 1), "\xBA") << field << " " << row;
      // The text starts at column 24, so the two columns before it must stay blank.
      EXPECT_EQ(fresh.text(row, 22, 2), "  ") << field << " " << row;
    }
  }
}

}  // namespace
}  // namespace quor
