/*
 * Drives the main menu on a headless machine: a test prepares a session with its settings, files
 * and scripted keys, runs the menu until the program stops, and then inspects what is left behind.
 * A run whose keys are used up ends as script_exhausted, so the screen read afterwards is the one
 * on which the program was waiting for another key. Starting a module ends the run as handed_over
 * instead, with the file in its target. Tests for an unchanged or restored screen compare the
 * whole display with that of a separate run made by screen_after. Settings, drive figures and
 * forced failures must be in place before the run.
 */
#include <gtest/gtest.h>

#include "lib/sound.h"
#include "tests/menu/menu_support.h"

namespace quor {
namespace {

using namespace menu_testing;

// Indexed together with kMainItems, so the order here must follow the rows there. Each text is 22
// characters, filling columns 4 to 25, with the key that picks the item next to last.
const std::vector<std::string> kMainTexts = {
    " Set Up             1 ", " Listings Menu      2 ", " Calculations Menu  3 ",
    " Maintenance Menu   4 ", " Table To ASCII     5 ", " Synastry           6 ",
    " 2nd Progressions   7 ", " EXIT QUOR-5.0      E ",
};
// One column wider than an item text: it covers columns 4 to 26, the last of which is the box
// border on item rows.
const std::string kUnderline(23, '_');

TEST(MenuStartUp, ScreenAsTheUserFirstSeesIt) {
  Session session;
  session.write_config("DEMO", 'N');
  // With no keys the run ends at the first wait for one, so nothing has yet changed the picture
  // first drawn.
  run_keys(session, {});

  // Single frame in 15 on 1 with the free-space line on its top border.
  EXPECT_EQ(session.text(1, 1, 1), "\xDA");
  // The corners are single-line characters of code page 437, written as byte values because
  // display memory holds bytes.
  EXPECT_EQ(session.text(1, 80, 1), "\xBF");
  EXPECT_EQ(session.text(25, 1, 1), "\xC0");
  EXPECT_EQ(session.text(25, 80, 1), "\xD9");
  EXPECT_EQ(session.attribute(1, 1), kWhiteOnBlue);
  // The figure equals 4 x 40000 x 512, the first case of the free-space test below. The text takes
  // columns 46 to 79 and so stops just short of the corner in column 80.
  EXPECT_EQ(session.text(1, 46, 34), "[Free Disk Space C:    81,920,000]");
  EXPECT_EQ(session.attribute(1, 46), kWhiteOnBlue);
  EXPECT_EQ(session.attribute(1, 79), kWhiteOnBlue);

  // Title bar: row 2, columns 4 to 26, brown on black.
  EXPECT_EQ(session.text(2, 4, 23), "       Main Menu       ");
  // An attribute holds the background in its high digit and the foreground in its low one. Both
  // ends and the middle of the bar are sampled; columns 3 and 27 after it show that the bar is no
  // wider.
  for (int column : {4, 11, 26}) EXPECT_EQ(session.attribute(2, column), 0x06) << column;
  EXPECT_EQ(session.attribute(2, 3), kWhiteOnBlue);
  EXPECT_EQ(session.attribute(2, 27), kWhiteOnBlue);
  EXPECT_EQ(session.text(3, 4, 23), kUnderline);
  EXPECT_EQ(session.attribute(3, 4), 0x0E);
  EXPECT_EQ(session.text(4, 4, 23), kUnderline);
  EXPECT_EQ(session.attribute(4, 4), 0x3E);

  // Every item is checked at both ends of its 22 columns, since a highlight of the wrong length
  // would still look right at column 4. Only the first item starts highlighted.
  for (std::size_t i = 0; i < kMainTexts.size(); ++i) {
    int row = kMainItems[i].row;
    SCOPED_TRACE("item " + std::to_string(i + 1));
    EXPECT_EQ(session.text(row, 4, 22), kMainTexts[i]);
    EXPECT_EQ(session.attribute(row, 4), i == 0 ? kHighlight : kItemColours);
    EXPECT_EQ(session.attribute(row, 25), i == 0 ? kHighlight : kItemColours);
    EXPECT_EQ(session.text(row + 1, 4, 23), kUnderline);
    EXPECT_EQ(session.attribute(row + 1, 4), 0x3E);
  }
  // Row 5 holds the highlighted first item, so this column shows that the highlight ends at column
  // 25 and leaves the border alone.
  EXPECT_EQ(session.attribute(5, 26), kItemColours) << "menu box right border";

  EXPECT_EQ(session.text(24, 5, 73),
            "F1 - Help   F2 - Previous Menu   Esc - Exit Quor-5.0   F10 - Shell To DOS");
  // The text starts in column 5, so the "F" of "F1" is there and its dash is in column 8. Key
  // names are yellow and the words after them white.
  EXPECT_EQ(session.attribute(24, 5), kYellowOnBlue);
  EXPECT_EQ(session.attribute(24, 8), kWhiteOnBlue);
  EXPECT_EQ(session.attribute(24, 17), kYellowOnBlue);  // "F2"
  EXPECT_EQ(session.attribute(24, 38), kYellowOnBlue);  // "Esc"
  EXPECT_EQ(session.attribute(24, 20), kWhiteOnBlue);

  EXPECT_EQ(session.text(22, 5, 70),
            "\x18 \x19 \x11\xD9 1 2 3 4 5 E Tab F1 F2 Esc F10        Are The Valid Key Strokes.");
  // The key list and the blanks behind it are yellow up to column 48; "Are" starts in column 49,
  // where white begins.
  EXPECT_EQ(session.attribute(22, 5), kYellowOnBlue);
  EXPECT_EQ(session.attribute(22, 48), kYellowOnBlue);
  EXPECT_EQ(session.attribute(22, 49), kWhiteOnBlue);
  EXPECT_FALSE(session.backend().cursor_visible());
  EXPECT_TRUE(session.backend().sounds().empty());
}

TEST(MenuStartUp, MonochromeHighlightIsBlackOnGrey) {
  Session session;
  // Mode 7 is the monochrome text mode. It has to be set before the run, as the menu picks its
  // highlight colours while running.
  session.backend().set_video_mode(7);
  run_keys(session, {keys::Down});
  EXPECT_EQ(highlighted_items(session, kMainItems, kMonoHighlight), std::vector<int>{2});
  // Item 1 was highlighted at the start, so after Down it must be back in the ordinary item
  // colours, which are the same in this mode.
  EXPECT_EQ(session.attribute(5, 4), kItemColours);
}

TEST(MenuStartUp, FreeSpaceIsTheUnsignedProductOfTheDriveFigures) {
  struct Case {
    platform::DiskFigures figures;
    const char* shown;
  };
  // The figures are multiplied together: 64 x 65535 x 512 gives 2,147,450,880. The result is set
  // to the right in 14 columns, so even a plain 0 keeps the bracket in place.
  const Case cases[] = {
      {{4, 40000, 512}, "    81,920,000"},
      {{64, 65535, 512}, " 2,147,450,880"},  // past 2^31: no 16- or 32-bit signed wrap
      {{1, 0, 512}, "             0"},
  };
  for (const Case& c : cases) {
    Session session;
    session.backend().set_disk_space(c.figures);
    run_keys(session, {});
    EXPECT_EQ(session.text(1, 46, 34), std::string("[Free Disk Space C:") + c.shown + "]");
  }
}

TEST(MenuStartUp, FreeSpaceTooWideForItsPictureStaysInsideTheFrame) {
  // 32768 sectors of 512 bytes in each of 65535 clusters: about 1 TB, more
  // digits than the picture holds.
  Session session;
  session.backend().set_disk_space(platform::DiskFigures{0x8000, 0xFFFF, 512});
  run_keys(session, {});
  // The number needs 17 characters where the picture has 14, and a "%" goes in front of it. The
  // text therefore grows to the left, starting in column 42 instead of 46, and still ends in
  // column 79.
  EXPECT_EQ(session.text(1, 42, 38), "[Free Disk Space C:%1,099,494,850,560]");
  EXPECT_EQ(session.text(1, 80, 1), "\xBF");
  EXPECT_EQ(session.text(2, 1, 1), "\xB3");
  EXPECT_EQ(session.text(1, 41, 1), "\xC4");
}

TEST(MenuHighlight, MovesAndWrapsRoundTheMainMenu) {
  struct Case {
    std::vector<Key> keys;
    int highlighted;
  };
  // Up from item 1 wraps to item 8, and eight Downs go once round to item 1. The last case runs 1,
  // 2, 3, 2.
  const Case cases[] = {
      {{keys::Up}, 8},
      {{keys::Left}, 8},
      {{keys::ShiftTab}, 8},
      {{keys::Down}, 2},
      {{keys::Right}, 2},
      {{keys::Tab}, 2},
      {{keys::Up, keys::Down}, 1},
      {std::vector<Key>(8, keys::Down), 1},
      {{keys::Down, keys::Down, keys::Up}, 2},
  };
  for (const Case& c : cases) {
    Session session;
    run_keys(session, c.keys);
    EXPECT_EQ(highlighted_items(session, kMainItems), std::vector<int>{c.highlighted})
        << "after " << c.keys.size() << " keys";
    // Wrapping past either end is an ordinary move and must not sound the error.
    EXPECT_EQ(error_signals(session), 0);
  }
}

TEST(MenuKeys, RefusedKeysSoundTheErrorAndChangeNothing) {
  DisplayMemory start = screen_after({});
  // The last item is eighth in the list but its key is "E", so "8" is refused like any unknown
  // key. F2 is refused too, as the main menu has no menu above it.
  for (const Key& key :
       {Key("8"), Key("x"), Key("0"), keys::F2, keys::F3, keys::F4, keys::Home}) {
    // A new session for each key ties the single error signal to that key.
    Session session;
    run_keys(session, {key});
    EXPECT_EQ(error_signals(session), 1);
    EXPECT_TRUE(session.backend().display() == start);
  }
}

TEST(MenuKeys, EnterOnTheLastItemLeavesButEightDoesNot) {
  Session session;
  // The "8" is refused and leaves the highlight on item 1, Up wraps to item 8, and Enter picks the
  // exit.
  ProgramStopped stopped = run_keys(session, {"8", keys::Up, keys::Enter});
  EXPECT_EQ(error_signals(session), 1);  // only the "8"
  // The closing screen waits for its key.
  EXPECT_EQ(stopped.why, ProgramStopped::Why::script_exhausted);
  EXPECT_EQ(session.text(24, 10, 54), "                      Hit any key. . . .              ");
}

TEST(MenuModules, MainMenuStartsTheModuleFileInPlaceOfTheMenu) {
  struct Case {
    std::vector<Key> keys;
    const char* file;
  };
  // Five Downs from item 1 reach item 6, so Enter there must start the same file as the key "6".
  const Case cases[] = {
      {{"5"}, "NINE.EXE"},
      {{"6"}, "BIVEX.EXE"},
      {{"7"}, "PROGRESS.EXE"},
      {{keys::Down, keys::Down, keys::Down, keys::Down, keys::Down, keys::Enter}, "BIVEX.EXE"},
  };
  for (const Case& c : cases) {
    Session session;
    // The file needs some content, because an empty one counts as a missing module.
    session.write_file(c.file, "#!/bin/sh\n");
    ProgramStopped stopped = run_keys(session, c.keys);
    EXPECT_EQ(stopped.why, ProgramStopped::Why::handed_over);
    EXPECT_TRUE(stopped.target.ends_with(c.file)) << stopped.target;
  }
}

TEST(MenuModules, ModuleFileIsFoundWhateverItsCase) {
  Session session;
  session.write_file("bivex.exe", "x");
  ProgramStopped stopped = run_keys(session, {"6"});
  EXPECT_EQ(stopped.why, ProgramStopped::Why::handed_over);
  // The target carries the name as it is spelled on disk, not the capitals the menu uses in its
  // messages.
  EXPECT_TRUE(stopped.target.ends_with("bivex.exe")) << stopped.target;
}

TEST(MenuModules, MissingModuleShowsTheProblemBoxAndLeavesNoFile) {
  // The empty string stands for no file at all. In the other two rounds an empty file exists, in
  // capitals or in small letters, and must be gone after the run.
  for (const char* empty_file : {"", "BIVEX.EXE", "bivex.exe"}) {
    Session session;
    if (*empty_file != '\0') session.write_file(empty_file, "");
    ProgramStopped stopped = run_keys(session, {"6"});
    EXPECT_EQ(stopped.why, ProgramStopped::Why::script_exhausted);
    EXPECT_EQ(problem_text(session), "That Module (BIVEX.EXE) Was Not Found.");
    EXPECT_EQ(session.text(14, 17, 16), "Hit any key. . .");
    EXPECT_NE(session.row(11).find("Problem"), std::string::npos);
    EXPECT_EQ(session.attribute(13, 17), kWhiteOnBlue);
    EXPECT_EQ(session.text(11, 14, 1), "\xC9");
    EXPECT_TRUE(session.backend().cursor_visible());
    EXPECT_EQ(session.backend().cursor_row(), 14);
    // The prompt fills columns 17 to 32 of row 14, so the cursor waits in the column right behind
    // it.
    EXPECT_EQ(session.backend().cursor_column(), 33);
    EXPECT_FALSE(session.has_file("BIVEX.EXE"));
    EXPECT_FALSE(session.has_file("bivex.exe"));
  }
}

TEST(MenuModules, ProblemBoxClosesOnAKeyAndTheMenuGoesOn) {
  DisplayMemory start = screen_after({keys::Down});
  Session session;
  session.write_config("DEMO", 'Y');
  // No module file exists, so "6" opens the Problem box. The "x" only closes it: as a menu key it
  // would be refused and sound the error, which would add to the sounds counted below.
  run_keys(session, {keys::Down, "6", "x"});
  EXPECT_TRUE(session.backend().display() == start);
  EXPECT_FALSE(session.backend().cursor_visible());
  // ZHOUP as the box opens and as it closes, with the sound on.
  const auto& sounds = session.backend().sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].steps, zhoup_steps());
  EXPECT_EQ(sounds[1].steps, zhoup_steps());

