// The system defaults program on the headless backend: its screen, the keys
// of its fields, the checks of the data path, the save, and the menu that
// follows the saved sound setting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lib/sound.h"
#include "menu/menu.h"
#include "tests/support/session.h"
#include "tests/zero/config_fixtures.h"
#include "zero/zero.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::record;
using testing::Session;
using Why = platform::ProgramStopped::Why;

constexpr int kValueColumn = 34;
constexpr int kFieldRows[4] = {0, 12, 14, 16};
constexpr int kFieldWidths[4] = {0, 8, 1, 35};

class ZeroSession : public ::testing::Test {
 protected:
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_zero); }
  std::string value_shown(int field) const {
    return session.text(kFieldRows[field], kValueColumn, kFieldWidths[field]);
  }
  std::string message_shown() const { return session.text(12, 20, 44); }
  int error_sounds() {
    int count = 0;
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  void make_directory(const std::string& name) {
    std::filesystem::create_directories(session.directory() / name);
  }
  std::string config() const { return session.read_file("QUOR-50.CFG"); }

  Session session;
};

TEST_F(ZeroSession, ScreenShowsTheFileAsRead) {
  make_directory("charts");
  session.write_file("QUOR-50.CFG", record("SPARE", "MY DEMO", "Y", "charts/"));
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(8, 9, 63),
            std::string(24, ' ') + "System Defaults" + std::string(24, ' '));
  EXPECT_EQ(session.attribute(8, 9), 0x06);
  EXPECT_EQ(session.text(23, 13, 55), "SPACE - Help  F1 - Save  F2 - Abort  F10 - Shell To DOS");
  EXPECT_EQ(session.attribute(23, 13), 0x1e);
  EXPECT_EQ(session.attribute(23, 19), 0x1f);
  EXPECT_EQ(session.text(12, 14, 20), "Default Data Table: ");
  EXPECT_EQ(session.text(14, 16, 18), "Sound Effects YN: ");
  EXPECT_EQ(session.text(16, 23, 11), "Data Path: ");
  // A blank row between the title bar's rules and the first field.
  EXPECT_EQ(session.text(11, 10, 61), std::string(61, ' '));
  // The table as the modules use it, blanks removed.
  EXPECT_EQ(value_shown(1), "MYDEMO  ");
  EXPECT_EQ(value_shown(2), "Y");
  EXPECT_EQ(value_shown(3), "charts/" + std::string(28, ' '));
  EXPECT_EQ(session.attribute(12, 14), 0x3f);  // field 1 current
  EXPECT_EQ(session.attribute(12, kValueColumn), 0x3e);
  EXPECT_TRUE(machine().cursor_visible());
  EXPECT_EQ(machine().cursor_row(), 12);
  EXPECT_EQ(machine().cursor_column(), kValueColumn);
}

TEST_F(ZeroSession, AMissingFileStartsBlank) {
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(value_shown(1), std::string(8, ' '));
  EXPECT_EQ(value_shown(2), " ");
  EXPECT_EQ(value_shown(3), std::string(35, ' '));
}

TEST_F(ZeroSession, EveryFieldWrittenGivesTheRecordInItsLayout) {
  make_directory("Tables");
  session.write_file("QUOR-50.CFG",
                     std::string("SP\0RE  X", 8) + "OLD     N" + std::string(35, '\0') + "TAIL");
  machine().type_text("natal-2");
  machine().type(keys::Enter);
  machine().type_text("y");
  machine().type(keys::Enter);
  machine().type_text("Tables");
  machine().type(keys::Enter);  // the separator is added and the box says so
  machine().type("x");
  machine().type(keys::F1);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(stopped.target, "quor5.bin");
  // "SP", a zero byte, "RE", two blanks, "X"; "NATAL-2" and a blank; "Y";
  // "Tables/" and 28 blanks; then the bytes after record 1.
  EXPECT_EQ(config(), std::string("SP\0RE  X", 8) + "NATAL-2 " + "Y" + "Tables/" +
                          std::string(28, ' ') + "TAIL");
}

