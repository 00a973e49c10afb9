// The user defaults program on the headless backend: its screen, the tests
// Enter makes, and "user.def" as created, read and saved.
#include "perset/perset.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "lib/sound.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using Why = platform::ProgramStopped::Why;

// A new file puts all seven items on one line, while a save writes one item to a line, as saved()
// does. The layout therefore tells which of the two wrote the file.
constexpr const char* kFirstRun = "\"\",\"\",\"\",\"9\",\"Y\",\"Y\",\"N\"\r\n";

// Value positions: prompt column + prompt length.
struct Shown {
  // Where a field's value starts and how many characters of it the tests compare.
  int row, column, width;
};
// Field 1's prompt begins at column 19 and has 18 characters, which puts its value at 37. Fields
// are numbered from 1, so field n is entry n - 1.
constexpr Shown kValues[7] = {{7, 37, 6},  {9, 37, 7},  {11, 37, 5}, {13, 37, 1},
                              {15, 37, 1}, {17, 37, 1}, {19, 37, 1}};

// The exact bytes a save produces: each value in double quotes on its own line, ended by a
// carriage return and line feed.
std::string saved(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& value : values) text += "\"" + value + "\"\r\n";
  return text;
}

// Tests queue all their keys first and then call run(). The program works through them until it
// hands over to another program or runs out of keys (script_exhausted), and the screen, sounds and
// files it leaves are then examined.
class DefaultsTest : public ::testing::Test {
 protected:
  // 'N' turns off the help window's sweeps, but refused keys still sound their error, which
  // error_sounds() counts.
  void SetUp() override { session.write_config("", 'N'); }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_perset); }
  std::string value_shown(int field) {
    const Shown& at = kValues[field - 1];
    return session.text(at.row, at.column, at.width);
  }
  int error_sounds() {
    int count = 0;
    // The comparison adds 1 for each sound with the steps of fweet_steps(); other sounds add
    // nothing.
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }

  Session session;
};

TEST_F(DefaultsTest, FirstRunCreatesTheFileAndShowsItsValues) {
  EXPECT_EQ(run().why, Why::script_exhausted);
  // The file is written at the start, without F1: no key was queued.
  EXPECT_EQ(session.read_file("user.def"), kFirstRun);
  // Latitude and longitude are stored as empty texts but displayed as numbers, so an empty value
  // reads 0.00.
  EXPECT_EQ(value_shown(1), "  0.00");
  EXPECT_EQ(value_shown(2), "   0.00");
  EXPECT_EQ(value_shown(3), "     ");  // the zone is a text: none yet
  EXPECT_EQ(value_shown(4), "9");
  EXPECT_EQ(value_shown(5), "Y");
  EXPECT_EQ(value_shown(6), "Y");
  EXPECT_EQ(value_shown(7), "N");
  // Field 1 is current: prompt 15 on 3, value 14 on 3, block cursor there.
  EXPECT_EQ(session.attribute(7, 19), 0x3f);
  EXPECT_EQ(session.attribute(7, 37), 0x3e);
  // The prompts of the other fields are 0 on 3.
  EXPECT_EQ(session.attribute(9, 18), 0x30);
  EXPECT_TRUE(machine().cursor_visible());
  EXPECT_EQ(machine().cursor_row(), 7);
  EXPECT_EQ(machine().cursor_column(), 37);
}

TEST_F(DefaultsTest, ScreenHasItsTitleLineFormWindowAndKeyBar) {
  // How the run ended does not matter here; only the screen it left is looked at.
  run();
  EXPECT_EQ(session.text(3, 11, 61),
            "                       User Defaults                         ");
  EXPECT_EQ(session.attribute(3, 11), 0x06);
  // Column 71 is the last of the 61 that start at column 11, so the bar has to reach its full
  // width.
  EXPECT_EQ(session.attribute(3, 71), 0x06);
  EXPECT_EQ(session.text(4, 11, 61), std::string(61, '_'));
  EXPECT_EQ(session.attribute(4, 11), 0x0e);
  EXPECT_EQ(session.text(5, 11, 61), std::string(61, '_'));
  EXPECT_EQ(session.attribute(5, 11), 0x3e);
  // The form window's blank border below its interior.
  EXPECT_EQ(session.text(20, 11, 61), std::string(61, ' '));
  EXPECT_EQ(session.attribute(20, 11), 0x3f);
  EXPECT_EQ(session.text(23, 4, 73),
            "SPACE - Help  F1 - Save  F2 - Abort  F3 - List Houses  F10 - Shell To DOS");
  EXPECT_EQ(session.attribute(23, 4), 0x1e);   // "SPACE " 14 on 1
  EXPECT_EQ(session.attribute(23, 10), 0x1f);  // "- Help  " 15 on 1
  EXPECT_EQ(session.text(7, 19, 18), "Default Latitude: ");
  EXPECT_EQ(session.text(19, 16, 21), "Default Uranians YN: ");
}

