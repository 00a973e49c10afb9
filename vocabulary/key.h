// A key as the DOS keyboard service delivers it: one character, or a zero
// character followed by the scan code of an extended key (function keys,
// cursor keys, Shift+Tab). The backends deliver it, the library hands it
// to the programs.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace quor {

class Key {
 public:
  // No key: what a read that timed out returns.
  constexpr Key() = default;
  // A character key.
  constexpr explicit Key(char character)
      : code_(static_cast<unsigned char>(character)), present_(true) {}
  // The DOS form: one character, or "\0" and the scan code; anything else
  // (an empty text included) is no key. Scripts and comparisons write
  // character keys this way ("N", "\r").
  constexpr Key(std::string_view dos) {
    if (dos.size() == 1) {
      *this = Key(dos[0]);
    } else if (dos.size() == 2 && dos[0] == '\0') {
      *this = extended(static_cast<unsigned char>(dos[1]));
    }
  }
  constexpr Key(const char* dos) : Key(std::string_view(dos)) {}

  static constexpr Key extended(int scan_code) {
    Key key;
    key.scan_ = static_cast<unsigned char>(scan_code);
    key.present_ = true;
    return key;
  }

  constexpr bool empty() const { return !present_; }
  constexpr bool is_extended() const { return present_ && code_ == 0 && scan_ != 0; }
  // The character code: 0 for an extended key (and for no key).
  constexpr unsigned char code() const { return code_; }
  // The scan code of an extended key, else 0.
  constexpr unsigned char scan() const { return scan_; }
  // The character of a character key.
  constexpr char character() const { return static_cast<char>(code_); }
  // The DOS form: "" for no key, one character, or "\0" and the scan code.
  std::string text() const {
    if (!present_) return {};
    if (is_extended()) return std::string{'\0', static_cast<char>(scan_)};
    return std::string(1, static_cast<char>(code_));
  }

  friend constexpr bool operator==(const Key&, const Key&) = default;
  // For test messages: "F1" as scan 59, a character as its code.
  friend std::ostream& operator<<(std::ostream& out, const Key& key) {
    if (key.empty()) return out << "(no key)";
    if (key.is_extended()) return out << "scan " << int{key.scan_};
    return out << "code " << int{key.code_};
  }

 private:
  unsigned char code_ = 0;
  unsigned char scan_ = 0;
  bool present_ = false;
};

// The keys the programs name, defined once.
namespace keys {
inline constexpr Key F1 = Key::extended(59), F2 = Key::extended(60), F3 = Key::extended(61),
                     F4 = Key::extended(62), F5 = Key::extended(63), F8 = Key::extended(66),
                     F9 = Key::extended(67), F10 = Key::extended(68), Up = Key::extended(72),
                     Down = Key::extended(80), Left = Key::extended(75), Right = Key::extended(77),
                     Home = Key::extended(71), End = Key::extended(79), PageUp = Key::extended(73),
                     PageDown = Key::extended(81), Insert = Key::extended(82),
                     Delete = Key::extended(83), ShiftTab = Key::extended(15);
inline constexpr Key Enter{'\r'}, Tab{'\t'}, Escape{'\x1b'}, Backspace{'\b'}, Space{' '},
    CtrlD{'\x04'};
}  // namespace keys

}  // namespace quor