TEST(ZeroSessions, TheSeparatorAddedIsShownAndSaid) {
  for (const bool box_closed : {false, true}) {
    SCOPED_TRACE(box_closed);
    Session one;
    std::filesystem::create_directories(one.directory() / "data" / "natal");
    one.write_config("DEMO", 'N');
    auto& machine = one.backend();
    machine.type(keys::Down);
    machine.type(keys::Down);
    machine.type_text("data\\natal");
    machine.type(keys::Enter);
    if (box_closed) machine.type("x");
    EXPECT_EQ(one.run(run_zero).why, Why::script_exhausted);
    if (!box_closed) {
      EXPECT_EQ(one.text(12, 20, 44), "A Closing \\ Was Added To The Data Path.     ");
      EXPECT_EQ(one.attribute(12, 20), 0x4e);
    } else {
      EXPECT_EQ(one.text(16, kValueColumn, 35), "data\\natal\\" + std::string(24, ' '));
      EXPECT_EQ(one.attribute(16, 23), 0x30);
      EXPECT_EQ(one.attribute(12, 14), 0x3f);  // on to field 1
    }
  }
}

// A session whose data path is "old/" (and whose directory "now" exists),
// "nowhere" typed into the path field and ended with `end`.
void type_missing_path(Session& session, const platform::Key& end) {
  std::filesystem::create_directories(session.directory() / "old");
  std::filesystem::create_directories(session.directory() / "now");
  session.write_config("DEMO", 'N', "old/");
  session.backend().type(keys::Up);  // field 1 -> 3
  session.backend().type_text("nowhere");
  session.backend().type(end);
}

// A path refused on leaving the field says what is taken and stays typed
// in the field, to be corrected; the value stored is still the old one.
TEST(ZeroSessions, AMissingDirectoryIsRefusedAndTheOldPathStays) {
  for (const bool box_closed : {false, true}) {
    SCOPED_TRACE(box_closed);
    Session one;
    type_missing_path(one, keys::Tab);
    if (box_closed) one.backend().type("x");
    EXPECT_EQ(one.run(run_zero).why, Why::script_exhausted);
    if (!box_closed) {
      EXPECT_EQ(one.text(12, 20, 44), "The Data Path Must Be An Existing Directory.");
    } else {
      // The path field is still current, the refused path typed in it.
      EXPECT_EQ(one.text(16, kValueColumn, 35), "nowhere" + std::string(28, ' '));
      EXPECT_EQ(one.attribute(16, 23), 0x3f);
      EXPECT_EQ(one.attribute(16, kValueColumn), 0x5f);
      EXPECT_EQ(one.backend().cursor_row(), 16);
      EXPECT_EQ(one.backend().cursor_column(), kValueColumn + 7);
    }
  }
  // Corrected, it is taken.
  Session corrected;
  type_missing_path(corrected, keys::Tab);
  auto& keyboard = corrected.backend();
  keyboard.type("x");
  for (int i = 0; i < 4; ++i) keyboard.type(keys::Backspace);
  keyboard.type(keys::Tab);
  keyboard.type("x");  // the separator added
  keyboard.type(keys::F1);
  EXPECT_EQ(corrected.run(run_zero).why, Why::handed_over);
  EXPECT_EQ(corrected.read_file("QUOR-50.CFG"), record("", "DEMO", "N", "now/"));
  // F1 then saves the old path.
  Session saved;
  type_missing_path(saved, keys::Enter);
  saved.backend().type("x");
  saved.backend().type(keys::F1);
  EXPECT_EQ(saved.run(run_zero).why, Why::handed_over);
  EXPECT_EQ(saved.read_file("QUOR-50.CFG"), record("", "DEMO", "N", "old/"));
}