  Session quiet;
  // The Down after the box has closed moves the highlight to item 2, which shows that the menu
  // takes keys again.
  run_keys(quiet, {"6", "x", keys::Down});
  EXPECT_TRUE(quiet.backend().sounds().empty());
  EXPECT_EQ(highlighted_items(quiet, kMainItems), std::vector<int>{2});
}

TEST(MenuModules, ModuleThatWillNotStartIsReportedAndTheMenuGoesOn) {
  Session session;
  // The file has content and is found, so the failure comes from the hand-over alone and the
  // message differs from that for a missing module.
  session.write_file("NINE.EXE", "x");
  session.backend().fail_hand_over("Permission denied");
  ProgramStopped stopped = run_keys(session, {"5"});
  EXPECT_EQ(stopped.why, ProgramStopped::Why::script_exhausted);
  EXPECT_EQ(problem_text(session), "That Module (NINE.EXE) Could Not Be Started.");
  EXPECT_TRUE(session.has_file("NINE.EXE"));
}

TEST(MenuHelp, HelpWindowShowsItsTextAndWaitsWithoutTimeOut) {
  DisplayMemory start = screen_after({});
  for (const Key& key : {Key("H"), Key("h"), Key(" "), keys::F1}) {
    Session session;
    run_keys(session, {key});
    EXPECT_EQ(session.text(12, 16, 48), "Enter  your choice by hitting just the number or");
    EXPECT_EQ(session.text(13, 16, 48), "letter  to the right of the option.  If a module");
    EXPECT_EQ(session.text(14, 16, 48), "is missing (not on the  default disk drive)  you");
    EXPECT_EQ(session.text(15, 16, 48), "will get an error, and then go back to the menu.");
    EXPECT_EQ(session.attribute(12, 16), kGreenOnBlack);
    EXPECT_EQ(session.text(11, 14, 1), "\xC9");
  }

  // Sound on: ZOUT1 opens it, and ZOUT2 sounds only when the key comes five
  // minutes later; that key closes the help and is no menu choice.
  Session session;
  session.write_config("DEMO", 'Y');
  session.backend().type("H");
  // If the help had closed by itself before second 300, this "6" would have picked the sixth item
  // and left a Problem box on the screen, and the comparison with the start screen would fail.
  session.backend().type_at(300, "6");
  stop_after(session, 301);
  ProgramStopped stopped = session.run(run_menu);
  EXPECT_EQ(stopped.why, ProgramStopped::Why::script_exhausted);
  EXPECT_TRUE(session.backend().display() == start);
  const auto& sounds = session.backend().sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].steps, zout1_steps());
  EXPECT_EQ(sounds[1].steps, zout2_steps());
  EXPECT_GE(sounds[1].at, 300);
}

