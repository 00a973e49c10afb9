#include "common/line_editor.h"

#include <algorithm>

#include "lib/console.h"
#include "lib/sound.h"

namespace quor {

namespace {

constexpr unsigned char kBackspace = 8, kEnter = 13, kSpace = 32;

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// How many characters the place takes.
std::size_t longest(const EditPlace& place) {
  return static_cast<std::size_t>(std::max(place.max_length, 0));
}

// The field blanked in the current colours and the entry written again, the
// cursor after it.
void blank_and_write(const EditPlace& place, const std::string& entry) {
  show_cursor(false);
  LOCATE(place.row, place.column, false);
  PRINT(blanks(place.width));
  LOCATE(place.row, place.column, true);
  PRINT(entry);
}

void sound_verdict(KeyVerdict verdict) {
  if (verdict == KeyVerdict::refuse) FWEET();
  if (verdict == KeyVerdict::beep) BEEP();
}

}  // namespace

KeyVerdict standard_characters(unsigned char code, std::string_view) {
  const bool digit_or_colon = code >= '0' && code <= ':';
  const bool capital = code >= 'A' && code <= 'Z';
  return digit_or_colon || capital ? KeyVerdict::accept : KeyVerdict::refuse;
}

KeyVerdict digit_characters(unsigned char code, std::string_view) {
  return code >= '0' && code <= '9' ? KeyVerdict::accept : KeyVerdict::refuse;
}

KeyVerdict yes_no_characters(unsigned char code, std::string_view) {
  return code == 'Y' || code == 'N' ? KeyVerdict::accept : KeyVerdict::refuse;
}

KeyVerdict label_characters(unsigned char code, std::string_view entry) {
  return code == kSpace ? KeyVerdict::accept : standard_characters(code, entry);
}

KeyVerdict decimal_characters(unsigned char code, std::string_view entry) {
  if (code == '.' && entry.find('.') == std::string_view::npos) return KeyVerdict::accept;
  return standard_characters(code, entry);
}

LineEditor::LineEditor(const EditPlace& place, const EditRules& rules, std::string resumed,
                       int foreground, int background)
    : place_(place), rules_(rules) {
  entry_ = resumed.substr(0, longest(place_));
  if (!entry_.empty()) {
    COLOR(foreground, background);
    LOCATE(place_.row, place_.column, false);
    PRINT(entry_);
  }
  LOCATE(place_.row, place_.column + static_cast<int>(entry_.size()), true);
}

Key LineEditor::next_key() {
  for (;;) {
    const Key key = wait_key();
    if (key.empty()) continue;
    if (key.is_extended()) return key;
    const unsigned char code = key.code();
    if (code == kBackspace) {
      backspace();
      continue;
    }
    if (code < kSpace || (code == kSpace && !rules_.space_is_text)) return key;
    ordinary(key);
  }
}

void LineEditor::ordinary(const Key& key) {
  unsigned char code = key.is_extended() ? 0 : key.code();
  if (rules_.ignore_control_codes && code < kEnter) return;
  if (rules_.full_before_verdict && entry_.size() >= longest(place_)) {
    sound_verdict(rules_.when_full);
    return;
  }
  if (rules_.capitals && code >= 'a' && code <= 'z') code = static_cast<unsigned char>(code - 32);
  const CharacterRule characters = rules_.characters ? rules_.characters : standard_characters;
  const KeyVerdict verdict = characters(code, entry_);
  if (verdict != KeyVerdict::accept) {
    sound_verdict(verdict);
    return;
  }
  if (entry_.size() >= longest(place_)) {
    sound_verdict(rules_.when_full);
    return;
  }
  append(code);
}

void LineEditor::append(unsigned char code) {
  entry_.push_back(static_cast<char>(code));
  if (entry_.size() == 1) {
    // The old value stays on screen until the first character replaces it.
    COLOR(rules_.echo_foreground, rules_.echo_background);
    blank_and_write(place_, entry_);
  } else {
    PRINT(std::string(1, static_cast<char>(code)));
  }
}

void LineEditor::backspace() {
  if (entry_.empty()) {
    FWEET();
    return;
  }
  entry_.pop_back();
  if (rules_.backspace == EditRules::Backspace::blank_field) {
    blank_and_write(place_, entry_);
  } else {
    LOCATE(place_.row, place_.column, true);
    PRINT(entry_ + " ");
    // The next character belongs where the removed one stood.
    LOCATE(place_.row, place_.column + static_cast<int>(entry_.size()), true);
  }
}

}  // namespace quor
