#include "platform/keymap.h"

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace quor::platform {
namespace {

Key extended(int scan) { return Key::extended(scan); }

TEST(Keymap, TerminalKeysGiveTheirBiosScanCodes) {
  struct Case {
    int key;
    Key expected;
  };
  const Case cases[] = {
      {KEY_F(1), extended(59)},   {KEY_F(2), extended(60)},  {KEY_F(5), extended(63)},
      {KEY_F(9), extended(67)},   {KEY_F(10), extended(68)}, {KEY_F(11), extended(133)},
      {KEY_F(12), extended(134)}, {KEY_UP, extended(72)},    {KEY_DOWN, extended(80)},
      {KEY_LEFT, extended(75)},   {KEY_RIGHT, extended(77)}, {KEY_HOME, extended(71)},
      {KEY_END, extended(79)},    {KEY_PPAGE, extended(73)}, {KEY_NPAGE, extended(81)},
      {KEY_IC, extended(82)},     {KEY_DC, extended(83)},    {KEY_BTAB, extended(15)},
      {KEY_A1, extended(71)},     {KEY_C3, extended(81)},    {KEY_ENTER, "\r"},
      {KEY_BACKSPACE, "\b"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_key(c.key, true), c.expected) << "key " << c.key;
}

TEST(Keymap, ControlCharactersAndTheirKeys) {
  struct Case {
    int character;
    Key expected;
  };
  const Case cases[] = {
      {'\r', "\r"},   {'\n', "\r"},   {0x7F, "\b"},   {'\b', "\b"},   {'\t', "\t"},
      {0x1B, "\x1b"}, {0x01, "\x01"}, {0x1A, "\x1a"}, {0x03, "\x03"}, {'a', "a"},
      {'Z', "Z"},     {' ', " "},     {'~', "~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_key(c.character, false), c.expected) << "character " << c.character;
  }
}

TEST(Keymap, TypedUnicodeCharactersBecomeTheirPcCodes) {
  EXPECT_EQ(dos_key(U'é', false), "\x82");
  EXPECT_EQ(dos_key(U'Ç', false), "\x80");
  EXPECT_EQ(dos_key(U'ß', false), "\xe1");
  EXPECT_EQ(dos_key(U'½', false), "\xab");
}

TEST(Keymap, KeysThePcCouldNotTypeAreRefused) {
  EXPECT_EQ(dos_key(U'€', false), "");
  EXPECT_EQ(dos_key(0, false), "");
  EXPECT_EQ(dos_key(KEY_SLEFT, true), "");
  EXPECT_EQ(dos_key(KEY_F(13), true), "");
  EXPECT_EQ(dos_key(KEY_MOUSE, true), "");
}

}  // namespace
}  // namespace quor::platform