TEST(MenuShell, ShellComesBackToTheScreenItLeft) {
  // Item 2 is highlighted before the shell so that a menu drawn afresh, with item 1 highlighted,
  // cannot pass for the screen that was left.
  DisplayMemory start = screen_after({keys::Down});
  Session session;
  run_keys(session, {keys::Down, keys::F10});
  ASSERT_EQ(session.backend().shells().size(), 1u);
  EXPECT_EQ(session.backend().shells()[0], "Quor-5.0 To DOS Shell.   Type EXIT To Return.");
  EXPECT_TRUE(session.backend().display() == start);
  EXPECT_EQ(highlighted_items(session, kMainItems), std::vector<int>{2});
}

// A shell that cannot be started is the menu's problem to report: in the
// Problem box, after which the menu goes on where it was.
TEST(MenuShell, AShellThatCannotStartIsReportedInTheProblemBox) {
  for (bool from_sub_menu : {false, true}) {
    SCOPED_TRACE(from_sub_menu ? "sub-menu" : "main menu");
    const std::vector<Key> before =
        from_sub_menu ? std::vector<Key>{"1", keys::Down} : std::vector<Key>{keys::Down};
    std::vector<Key> script = before;
    script.push_back(keys::F10);
    Session session;
    session.backend().fail_shell();
    ProgramStopped stopped = run_keys(session, script);
    EXPECT_EQ(stopped.why, ProgramStopped::Why::script_exhausted);
    // The attempt is recorded although the shell fails to start, and there is exactly one, so the
    // menu does not try again.
    EXPECT_EQ(session.backend().shells().size(), 1u);
    EXPECT_EQ(problem_text(session), "The Shell Could Not Be Started.");
    EXPECT_NE(session.row(11).find("Problem"), std::string::npos);

    // A key closes it, and the menu is as it was before F10.
    DisplayMemory start = screen_after(before);
    // A run ends with its script, so the box cannot be inspected and then closed in one run. A
    // second session repeats the keys with one more to close it.
    Session after;
    after.backend().fail_shell();
    script.push_back("x");
    run_keys(after, script);
    EXPECT_TRUE(after.backend().display() == start);
  }
}

}  // namespace
}  // namespace quor