TEST_F(ZeroSession, APathWithNoRoomForItsSeparatorIsRefused) {
  const std::string name(35, 'd');
  make_directory(name);
  session.write_config("DEMO", 'N');
  machine().type(keys::Up);
  machine().type_text(name + "e");  // the 36th character is refused
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 8, 58), "The Data Path And Its Closing / Must Fit In 35 Characters.");
  EXPECT_EQ(error_sounds(), 1);
}

TEST(ZeroSessions, FieldsTakeOnlyTheirCharacters) {
  struct Case {
    int field;
    const char* typed;
    const char* shown;
    int refused;
  };
  const Case cases[] = {
      {1, "a.bc:d\\e/f", "ABCDEF", 4},  // "." and ":" and the separators
      {1, "ABCDEFGHI", "ABCDEFGH", 1},
      {2, "xYN", "Y", 2},
      {3, "Data/Sub", "Data/Sub", 0},  // the case as typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Session one;
    one.write_config("", 'N');
    auto& machine = one.backend();
    for (int f = 1; f < c.field; ++f) machine.type(keys::Down);
    machine.type_text(c.typed);
    EXPECT_EQ(one.run(run_zero).why, Why::script_exhausted);
    EXPECT_EQ(one.text(kFieldRows[c.field], kValueColumn,
                       static_cast<int>(std::string_view(c.shown).size())),
              c.shown);
    int refused = 0;
    for (const auto& sound : machine.sounds()) refused += sound.steps == fweet_steps();
    EXPECT_EQ(refused, c.refused);
  }
}

TEST_F(ZeroSession, CtrlDEmptiesAField) {
  make_directory("data");
  session.write_config("DEMO", 'Y', "data/");
  machine().type(keys::CtrlD);
  machine().type(keys::Up);
  machine().type(keys::CtrlD);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::handed_over);
  EXPECT_EQ(config(), record("", "", "Y", ""));
}

TEST_F(ZeroSession, SpaceOpensTheFieldsHelp) {
  session.write_config("DEMO", 'N');
  machine().type(keys::Down);
  machine().type(keys::Space);
  machine().set_idle_limit(5);  // stop while the window waits
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_NE(session.row(7).find("Help On Sound Effects YN: "), std::string::npos);
  EXPECT_EQ(session.text(9, 24, 33), "Enter Y to hear the sound effects");
}

TEST(ZeroSessions, ValuesTheFileHeldAreCheckedAtSave) {
  struct Case {
    std::string file;
    const char* message;
    int current_row;
  };
  const Case cases[] = {
      {record("", "DEMO", "y", ""), "Sound Effects Must Be Answered Y Or N.      ", 14},
      {record("", "DEMO", "", ""), "Sound Effects Must Be Answered Y Or N.      ", 14},
      {record("", "A.B", "N", ""), "That Is Not A Valid Data Table Name.        ", 12},
      {record("", "DEMO", "N", "gone/"), "The Data Path Must Be An Existing Directory.", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Session one;
    one.write_file("QUOR-50.CFG", c.file);
    one.backend().type(keys::F1);
    EXPECT_EQ(one.run(run_zero).why, Why::script_exhausted);
    EXPECT_EQ(one.text(12, 20, 44), c.message);
    EXPECT_EQ(one.read_file("QUOR-50.CFG"), c.file);

    // After the box the field at fault is current, and only it.
    Session closed;
    closed.write_file("QUOR-50.CFG", c.file);
    closed.backend().type(keys::F1);
    closed.backend().type("x");
    EXPECT_EQ(closed.run(run_zero).why, Why::script_exhausted);
    for (const int row : {12, 14, 16}) {
      const int prompt_column = row == 12 ? 14 : row == 14 ? 16 : 23;
      EXPECT_EQ(closed.attribute(row, prompt_column), row == c.current_row ? 0x3f : 0x30) << row;
    }
  }
}

// A path the file held without its separator gets it at F1, and is saved.
TEST_F(ZeroSession, SavingClosesAStoredPath) {
  make_directory("data");
  session.write_config("DEMO", 'N', "data");
  machine().type(keys::F1);
  machine().type("x");  // the box that says so
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_EQ(config(), record("", "DEMO", "N", "data/"));
}

TEST_F(ZeroSession, AFailedSaveKeepsTheOldFileAndTheForm) {
  const std::string old_file = record("SPARE", "OLD", "N", "") + "TAIL";
  session.write_file("QUOR-50.CFG", old_file);
  machine().type_text("NEW");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  platform::ProgramStopped stopped{};
  // No room for record 1.
  ASSERT_NO_FATAL_FAILURE(testing::with_file_size_limit(20, [&] { stopped = run(); }));
  EXPECT_EQ(stopped.why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 8, 47), "The Defaults Could Not Be Saved In QUOR-50.CFG.");
  EXPECT_EQ(config(), old_file);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(session.directory()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ZeroSession, AReadOnlyDirectoryKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string old_file = record("SPARE", "OLD", "N", "");
  session.write_file("QUOR-50.CFG", old_file);
  machine().type(keys::F1);
  std::filesystem::permissions(session.directory(), std::filesystem::perms(0555));
  const platform::ProgramStopped stopped = run();
  std::filesystem::permissions(session.directory(), std::filesystem::perms(0755));
  EXPECT_EQ(stopped.why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 8, 47), "The Defaults Could Not Be Saved In QUOR-50.CFG.");
  EXPECT_EQ(config(), old_file);
}

