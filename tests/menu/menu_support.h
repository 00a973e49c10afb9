// Shared by the menu tests: running the menu on a script and reading its
// highlight and boxes back from the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/headless.h"
#include "tests/support/session.h"

namespace quor::menu_testing {

using platform::DisplayMemory;
using platform::Key;
using platform::ProgramStopped;
using testing::Session;
namespace keys = platform::keys;

inline constexpr std::uint8_t kItemColours = 0x30;    // 0 on 3
inline constexpr std::uint8_t kHighlight = 0x3F;      // 15 on 3
inline constexpr std::uint8_t kMonoHighlight = 0x70;  // 0 on 7
inline constexpr std::uint8_t kWhiteOnBlue = 0x1F;    // 15 on 1
inline constexpr std::uint8_t kYellowOnBlue = 0x1E;   // 14 on 1
inline constexpr std::uint8_t kGreenOnBlack = 0x0A;   // 10 on 0

struct ItemPlace {
  int row, column;
};
// Where the items stand: the main menu, then the sub-menus.
inline const std::vector<ItemPlace> kMainItems = {{5, 4},  {7, 4},  {9, 4},  {11, 4},
                                                  {13, 4}, {15, 4}, {17, 4}, {19, 4}};

// Ends the run at the first wait that would take the virtual clock more
// than `seconds` past the start (the run then shows the screen of that wait).
inline void stop_after(Session& session, double seconds) {
  session.backend().set_idle_limit(seconds);
}

inline void type_all(Session& session, const std::vector<Key>& script) {
  for (const Key& key : script) session.backend().type(key);
}

// Runs the menu on the script (all keys at once) and stops at the next wait
// after it; returns how it stopped.
inline ProgramStopped run_keys(Session& session, const std::vector<Key>& script,
                               double stop = 1) {
  type_all(session, script);
  stop_after(session, stop);
  return session.run(run_menu);
}

// The screen a fresh menu shows after the script, for comparisons.
inline DisplayMemory screen_after(const std::vector<Key>& script, char sound = 'N') {
  Session session;
  session.write_config("DEMO", sound);
  run_keys(session, script);
  return session.backend().display();
}

// Items whose first cell shows the highlight colours.
inline std::vector<int> highlighted_items(const Session& session,
                                          const std::vector<ItemPlace>& places,
                                          std::uint8_t highlight = kHighlight) {
  std::vector<int> found;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (session.attribute(places[i].row, places[i].column) == highlight) {
      found.push_back(static_cast<int>(i) + 1);
    }
  }
  return found;
}

inline int error_signals(Session& session) {
  int count = 0;
  for (const auto& sound : session.backend().sounds()) {
    if (sound.kind == platform::SoundKind::error_signal) ++count;
  }
  return count;
}

inline std::string problem_text(const Session& session) {
  std::string text = session.text(13, 17, 49);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace quor::menu_testing