// Each case moves to a field, types, ends the entry and saves with F1.
TEST(DefaultsEntries, EnterTestsTheValueAndTheCursorKeysDoNot) {
  struct Case {
    int field;
    const char* typed;
    platform::Key end;
    const char* stored;  // in the saved file
    int error_sounds;
  };
  // Enter refuses a value outside its field's limits, while the cursor keys store it untested: 67
  // is refused with Enter but kept with Down or Up. The latitude limit is 66.33 either way, the
  // limits themselves included, and longitude goes up to 180. House systems run from 1 to 9, and
  // the last three fields take Y or N. Letters are stored in capitals.
  const Case cases[] = {
      {1, "67", keys::Enter, "", 1},     {1, "67", keys::Down, "67", 0},
      {1, "67", keys::Up, "67", 0},      {1, "-66.33", keys::Enter, "-66.33", 0},
      {1, "60.10", keys::Enter, "60.10", 0},  // Helsinki
      {1, "66.34", keys::Enter, "", 1},  {2, "-180", keys::Enter, "-180", 0},
      {2, "-180.1", keys::Enter, "", 1}, {2, "180", keys::Enter, "180", 0},
      // The zone as the chart calculation reads it: hours and minutes (minutes
      // below 60, -14.00 to 14.00), or a zone's name.
      {3, "-5", keys::Enter, "-5", 0},   {3, "-5.30", keys::Enter, "-5.30", 0},
      {3, "12.5", keys::Enter, "12.5", 0},  // 12 h 50 min
      {3, "-14", keys::Enter, "-14", 0}, {3, "14.01", keys::Enter, "", 1},
      {3, "5.60", keys::Enter, "", 1},   {3, "5.3.1", keys::Enter, "", 1},
      {3, "europe/london", keys::Enter, "EUROPE/LONDON", 0},
      {3, "AMERICA/PORT-AU-PRINCE", keys::Enter, "AMERICA/PORT-AU-PRINCE", 0},
      {3, "5.3X", keys::Enter, "", 1},   {3, "EUROPE.LONDON", keys::Enter, "", 1},
      {3, "14.01", keys::Tab, "14.01", 0}, {4, "0", keys::Enter, "9", 1},
      {4, "5", keys::Enter, "5", 0},     {4, "A", keys::Enter, "9", 1},
      {5, "y", keys::Enter, "Y", 0},     {5, "n", keys::Enter, "N", 0},
      {5, "X", keys::Enter, "Y", 1},     {6, "X", keys::Right, "X", 0},
      {7, "Y", keys::Enter, "Y", 0},     {7, "1", keys::Enter, "N", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
    // A new session for every case, so that no case reads the user.def saved by the one before.
    Session session;
    session.write_config("", 'N');
    auto& machine = session.backend();
    // Field 1 is current at the start, so field n takes n - 1 moves. Passing through a field
    // without typing changes nothing.
    for (int f = 1; f < c.field; ++f) machine.type(keys::Down);
    machine.type_text(c.typed);
    machine.type(c.end);
    machine.type(keys::F1);
    const platform::ProgramStopped stopped = session.run(run_perset);
    // A successful save ends the program by handing over to its target; a failed one would leave
    // the form waiting instead.
    EXPECT_EQ(stopped.why, Why::handed_over);
    EXPECT_EQ(stopped.target, "quor5.bin");
    // Starts from the first-run values, so a refused entry has to leave "", "9", "Y" or "N" in its
    // field, which is what the table gives as stored.
    std::vector<std::string> values = {"", "", "", "9", "Y", "Y", "N"};
    values[static_cast<std::size_t>(c.field - 1)] = c.stored;
    EXPECT_EQ(session.read_file("user.def"), saved(values));
    int errors = 0;
    for (const auto& sound : machine.sounds()) errors += sound.steps == fweet_steps();
    EXPECT_EQ(errors, c.error_sounds);
  }
}

TEST_F(DefaultsTest, RefusedEntryKeepsTheValueAndMovesOn) {
  machine().type_text("67");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(value_shown(1), "  0.00");
  // Field 1 has lost its highlight: a refusal does not hold the user in the field.
  EXPECT_EQ(session.attribute(7, 19), 0x30);
  EXPECT_EQ(session.attribute(9, 18), 0x3f);  // field 2 is current
}

TEST_F(DefaultsTest, MovingWrapsAroundTheSevenFields) {
  machine().type(keys::Up);  // field 1 -> 7
  machine().type_text("Y");
  machine().type(keys::Down);  // stored; 7 -> 1
  machine().type_text("12");
  // Each move has to store what was typed before leaving the field; otherwise the saved file would
  // miss the Y of field 7 or the 12 of field 1.
  machine().type(keys::ShiftTab);  // stored; 1 -> 7
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(session.read_file("user.def"), saved({"12", "", "", "9", "Y", "Y", "Y"}));
}

TEST_F(DefaultsTest, CharacterSetIsFortyFiveToNinetySix) {
  machine().type(keys::Down);
  // The codes are 45, 46, 47 and 96, both ends of the range, and then 44, just below it.
  machine().type_text("-./`,");  // the comma is refused
  // Down stores the entry without testing it as a longitude, so the accepted characters can be
  // read back from the file.
  machine().type(keys::Down);
  machine().type_text("\"");  // so is a double quote
  machine().type(keys::F4);   // and every extended key without a use here
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(session.read_file("user.def"), saved({"", "-./`", "", "9", "Y", "Y", "N"}));
  // One sound each for the comma, the double quote and F4.
  EXPECT_EQ(error_sounds(), 3);
}

TEST_F(DefaultsTest, FullEntryAndEmptyBackspaceSoundTheError) {
  // Latitude takes six characters, so the 7 is refused with the first error sound and the entry
  // stays 123456. Two backspaces then leave 1234.
  machine().type_text("1234567");  // the 7th does not fit the latitude
  machine().type(keys::Backspace);
  machine().type(keys::Backspace);
  machine().type(keys::Down);
  machine().type(keys::Backspace);  // nothing typed here
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(session.read_file("user.def"), saved({"1234", "", "", "9", "Y", "Y", "N"}));
  // The other sound comes from the backspace in field 2, where there is nothing to delete.
  EXPECT_EQ(error_sounds(), 2);
}

TEST_F(DefaultsTest, BackspaceRewritesTheEntryFollowedByOneBlank) {
  machine().type_text("123");
  machine().type(keys::Backspace);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(value_shown(1), "12    ");
  // The value starts at column 37, so after two remaining characters the cursor stands at 39.
  EXPECT_EQ(machine().cursor_column(), 39);
}

TEST_F(DefaultsTest, UnendedEntryIsNotSaved) {
  session.write_file("user.def", saved({"1", "2", "3", "4", "N", "N", "Y"}));
  // No Enter or cursor key ends this entry, so F1 saves the 1 the field already held, not 45.
  machine().type_text("45");
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(session.read_file("user.def"), saved({"1", "2", "3", "4", "N", "N", "Y"}));
}

TEST_F(DefaultsTest, F2LeavesTheFileUnchanged) {
  // A save would rewrite this as seven lines and drop the eighth item and the stray blanks.
  // Finding the same bytes afterwards shows that nothing was written.
  const std::string odd = "\"51.30\",\"-0.07\" , \"0\",\"2\"\r\n\"N\",\"Y\",\"Y\",\"extra\"\r\n";
  session.write_file("user.def", odd);
  machine().type_text("10");
  // The 10 is accepted into the form first, so F2 has a real change to discard.
  machine().type(keys::Enter);
  machine().type(keys::F2);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(stopped.target, "quor5.bin");
  EXPECT_EQ(session.read_file("user.def"), odd);
}

TEST_F(DefaultsTest, ValuesAreReadAcrossCommasAndLineEnds) {
  // Commas and line ends separate items alike, so values may be split over lines in any grouping.
  session.write_file("user.def",
                     "\"51.30\",\"-0.07\"\r\n\"-5\"\r\n\"2\",\"N\"\r\n\"Y\"\r\n\"Y\"\r\n");
  EXPECT_EQ(run().why, Why::script_exhausted);
  // Numbers are set to the right with two decimals, six characters for latitude and seven for
  // longitude. The zone is a text and starts at the left.
  EXPECT_EQ(value_shown(1), " 51.30");
  EXPECT_EQ(value_shown(2), "  -0.07");
  EXPECT_EQ(value_shown(3), "-5   ");
  EXPECT_EQ(value_shown(4), "2");
  EXPECT_EQ(value_shown(5), "N");
  EXPECT_EQ(value_shown(6), "Y");
  EXPECT_EQ(value_shown(7), "Y");
}

TEST(DefaultsFile, ShortOrGarbledFileIsMadeAnew) {
  // Each of these yields fewer than seven complete items. None is used in part: the whole file is
  // replaced by the first-run values.
  const char* contents[] = {
      "",
      "garbage\r\n",
      "\"1\",\"2\"\r\n",
      "\"1\",\"2\",\"3\",\"4\",\"Y\",\"Y\"\r\n",      // six items
      "\"1\",\"2\",\"3\",\"4\",\"Y\",\"Y\",\"N\r\n",  // the seventh never closes
  };
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    Session session;
    session.write_config("", 'N');
    session.write_file("user.def", content);
    EXPECT_EQ(session.run(run_perset).why, Why::script_exhausted);
    EXPECT_EQ(session.read_file("user.def"), kFirstRun);
    // The 9 comes from the first-run values; the longer contents above have a 4 in this place.
    EXPECT_EQ(session.text(13, 37, 1), "9");
  }
}

