#include "platform/keymap.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/cp437.h"

namespace quor::platform {

namespace {

struct FunctionKey {
  int curses_key;
  int scan_code;
};

// Keys that arrive as curses key codes, with the BIOS scan code they give.
// The keypad's corner keys (A1, A3, C1, C3) are Home, PgUp, End and PgDn
// with NumLock off, as on the PC.
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_F(1), 59},   {KEY_F(2), 60},   {KEY_F(3), 61}, {KEY_F(4), 62},  {KEY_F(5), 63},
    {KEY_F(6), 64},   {KEY_F(7), 65},   {KEY_F(8), 66}, {KEY_F(9), 67},  {KEY_F(10), 68},
    {KEY_F(11), 133}, {KEY_F(12), 134}, {KEY_UP, 72},   {KEY_DOWN, 80},  {KEY_LEFT, 75},
    {KEY_RIGHT, 77},  {KEY_HOME, 71},   {KEY_END, 79},  {KEY_PPAGE, 73}, {KEY_NPAGE, 81},
    {KEY_IC, 82},     {KEY_DC, 83},     {KEY_BTAB, 15}, {KEY_A1, 71},    {KEY_A3, 73},
    {KEY_C1, 79},     {KEY_C3, 81},
};

}  // namespace

Key dos_key(int key, bool function_key) {
  if (function_key) {
    if (key == KEY_ENTER) return keys::Enter;
    if (key == KEY_BACKSPACE) return keys::Backspace;
    for (const FunctionKey& entry : kFunctionKeys) {
      if (entry.curses_key == key) return Key::extended(entry.scan_code);
    }
    return {};
  }
  // Enter comes as CR or, with some terminals and line settings, LF; the
  // Backspace key sends DEL or BS.
  if (key == '\n' || key == '\r') return keys::Enter;
  if (key == 0x7F || key == '\b') return keys::Backspace;
  // Ctrl+letter, Tab and Esc are their control codes; NUL (Ctrl+Space) has
  // no single-character DOS counterpart.
  if (key > 0 && key < 0x20) return Key(static_cast<char>(key));
  if (key <= 0) return {};
  std::optional<std::uint8_t> code = unicode_to_cp437(static_cast<char32_t>(key));
  if (!code) return {};
  return Key(static_cast<char>(*code));
}

}  // namespace quor::platform
