#include "menu/menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/config.h"
#include "common/module.h"
#include "lib/console.h"
#include "lib/files.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sound.h"
#include "lib/video.h"
#include "lib/window.h"

namespace quor {

namespace {

// Menu number, item key and what the key starts: a module by name, or a
// sub-menu by its number. The choice of key k in menu m is the first entry
// for m and k; the main menu is menu 1, its sub-menus 2 to 5.
struct DispatchEntry {
  int menu;
  char key;
  std::string_view module;
  int sub_menu = 0;
};
constexpr DispatchEntry kDispatch[] = {
    {1, '1', "", 2},         {1, '2', "", 3},         {1, '3', "", 4},
    {1, '4', "", 5},         {1, '5', "NINE"},        {1, '6', "BIVEX"},
    {1, '7', "PROGRESS"},    {2, '1', "ZERO"},        {2, '2', "PERSET"},
    {3, '1', "ONE"},         {3, '2', "TWO"},         {3, '3', "THREE"},
    {3, '4', "MARKON"},      {3, '5', "WEIGHT"},      {4, '1', "SIX"},
    {4, '2', "FIVE"},        {4, '3', "EIGHT"},       {4, '4', "MIDSUM"},
    {4, '5', "HARMAC"},      {4, '6', "PICTON"},      {4, '7', "RETURNS"},
    {5, '1', "SEVEN"},       {5, '2', "FOUR"},        {5, '3', "GRIDLY"},
};

struct MenuItem {
  double row;
  int column;
  std::string_view text;  // 22 characters, the item's key at the right
};

// Items 1 to 8 are the main menu, then the four sub-menus in order.
// clang-format off
constexpr std::array<MenuItem, 28> kItems = {{
    {5, 4, " Set Up             1 "},
    {7, 4, " Listings Menu      2 "},
    {9, 4, " Calculations Menu  3 "},
    {11, 4, " Maintenance Menu   4 "},
    {13, 4, " Table To ASCII     5 "},
    {15, 4, " Synastry           6 "},
    {17, 4, " 2nd Progressions   7 "},
    {19, 4, " EXIT QUOR-5.0      E "},
    {9, 22, " System Defaults    1 "},
    {11, 22, " User Defaults      2 "},
    {13, 22, " Previous Menu     F2 "},
    {9, 22, " Display A Chart    1 "},
    {11, 22, " List A Data Table  2 "},
    {13, 22, " Display Raw Chart  3 "},
    {15, 22, " Signified House    4 "},
    {17, 22, " Weights            5 "},
    {19, 22, " Previous Menu     F2 "},
    {9, 22, " Calculate A Chart  1 "},
    {11, 22, " Aspects / Synastry 2 "},
    {13, 22, " Composite Chart    3 "},
    {15, 22, " Midpoints / Sums   4 "},
    {17, 22, " Harmonics / Arcs   5 "},
    {19, 22, " Planetary Pictures 6 "},
    {21, 22, " Solar Return       7 "},
    {9, 22, " Data Table Maint   1 "},
    {11, 22, " Orb Tables         2 "},
    {13, 22, " Edit Data Table    3 "},
    {15, 22, " Previous Menu     F2 "},
}};
// clang-format on

struct MenuRange {
  int first, last;
};
// Menu 1 is the main menu; 2 Set Up, 3 Listings, 4 Calculations, 5 Maintenance.
constexpr std::array<MenuRange, 5> kMenus = {{{1, 8}, {9, 11}, {12, 17}, {18, 24}, {25, 28}}};

constexpr std::array<KeyBarItem, 4> kKeyBar = {{
    {"F1 ", "- Help"},
    {"   F2 ", "- Previous Menu"},
    {"   Esc ", "- Exit Quor-5.0"},
    {"   F10 ", "- Shell To DOS"},
}};
// Arrow up, blank, arrow down, blank, and the two characters of the Enter key.
constexpr std::string_view kValidKeySymbols = "\x18\x20\x19\x20\x11\xD9";
constexpr std::string_view kValidKeys = " 1 2 3 4 5 E ";
constexpr std::string_view kValidKeyNames = "Tab F1 F2 Esc F10        ";
constexpr std::string_view kValidKeysMeaning = "Are The Valid Key Strokes.";

constexpr std::string_view kMainMenuTitle = "Main Menu";
constexpr std::string_view kSubMenuTitle = "     Sub Menu Two      ";
constexpr std::string_view kUnderline = "_______________________";  // 23 wide
constexpr std::string_view kPreviousMenuMark = "F2 ";

constexpr HelpWindowStyle kHelpWindow{.box = {.top = 12, .left = 15, .bottom = 15, .right = 65},
                                      .colours = {.foreground = 10, .background = 0},
                                      .timeout = 0,
                                      .sounds_inside = true};
constexpr int kHelpRow = 12, kHelpColumn = 16;
constexpr std::array<std::string_view, 4> kHelpLines = {
    "Enter  your choice by hitting just the number or",
    "letter  to the right of the option.  If a module",
    "is missing (not on the  default disk drive)  you",
    "will get an error, and then go back to the menu.",
};

constexpr std::string_view kBlankerMessage =
    "Screen Blanked To Save Wear. Hit Any Key To Continue.";
constexpr std::string_view kBlankerErase =
    "                                                     ";  // as wide as the message
constexpr double kIdleSeconds = 85;
constexpr double kBlankerMoveSeconds = 15;
constexpr int kBlankerTones = 20;

constexpr std::array<std::string_view, 9> kDistributionNotice = {
    "This copy of Quor-5.0 may be passed on to others as long as",
    "every file goes with it unchanged, the licence document",
    "included, and nothing is charged beyond the cost of the disk",
    "it is copied to.",
    "Clubs and groups of astrologers may share it among their",
    "members on the same terms.  It may not be sold, bundled",
    "with other goods or offered for hire.",
    "If you use Quor-5.0 regularly, please register your copy;",
    "registered users hear of every new version first.",
};
constexpr std::array<int, 9> kDistributionRows = {8, 9, 10, 11, 13, 14, 15, 17, 18};
constexpr std::string_view kThanks = " Thank you for keeping your charts with Quor-5.0.";
constexpr std::string_view kHitAnyKey = "                      Hit any key. . . .              ";

// The four screen buffers: 1 the main menu under a sub-menu, and the screen
// under the shell or the blanker started from the main menu; 2 the screen
// under the shell or the blanker started from a sub-menu; 3 under the
// Problem box; 4 under the help window.
enum Buffer { kMainBuffer = 1, kSubMenuBuffer = 2, kProblemBuffer = 3, kHelpBuffer = 4 };

struct Menu {
  Settings settings;
  int menu = 1;  // 1 main, 2 to 5 the sub-menus
  int first = 1, last = 8;
  int item = 1;  // the highlighted item
  std::array<ScreenBuffer, 4> buffers{};