TEST(DefaultsFile, ParsingTakesTheFirstSevenQuotedItems) {
  // An empty pair of quotes still counts as an item, a blank inside the quotes is kept, and the
  // eighth item is ignored.
  const std::optional<UserDefaults> values =
      parse_user_defaults("\"a\",\"\"\r\n\"c d\",\"4\",\"5\",\"6\",\"7\",\"8\"\r\n");
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(*values, (UserDefaults{"a", "", "c d", "4", "5", "6", "7"}));
  EXPECT_FALSE(parse_user_defaults("\"1\",\"2\",\"3\"").has_value());
}

TEST_F(DefaultsTest, FailedSaveIsReportedAndTheFormStays) {
  // A directory in the file's place: it can be neither read nor replaced.
  std::filesystem::create_directory(session.directory() / "user.def");
  machine().type(keys::F1);
  // The program is still waiting at the message instead of handing over, so the user does not lose
  // the form.
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 44), "The Defaults Could Not Be Saved In user.def.");
  EXPECT_TRUE(std::filesystem::is_directory(session.directory() / "user.def"));
  EXPECT_EQ(machine().handed_over_to(), "");
}

TEST_F(DefaultsTest, FormGoesOnAfterAFailedSave) {
  std::filesystem::create_directory(session.directory() / "user.def");
  machine().type(keys::F1);
  machine().type(keys::Enter);  // closes the message
  // Typed after the message closes, this has to land in field 1, showing that the form kept its
  // place.
  machine().type_text("5");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(value_shown(1), "  5.00");
}