// A file far beyond its one record (a sparse file can claim gigabytes) is
// never read whole: the form shows its record, and the save refuses to
// copy the rest.
TEST_F(ZeroSession, AHugeFileShowsItsRecordAndIsNotReplaced) {
  const std::string old_file = record("SPARE", "BIG", "Y", "");
  session.write_file("QUOR-50.CFG", old_file);
  const std::filesystem::path file = session.directory() / "QUOR-50.CFG";
  std::filesystem::resize_file(file, std::uintmax_t{8} << 20);
  machine().type(keys::F1);
  machine().set_idle_limit(5);  // stop while the box waits
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 8, 47), "The Defaults Could Not Be Saved In QUOR-50.CFG.");
  EXPECT_EQ(std::filesystem::file_size(file), std::uintmax_t{8} << 20);
  Session form;  // the record shown on the form
  form.write_file("QUOR-50.CFG", old_file);
  std::filesystem::resize_file(form.directory() / "QUOR-50.CFG", std::uintmax_t{8} << 20);
  EXPECT_EQ(form.run(run_zero).why, Why::script_exhausted);
  EXPECT_EQ(form.text(12, kValueColumn, 8), "BIG     ");
  EXPECT_EQ(form.text(14, kValueColumn, 1), "Y");
  std::string start(52, '\0');
  std::ifstream(file, std::ios::binary).read(start.data(), 52);
  EXPECT_EQ(start, old_file);
}

// The menu reads the file when it starts: its help window sounds ZOUT1 only
// once the sound has been saved as on.
TEST(ZeroSessions, TheMenuFollowsTheSavedSoundSetting) {
  for (const char* flag : {"Y", "N"}) {
    SCOPED_TRACE(flag);
    Session one;
    one.write_config("DEMO", *flag == 'Y' ? 'N' : 'Y');
    auto& machine = one.backend();
    machine.type(keys::Down);
    machine.type(flag);
    machine.type(keys::Enter);
    machine.type(keys::F1);
    ASSERT_EQ(one.run(run_zero).why, Why::handed_over);
    machine.clear_sounds();
    machine.type("H");
    EXPECT_EQ(one.run(run_menu).why, Why::script_exhausted);
    const bool zout1 = !machine.sounds().empty() && machine.sounds()[0].steps == zout1_steps();
    EXPECT_EQ(zout1, *flag == 'Y');
  }
}

}  // namespace
}  // namespace quor