  ScreenBuffer& buffer(Buffer number) { return buffers[static_cast<std::size_t>(number - 1)]; }
};

const MenuItem& item_of(int number) { return kItems[static_cast<std::size_t>(number - 1)]; }

void draw_item(const Menu& menu, int number, bool highlighted) {
  const MenuItem& item = item_of(number);
  if (!highlighted) {
    COLOR(0, 3);
  } else if (menu.settings.colour) {
    COLOR(15, 3);
  } else {
    COLOR(0, 7);
  }
  LOCATE(static_cast<int>(std::lround(item.row)), item.column, false);
  PRINT(item.text);
}

void highlight(Menu& menu, int number) {
  menu.item = number;
  draw_item(menu, number, true);
}

// Up and down wrap round within the current menu.
void move_highlight(Menu& menu, int step) {
  draw_item(menu, menu.item, false);
  int next = menu.item + step;
  if (next < menu.first) next = menu.last;
  if (next > menu.last) next = menu.first;
  highlight(menu, next);
}

void enter_menu(Menu& menu, int number) {
  menu.menu = number;
  menu.first = kMenus[static_cast<std::size_t>(number - 1)].first;
  menu.last = kMenus[static_cast<std::size_t>(number - 1)].last;
}

// The three drive figures are 16-bit and unsigned; their product can pass
// 2^32, so it is taken in double precision.
void show_free_space_line() {
  std::string drive = "A:";
  GETDRV(drive);
  int sectors = 0, clusters = 0, bytes = 0;
  DRVSPACE(drive, sectors, clusters, bytes);
  double free = static_cast<double>(sectors & 0xFFFF) * static_cast<double>(clusters & 0xFFFF) *
                static_cast<double>(bytes & 0xFFFF);
  std::string line = "[Free Disk Space " + drive + print_using("#############,", {free}) + "]";
  // From 100 GB free the figure no longer fits its picture and is written
  // in full behind a "%"; the line then starts further left, so that it
  // still ends inside the frame's corner instead of running over it.
  int column = std::min(46, 80 - static_cast<int>(line.size()));
  FASTPRT(line, 1, column, attribute_of(15, 1));
}

void draw_start_up_screen(Menu& menu) {
  MAKEWIND(2, 2, 24, 79, 1, 15, 1, 0, 0, "");
  menu.settings = read_settings(ConfigStrip::none);
  show_free_space_line();

  COLOR(6, 0);
  // The blank borders of the two boxes overlap so that only row 2 of the
  // title strip stays black: the menu's title bar.
  MAKEWIND(3, 5, 3, 25, 0, 6, 0, 0, 0, "");
  MAKEWIND(4, 5, 19, 25, 0, 0, 3, 0, 0, "");
  LOCATE(2, 11, false);
  PRINT(kMainMenuTitle);

  FASTPRT(kUnderline, 3, 4, attribute_of(14, 0));
  FASTPRT(kUnderline, 4, 4, attribute_of(14, 3));

  draw_key_bar(24, 5, kKeyBar, 14, 1);

  LOCATE(22, 5, false);
  COLOR(14, 1);
  PRINT(kValidKeySymbols);
  PRINT(kValidKeys);
  PRINT(kValidKeyNames);
  COLOR(15, 1);
  PRINT(kValidKeysMeaning);

  for (int number = kMenus[0].first; number <= kMenus[0].last; ++number) {
    draw_item(menu, number, false);
    const MenuItem& item = item_of(number);
    FASTPRT(kUnderline, static_cast<int>(std::lround(item.row)) + 1, item.column,
            attribute_of(14, 3));
  }
}

void enter_main_menu(Menu& menu) {
  enter_menu(menu, 1);
  highlight(menu, menu.first);
}

// One tone of the blanker: a random pitch from 37 to 2037 Hz for half a
// clock tick, the generator reseeded from the clock each time.
void blanker_tone() {
  RANDOMIZE(TIMER());
  int frequency = static_cast<int>(std::lround(2000.0 * RND() + 37));
  SOUND(frequency, 0.5);
}

void blank_screen(Menu& menu) {
  Buffer number = menu.menu == 1 ? kMainBuffer : kSubMenuBuffer;
  SAVESCRN(number, menu.buffer(number));
  COLOR(10, 0);
  double row = 1;
  CLS();
  for (;;) {
    INKEY();  // whatever waited here is dropped; only the wait below ends the blanking
    LOCATE(static_cast<int>(row), 13, false);
    PRINT(kBlankerMessage);
    const Key key = key_before(kBlankerMoveSeconds);
    LOCATE(static_cast<int>(row), 13);
    row += 1;
    if (menu.settings.sound) {
      for (int tone = 0; tone < kBlankerTones; ++tone) blanker_tone();
    }
    PRINT(kBlankerErase);
    if (row > 25) row = 1;
    if (!key.empty()) break;
  }
  RESTSCRN(number, menu.buffer(number));
}

// The next key for a menu loop. The idle time is elapsed time, so neither
// midnight nor the hour of the day keeps the blanker away. After blanking
// (idle, or "B" at once) it returns no key: the key that ended the blanking
// is not a choice, and the caller starts over with a new idle time.
Key next_key(Menu& menu) {
  const Key key = key_before(kIdleSeconds);
  if (!key.empty() && key != "B" && key != "b") return key;
  blank_screen(menu);
  return {};
}

void show_help(Menu& menu) {
  help_window(kHelpWindow, kHelpLines, kHelpRow, kHelpColumn, menu.settings,
              menu.buffer(kHelpBuffer));
}

void problem_box(Menu& menu, std::string_view text) {
  SAVESCRN(kProblemBuffer, menu.buffer(kProblemBuffer));
  MAKEWIND(12, 15, 15, 65, 2, 15, 1, 0, 1, "Problem");
  if (menu.settings.sound) ZHOUP();
  COLOR(15, 1);
  LOCATE(13, 17, false);
  PRINT(text);
  LOCATE(14, 17, false);
  PRINT("Hit any key. . .");
  show_cursor(true);
  wait_key();
  RESTSCRN(kProblemBuffer, menu.buffer(kProblemBuffer));
  LOCATE(1, 1, false);
  if (menu.settings.sound) ZHOUP();
}

// F10; a shell that cannot be started is reported in the Problem box.
void shell(Menu& menu, Buffer number) {
  if (!try_shell_sequence(menu.settings, menu.buffer(number))) problem_box(menu, kShellNotStarted);
}

// A module that is there and not empty replaces the menu. A missing one is
// reported and the menu goes on; an empty file of its name is removed, so
// the test leaves nothing behind.
void start_module(Menu& menu, std::string_view name) {
  std::string file_name = std::string(name) + ".EXE";
  std::optional<std::uintmax_t> length = file_length(file_name);
  if (!length || *length == 0) {
    if (length) remove_empty_file(file_name);
    problem_box(menu, "That Module (" + file_name + ") Was Not Found.");
    return;
  }
  // When the file is there but will not run, the user hears why and keeps
  // the menu, as with a missing module.
  try_start_program(file_name);
  problem_box(menu, "That Module (" + file_name + ") Could Not Be Started.");
}

// Ends the program; it does not come back.
[[noreturn]] void closing_screen(Menu& menu) {
  if (menu.settings.sound) OH1();
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");
  MAKEWIND(7, 9, 21, 73, 2, 15, 0, 0, 0, "Distribution Policy");
  for (std::size_t i = 0; i < kDistributionNotice.size(); ++i) {
    QPRINT(kDistributionNotice[i], kDistributionRows[i], 11);
  }
  FASTPRT("  ** ", 20, 11, attribute_of(30, 0));
  QPRINT(kThanks, 20, 16);
  FASTPRT("**", 20, 67, attribute_of(30, 0));
  COLOR(31, 1);
  LOCATE(24, 10, false);
  PRINT(kHitAnyKey);
  wait_key();
  COLOR(7, 0);
  if (menu.settings.sound) OH2();
  int black = 0;
  CALCATTR(0, 0, black);
  FADEOUT(black);
  close_all_files();
  end_program(0);
}

void open_sub_menu(Menu& menu, int number) {
  enter_menu(menu, number);
  SAVESCRN(kMainBuffer, menu.buffer(kMainBuffer));
  MAKEWIND(7, 23, 21, 43, 0, 15, 3, 0, 1, "");
  FASTPRT(kSubMenuTitle, 6, 22, attribute_of(6, 0));
  FASTPRT(kUnderline, 7, 22, attribute_of(14, 0));
  for (int row = 8; row <= 20; row += 2) FASTPRT(kUnderline, row, 22, attribute_of(14, 3));
  for (int item = menu.first; item <= menu.last; ++item) draw_item(menu, item, false);
  highlight(menu, menu.first);
}

void back_to_main_menu(Menu& menu) {
  RESTSCRN(kMainBuffer, menu.buffer(kMainBuffer));
  for (int item = kMenus[0].first; item <= kMenus[0].last; ++item) draw_item(menu, item, false);
  enter_main_menu(menu);
}

bool is_help_key(const Key& key) {
  return key == " " || key == "H" || key == "h" || key == keys::F1;
}

// Returns the step the key moves the highlight by, or 0 for other keys.
int movement(const Key& key) {
  if (key == keys::ShiftTab || key == keys::Left || key == keys::Up) return -1;
  if (key == keys::Right || key == keys::Tab || key == keys::Down) return 1;
  return 0;
}

void sub_menu_loop(Menu& menu);

// The choice of a key in the current menu: a module is started (the menu
// goes on when it cannot be), a sub-menu opened until the user comes back.
// False when the key chooses nothing.
bool dispatch(Menu& menu, const Key& key) {
  if (key.empty() || key.is_extended()) return false;
  for (const DispatchEntry& entry : kDispatch) {
    if (entry.menu != menu.menu || entry.key != key.character()) continue;
    if (entry.sub_menu != 0) {
      open_sub_menu(menu, entry.sub_menu);
      sub_menu_loop(menu);
    } else {
      start_module(menu, entry.module);
    }
    return true;
  }
  return false;
}

// The sub-menu's loop, until the user goes back to the main menu (or a
// module replaces the menu).
void sub_menu_loop(Menu& menu) {
  for (;;) {
    Key key = next_key(menu);
    if (key.empty()) continue;
    if (is_help_key(key)) {
      show_help(menu);
    } else if (key == keys::F10) {
      shell(menu, kSubMenuBuffer);
    } else if (int step = movement(key); step != 0) {
      move_highlight(menu, step);
    } else if (key == keys::F2) {
      back_to_main_menu(menu);
      return;
    } else {
      if (key == keys::Enter) key = Key(static_cast<char>('0' + menu.item - menu.first + 1));
      // A Previous Menu line takes the user back whatever was typed on it.
      if (item_of(menu.item).text.ends_with(kPreviousMenuMark)) {
        back_to_main_menu(menu);
        return;
      }
      if (!dispatch(menu, key)) FWEET();
    }
  }
}

[[noreturn]] void main_menu_loop(Menu& menu) {
  for (;;) {
    Key key = next_key(menu);
    if (key.empty()) continue;
    if (is_help_key(key)) {
      show_help(menu);
      continue;
    }
    if (key == keys::F10) {
      shell(menu, kMainBuffer);
      continue;
    }
    if (int step = movement(key); step != 0) {
      move_highlight(menu, step);
      continue;
    }
    // Enter picks the highlighted item; on the last one it leaves, while a
    // typed "8" is no choice at all.
    if (key == keys::Enter) key = menu.item == 8 ? Key('E') : Key(static_cast<char>('0' + menu.item));
    if (key == "E" || key == "e" || key == keys::Escape) closing_screen(menu);
    if (!dispatch(menu, key)) FWEET();
  }
}

}  // namespace

void run_menu() {
  close_all_files();
  Menu menu;
  draw_start_up_screen(menu);
  enter_main_menu(menu);
  main_menu_loop(menu);
}

}  // namespace quor
