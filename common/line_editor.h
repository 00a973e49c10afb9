// The line editor: collects one entry keystroke by keystroke at a place on
// the screen. It keeps the keys that edit the entry (typed characters and
// Backspace) and hands every other key back to its caller, which decides
// what it means; a key the caller has no use for goes back through
// ordinary(), where the rules refuse, ignore or take it.
//
// Forms, the label-fragment dialog and value entries elsewhere on the
// screen all edit through it.
#pragma once

#include <string>
#include <string_view>

#include "common/profile.h"
#include "lib/machine.h"

namespace quor {

// Where an entry is typed: the first cell, how many cells the field's value
// takes (blanked by the first character and by Backspace) and how many
// characters may be typed.
struct EditPlace {
  int row = 0, column = 0;
  int width = 0;
  int max_length = 0;
};

class LineEditor {
 public:
  // A fresh entry, or editing resumed with `resumed` already typed (after
  // help or the shell): it is written again at the place in the colours
  // given, and further keys extend it in the current colours. The block
  // cursor stands after the entry.
  LineEditor(const EditPlace& place, const EditRules& rules, std::string resumed = {},
             int foreground = 15, int background = 5);

  // Reads keys until one that the editor does not keep, and returns it.
  Key next_key();
  // A key the caller has no use for: treated as the rules treat a typed
  // character (an extended key as code 0).
  void ordinary(const Key& key);

  const std::string& entry() const { return entry_; }

 private:
  void backspace();
  void append(unsigned char code);

  EditPlace place_;
  const EditRules& rules_;
  std::string entry_;
};

}  // namespace quor
