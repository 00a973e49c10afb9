/*
 * Checks the four sub-menus that open from the main menu: their texts and colours, the movement of
 * the highlight, the modules they start and the ways back. Every script begins at the main menu,
 * so the keys that open a sub-menu come before those meant for it. The expected screens come from
 * separate runs of shorter scripts. As in the main menu, a run that uses up its keys leaves the
 * screen ready to be inspected, while a started module ends it.
 */
#include <gtest/gtest.h>

#include "tests/menu/menu_support.h"

namespace quor {
namespace {

using namespace menu_testing;

// Sub-menu items start in column 22 on every second row from row 9, so a seventh item lies on row
// 21. The count must match the sub-menu shown, as the highlight is looked for only at these
// places.
std::vector<ItemPlace> sub_menu_places(int count) {
  std::vector<ItemPlace> places;
  for (int i = 0; i < count; ++i) places.push_back({9 + 2 * i, 22});
  return places;
}

struct SubMenu {
  Key opened_by;
  std::vector<std::string> texts;
};
// The third sub-menu fills all seven places with modules and has no Previous Menu line, so only a
// key such as F2 leads back from it. In the others that line is the last item.
const SubMenu kSubMenus[] = {
    {"1", {" System Defaults    1 ", " User Defaults      2 ", " Previous Menu     F2 "}},
    {"2",
     {" Display A Chart    1 ", " List A Data Table  2 ", " Display Raw Chart  3 ",
      " Signified House    4 ", " Weights            5 ", " Previous Menu     F2 "}},
    {"3",
     {" Calculate A Chart  1 ", " Aspects / Synastry 2 ", " Composite Chart    3 ",
      " Midpoints / Sums   4 ", " Harmonics / Arcs   5 ", " Planetary Pictures 6 ",
      " Solar Return       7 "}},
    {"4",
     {" Data Table Maint   1 ", " Orb Tables         2 ", " Edit Data Table    3 ",
      " Previous Menu     F2 "}},
};

TEST(SubMenu, OpensOverTheMainMenuWithItsFirstItemHighlighted) {
  for (const SubMenu& sub : kSubMenus) {
    Session session;
    run_keys(session, {sub.opened_by});
    SCOPED_TRACE("sub-menu " + sub.opened_by.text());
    EXPECT_EQ(session.text(6, 22, 23), "     Sub Menu Two      ");
    EXPECT_EQ(session.attribute(6, 22), 0x06);
    EXPECT_EQ(session.text(7, 22, 23), std::string(23, '_'));
    EXPECT_EQ(session.attribute(7, 22), 0x0E);
    // The ruled lines are the same in all four sub-menus, so a short one still has them below its
    // last item.
    for (int row = 8; row <= 20; row += 2) {
      EXPECT_EQ(session.text(row, 22, 23), std::string(23, '_')) << row;
      EXPECT_EQ(session.attribute(row, 22), 0x3E) << row;
    }
    for (std::size_t i = 0; i < sub.texts.size(); ++i) {
      EXPECT_EQ(session.text(9 + 2 * static_cast<int>(i), 22, 22), sub.texts[i]);
    }
    EXPECT_EQ(highlighted_items(session, sub_menu_places(static_cast<int>(sub.texts.size()))),
              std::vector<int>{1});
    // Item texts end in column 43, which puts the border in column 44. Row 21 is the row of the
    // seventh place, whether or not an item is there.
    EXPECT_EQ(session.attribute(21, 44), 0x3F) << "box border in 15 on 3";
    // The main menu stays in view beside the box.
    EXPECT_EQ(session.text(5, 4, 22), " Set Up             1 ");
    // The item that opened the sub-menu may be another one, yet the highlight seen in the main
    // menu is still on item 1, because picking by key does not move it.
    EXPECT_EQ(session.attribute(5, 4), kHighlight);
  }
}

TEST(SubMenu, HighlightWrapsWithinTheSubMenu) {
  struct Case {
    std::vector<Key> keys;
    int count, highlighted;
  };
  // The first key opens the sub-menu and the rest move in it. In the last case Left wraps from
  // item 1 to item 4, and Down wraps back to 1.
  const Case cases[] = {
      {{"1", keys::Down, keys::Down, keys::Down}, 3, 1},
      {{"1", keys::Up}, 3, 3},
      {{"3", keys::ShiftTab}, 7, 7},
      {{"3", keys::Tab, keys::Right}, 7, 3},
      {{"4", keys::Left, keys::Down}, 4, 1},
  };
  for (const Case& c : cases) {
    Session session;
    run_keys(session, c.keys);
    EXPECT_EQ(highlighted_items(session, sub_menu_places(c.count)),
              std::vector<int>{c.highlighted});
  }
}

TEST(SubMenu, ItemKeysAndEnterStartTheirModules) {
  struct Case {
    std::vector<Key> keys;
    const char* file;
  };
  const Case cases[] = {
      {{"1", "1"}, "ZERO.EXE"},
      {{"1", "2"}, "PERSET.EXE"},
      {{"1", keys::Down, keys::Enter}, "PERSET.EXE"},
      {{"2", "2"}, "TWO.EXE"},
      {{"2", "4"}, "MARKON.EXE"},
      {{"2", "5"}, "WEIGHT.EXE"},
      {{"3", "3"}, "EIGHT.EXE"},
      {{"3", "6"}, "PICTON.EXE"},
      {{"3", keys::Up, keys::Enter}, "RETURNS.EXE"},
      {{"4", keys::Down, keys::Down, keys::Enter}, "GRIDLY.EXE"},
      {{"4", "1"}, "SEVEN.EXE"},
  };
  for (const Case& c : cases) {
    // Each case runs twice. Without the file the Problem box must name the module, and with it the
    // same keys must hand over to that file.
    Session missing;
    run_keys(missing, c.keys);
    EXPECT_EQ(problem_text(missing), std::string("That Module (") + c.file + ") Was Not Found.");

    Session present;
    present.write_file(c.file, "#!/bin/sh\necho stand-in\n");
    ProgramStopped stopped = run_keys(present, c.keys);
    EXPECT_EQ(stopped.why, ProgramStopped::Why::handed_over);
    EXPECT_TRUE(stopped.target.ends_with(c.file)) << stopped.target;
  }
}

TEST(SubMenu, KeysWithoutAnEntrySoundTheError) {
  struct Case {
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {{"1", "3"}},                                            // Set Up has no third module
      {{"1", "E"}},      {{"3", "8"}}, {{"3", keys::Escape}},  // Esc leaves only from the main menu
      {{"2", keys::F3}},
  };
  for (const Case& c : cases) {
    // The first key alone gives the sub-menu as it stood before the refused key. The single error
    // counted below also shows that opening it was silent.
    DisplayMemory before = screen_after({c.keys.front()});
    Session session;
    run_keys(session, c.keys);
    EXPECT_EQ(error_signals(session), 1);
    EXPECT_TRUE(session.backend().display() == before);
  }
}

TEST(SubMenu, BackToTheMainMenuWithItsFirstItemHighlighted) {
  DisplayMemory start = screen_after({});
  // Up from the first item wraps to the last. On a Previous Menu line even "1", which elsewhere
  // starts a module, and F3, which elsewhere is refused, go back without an error.
  const std::vector<Key> scripts[] = {
      {"3", keys::F2},                          // Calculations: no Previous Menu line
      {keys::Down, keys::Down, "3", keys::F2},  // back on item 1 whatever was highlighted
      {"2", keys::Up, "1"},                     // a Previous Menu line: any key goes back
      {"2", keys::Up, keys::Enter},
      {"2", keys::Up, keys::F3},
      {"1", keys::Up, keys::Escape},
      {"4", keys::Up, "x"},
      {"1", keys::F1, "x", keys::F2},  // help comes back to the sub-menu
      {"1", "1", "x", keys::F2},       // so does the Problem box
  };
  for (const auto& script : scripts) {
    Session session;
    run_keys(session, script);
    EXPECT_TRUE(session.backend().display() == start) << "script of " << script.size();
    EXPECT_EQ(error_signals(session), 0);
    EXPECT_EQ(highlighted_items(session, kMainItems), std::vector<int>{1});
  }
}

TEST(SubMenu, ShellFromASubMenuKeepsTheMainMenuUnderneath) {
  // The highlight is moved to item 2 first, so the comparison also covers its place within the
  // sub-menu.
  DisplayMemory sub_menu = screen_after({"1", keys::Down});
  Session session;
  run_keys(session, {"1", keys::Down, keys::F10});
  EXPECT_EQ(session.backend().shells().size(), 1u);
  EXPECT_TRUE(session.backend().display() == sub_menu);

  // Leaving the sub-menu after the shell uncovers the part of the main menu that the box had
  // hidden. A full match with the start screen shows that this part survived the shell too.
  DisplayMemory start = screen_after({});
  Session back;
  run_keys(back, {"1", keys::F10, keys::F2});
  EXPECT_TRUE(back.backend().display() == start);
}

}  // namespace
}  // namespace quor
