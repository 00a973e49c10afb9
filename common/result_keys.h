// Result screens: the keys of every screen after F1 (a display, a page
// pause) as one constant table of {key, key-bar label, action}. The key bar
// is drawn from the table and the keys are dispatched from it, so the two
// never disagree. A key the table does not list gets the screen's one
// named choice: the error sound, nothing, or the end of the screen's keys
// (a pause that any other key ends).
//
// A program keeps what its screen shows in a struct of its own and writes
// only the actions that are its own:
//
//   struct Display { int number; ChartRecord chart; };
//   ResultNext print_display(ProgramState& program, Display& display) { ... }
//
//   constexpr ResultKey<Display> kDisplayKeys[] = {
//       {keys::F2, {"F2 ", "- New Chart   "}, leave_result},
//       {keys::F9, {"F9 ", "- Printer   "}, print_display},
//       {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
//   };
//   constexpr ResultScreen<Display> kDisplayScreen{
//       .keys = kDisplayKeys, .bar = {.row = 24, .column = 16}, .unlisted = UnlistedKey::refuse};
//
//   draw_result_key_bar(kDisplayScreen, program.settings);
//   run_result_keys(kDisplayScreen, program, display);  // until F2
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "common/module.h"
#include "common/profile.h"
#include "common/runner.h"
#include "lib/console.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/sound.h"

namespace quor {

// What the screen does after an action: read the next key, or end.
enum class ResultNext { stay, leave };

template <typename Screen>
using ResultAction = ResultNext (*)(ProgramState& program, Screen& screen);

template <typename Screen>
struct ResultKey {
  Key key;
  KeyBarItem label;  // an empty name keeps the key off the bar
  ResultAction<Screen> action;
};

// A key the table does not list: the error sound (FWEET), nothing, or the
// end of the screen's keys.
enum class UnlistedKey { refuse, ignore, leave };

// Where the bar stands: its names in 14 on 1 (0 on 7 on a monochrome display
// where the screen says so), the meanings in 15 on 1; whether drawing it
// places the cursor, hidden, at its start (common/module.h).
struct ResultKeyBar {
  int row = 24, column = 1;
  bool names_reversed_in_monochrome = false;
  BarCursor cursor = BarCursor::placed_hidden;
};

template <typename Screen>
struct ResultScreen {
  std::span<const ResultKey<Screen>> keys = {};
  ResultKeyBar bar = {};
  UnlistedKey unlisted = UnlistedKey::refuse;
};

template <typename Screen>
void draw_result_key_bar(const ResultScreen<Screen>& screen, const Settings& settings) {
  std::vector<KeyBarItem> labels;
  for (const ResultKey<Screen>& entry : screen.keys) {
    if (!entry.label.name.empty()) labels.push_back(entry.label);
  }
  const bool reversed = screen.bar.names_reversed_in_monochrome && !settings.colour;
  draw_key_bar(screen.bar.row, screen.bar.column, labels, reversed ? 0 : 14, reversed ? 7 : 1,
               screen.bar.cursor);
}

// One key against the table: its action run, and what the screen does
// next; nothing when the table does not list the key. For a screen whose
// keys come from elsewhere (a grid whose unlisted keys are typed into its
// current cell).
template <typename Screen>
std::optional<ResultNext> dispatch_result_key(const ResultScreen<Screen>& screen,
                                              ProgramState& program, Screen& shown,
                                              const Key& key) {
  for (const ResultKey<Screen>& entry : screen.keys) {
    if (entry.key == key) return entry.action(program, shown);
  }
  return std::nullopt;
}

// Reads keys and runs their actions until one leaves; returns the key that
// ended the screen's keys.
template <typename Screen>
Key run_result_keys(const ResultScreen<Screen>& screen, ProgramState& program, Screen& shown) {
  for (;;) {
    const Key key = wait_key();
    if (const std::optional<ResultNext> next = dispatch_result_key(screen, program, shown, key)) {
      if (*next == ResultNext::leave) return key;
      continue;
    }
    if (screen.unlisted == UnlistedKey::leave) return key;
    if (screen.unlisted == UnlistedKey::refuse) FWEET();
  }
}

// Actions every result screen may list.

// Ends the screen's keys.
template <typename Screen>
ResultNext leave_result(ProgramState&, Screen&) {
  return ResultNext::leave;
}
// Ends them with every file closed and the screen cleared in 7 on 0, for a
// program that starts over from a display.
template <typename Screen>
ResultNext leave_cleared(ProgramState&, Screen&) {
  close_all_files();
  COLOR(7, 0);
  CLS();
  return ResultNext::leave;
}
// F10: the shell, and the screen as it was.
template <typename Screen>
ResultNext result_shell(ProgramState& program, Screen&) {
  shell_sequence(program.settings, program.buffer);
  return ResultNext::stay;
}
// A key listed only to be refused (where any other key ends a pause).
template <typename Screen>
ResultNext refuse_key(ProgramState&, Screen&) {
  FWEET();
  return ResultNext::stay;
}
// F2 where it leaves for the menu at once.
template <typename Screen>
ResultNext leave_for_menu(ProgramState&, Screen&) {
  exit_sequence();
}

}  // namespace quor
