#include "lib/characters.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(CharactersTest, PcTextAsUtf8) {
  EXPECT_EQ(utf8_of_cp437("M\x81nchen"), "M\u00FCnchen");
  EXPECT_EQ(utf8_of_cp437("\x01\xC9\xE1\xFF"), "\u263A\u2554\u00DF ");
  EXPECT_EQ(utf8_of_cp437(std::string_view("A\0B", 3)), "A B");
}

// Characters the PC lacks, and bytes of no well-formed sequence, become
// the stand-in; the rest of the text is kept.
TEST(CharactersTest, Utf8AsPcText) {
  struct Case {
    std::string_view utf8, cp437;
  };
  const Case cases[] = {
      {"M\u00FCnchen", "M\x81nchen"},
      {"S\u00E3o Paulo", "S?o Paulo"},  // no ã on the PC
      {"\u2554\u2550\u2557", "\xC9\xCD\xBB"},
      {"\xC0\x80x", "??x"},          // an overlong zero
      {"\xED\xA0\x80", "???"},       // a surrogate
      {"ab\xE2\x82", "ab??"},        // cut short
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\U0001F600", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437_of_utf8(c.utf8), c.cp437) << c.utf8;
  std::u32string characters;
  EXPECT_TRUE(utf8_characters("S\u00E3o \U0001F600", characters));
  EXPECT_EQ(characters, U"S\u00E3o \U0001F600");
  EXPECT_FALSE(utf8_characters("ab\xE2\x82", characters));
  EXPECT_FALSE(utf8_characters("\xC0\x80", characters));
}

}  // namespace
}  // namespace quor
