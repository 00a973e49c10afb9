// The form's key tables: what an action for a key gets and tells the field
// loop. The runner (common/runner.h) dispatches a program's table; the
// label-fragment dialog dispatches the profile's table of help keys.
#pragma once

#include <string>

#include "lib/machine.h"

namespace quor {

struct ProgramState;  // common/runner.h

// What the field loop does after an action.
struct Next {
  enum class Kind {
    field,   // the loop goes on at form.current, with a fresh entry
    resume,  // the same field, the entry written again in the colours given
    done,    // the field loop returns (the program starts over)
  } kind = Kind::field;
  int foreground = 15, background = 5;
};
inline constexpr Next kGoOn{Next::Kind::field};
inline constexpr Next kDone{Next::Kind::done};
constexpr Next resume_in(int foreground, int background) {
  return {Next::Kind::resume, foreground, background};
}

// An action for a key: the state, the field being edited and the entry
// typed in it so far (not yet stored).
using Action = Next (*)(ProgramState& state, int field, const std::string& entry);
struct KeyAction {
  Key key;
  Action action;
};

}  // namespace quor