// Odd things in user.def's place: a pipe (which once hung the open), a link
// to an endless device (which was read whole), a link to another file. The
// form starts from the first-run values without waiting, and what the name
// points to is left alone.
TEST_F(DefaultsTest, APipeOrADeviceInPlaceOfTheFileIsNotReadOrReplaced) {
  namespace fs = std::filesystem;
  const fs::path file = session.directory() / "user.def";
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here, so a plain open would never return.
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(value_shown(4), "9");
  EXPECT_TRUE(fs::is_fifo(file));

  // The name has to be free before the link can be made. The second run uses the same session.
  fs::remove(file);
  fs::create_symlink("/dev/zero", file);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(value_shown(5), "Y");
  // is_symlink looks at the link itself, not at what it leads to, so a regular file put in its
  // place would be noticed.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

// Saving through a link replaces the file the link points to; the link
// stays a link.
TEST_F(DefaultsTest, SavingThroughALinkKeepsTheLink) {
  namespace fs = std::filesystem;
  fs::create_directory(session.directory() / "keep");
  session.write_file("keep/real.def", kFirstRun);
  // The relative target is resolved from the link's own directory, so it means keep/real.def
  // inside the session directory.
  fs::create_symlink("keep/real.def", session.directory() / "user.def");
  machine().type_text("5");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  // Renaming a new file over the name user.def would turn the link into a regular file and leave
  // keep/real.def with its old contents. This check and the next catch both.
  EXPECT_TRUE(fs::is_symlink(session.directory() / "user.def"));
  EXPECT_EQ(session.read_file("keep/real.def"), saved({"5", "", "", "9", "Y", "Y", "N"}));
}

// A file the user may not write is not replaced behind its back.
TEST_F(DefaultsTest, AFileTheUserMayNotWriteIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the superuser";
  session.write_file("user.def", kFirstRun);
  // Only the file is made read-only. The directory stays writable, so replacing the file by a
  // rename would still succeed; the program has to look at the file's own permission.
  std::filesystem::permissions(session.directory() / "user.def",
                               std::filesystem::perms::owner_read);
  machine().type_text("5");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 44), "The Defaults Could Not Be Saved In user.def.");
  // The 5 accepted into the form must not have reached the file.
  EXPECT_EQ(session.read_file("user.def"), kFirstRun);
}

