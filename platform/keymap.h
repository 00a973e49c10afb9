// Keys from the terminal as the DOS keyboard service delivers them.
#pragma once

#include "vocabulary/key.h"

namespace quor::platform {

// The DOS key code for one key read from curses: `key` is a curses key code
// (KEY_F(1), KEY_UP, ...) when `function_key` is set, else a typed character
// as a Unicode code point. An empty result is a key the PC keyboard could
// not have produced (a character outside CP437, Shift+arrow, a mouse
// report...); the backend refuses it with the bell rather than pass the
// programs something they would misread.
Key dos_key(int key, bool function_key);

}  // namespace quor::platform