// --- Help and the house list ---------------------------------------------------

TEST_F(DefaultsTest, SpaceShowsTheFieldsHelpUnderItsPrompt) {
  // Ends the run before the help window's fifteen seconds are up, so that the window is still on
  // the screen to be read.
  machine().set_idle_limit(1);
  machine().type(keys::Down);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  // The title sits in the top frame line.
  EXPECT_NE(session.row(7).find("Help On Default Longitude: "), std::string::npos);
  EXPECT_EQ(session.text(9, 24, 35), "The  Default Longitude should  be a");
  EXPECT_EQ(session.text(15, 24, 30), "Please read the documentation.");
  EXPECT_EQ(session.attribute(9, 24), 0x0a);
}

TEST_F(DefaultsTest, HelpDiscardsTheTypedEntry) {
  machine().type_text("12");
  machine().type(keys::Space);
  machine().type(keys::Enter);  // closes the help window
  // After the help nothing is typed, and Enter on an empty entry leaves the value alone. Had the
  // 12 survived the help, this key would have stored it.
  machine().type(keys::Enter);  // an empty entry: nothing stored
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(session.read_file("user.def"), saved({"", "", "", "9", "Y", "Y", "N"}));
}

TEST_F(DefaultsTest, HelpClosesByItselfAfterFifteenSeconds) {
  machine().type(keys::Space);
  // At 20 seconds the window has already closed by itself, so the 5 goes to the field. In an open
  // window it would not be entered, and the file would keep an empty latitude.
  machine().type_at(20, "5");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(session.read_file("user.def"), saved({"5", "", "", "9", "Y", "Y", "N"}));
}

TEST_F(DefaultsTest, F3ListsTheHouseSystems) {
  machine().set_idle_limit(1);
  machine().type(keys::F3);
  EXPECT_EQ(run().why, Why::script_exhausted);
  const char* houses[] = {"1 - Meridian",      "2 - Regiomontanus", "3 - Porphyry",
                          "4 - Equal (Fixed)", "5 - Morinus",       "6 - Kock",
                          "7 - Topocentric",   "8 - Campanus",      "9 - Placidus"};
  // The nine systems stand on rows 8 to 16, one to a row, numbered as field 4 expects them.
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(session.text(7 + n, 26, static_cast<int>(std::string(houses[n - 1]).size())),
              houses[n - 1]);
  }
  EXPECT_EQ(session.attribute(8, 26), 0x06);
}

TEST_F(DefaultsTest, ShellAndHouseListReturnToTheSameField) {
  machine().type(keys::Down);
  // The 7 and the 8 are each dropped by the key that follows, F10 and F3. Only the 9, typed after
  // the list closes, is stored, and it lands in field 2, where the editing began.
  machine().type_text("7");
  machine().type(keys::F10);
  machine().type_text("8");
  machine().type(keys::F3);
  machine().type(keys::Enter);  // closes the list
  machine().type_text("9");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  // F10 opens the shell once, and the form goes on afterwards.
  EXPECT_EQ(machine().shells().size(), 1u);
  EXPECT_EQ(session.read_file("user.def"), saved({"", "9", "", "9", "Y", "Y", "N"}));
}

TEST(DefaultsSound, HelpPlaysItsSweepsOnlyWithSoundOn) {
  // The same two keys are played with the sound flag on and off, so the flag alone accounts for
  // the difference.
  for (char flag : {'Y', 'N'}) {
    Session session;
    session.write_config("", flag);
    session.backend().type(keys::Space);
    session.backend().type(keys::Enter);
    session.run(run_perset);
    const auto& sounds = session.backend().sounds();
    if (flag == 'Y') {
      // One sweep when Space opens the window and another when Enter closes it, in that order.
      ASSERT_EQ(sounds.size(), 2u);
      EXPECT_EQ(sounds[0].steps, zout1_steps());
      EXPECT_EQ(sounds[1].steps, zout2_steps());
    } else {
      EXPECT_TRUE(sounds.empty());
    }
  }
}

}  // namespace
}  // namespace quor
