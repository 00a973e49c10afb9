/*
 * Converts text between code page 437 and UTF-8 and splits UTF-8 into code points. Both readers of
 * UTF-8 step through the text with one strict decoder, which reports a bad sequence as length 0;
 * one puts a substitute there and goes on, the other gives up.
 */
#include "lib/characters.h"

#include <cstdint>

#include "platform/cp437.h"

namespace quor {

using platform::cp437_to_unicode;
using platform::unicode_to_cp437;

namespace {

// The character starting at `at`, and the bytes it takes; 0 bytes when the
// sequence there is not well formed.
struct Decoded {
  char32_t character = 0;
  std::size_t length = 0;
};

// Needs at < text.size(). For the bytes C3 A9 the lead leaves 3 and the second byte adds six bits:
// 3 * 64 + 41 = 233, U+00E9, length 2.
Decoded decode_one(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t character = 0, smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, character = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, character = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, character = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    character = (character << 6) | (byte(at + i) & 0x3F);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  // The smallest value for each length rejects overlong forms: C0 80 decodes to 0, below 0x80.
  if (character < smallest || surrogate || character > 0x10FFFF) return {};
  return {character, length};
}

}  // namespace

std::string utf8_of_cp437(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (const char code : cp437) {
    // Without the cast, codes from 0x80 up would turn negative where char is signed.
    platform::append_utf8(text, cp437_to_unicode(static_cast<std::uint8_t>(code)));
  }
  return text;
}

std::string cp437_of_utf8(std::string_view utf8, char missing) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded one = decode_one(utf8, at);
    if (one.length == 0) {
      text += missing;
      // Only one byte is skipped, so decoding resumes at the next possible lead; a text cut off
      // after E2 82 gives two substitutes.
      ++at;
      continue;
    }
    const auto code = unicode_to_cp437(one.character);
    text += code ? static_cast<char>(*code) : missing;
    at += one.length;
  }
  return text;
}

bool utf8_characters(std::string_view utf8, std::u32string& characters) {
  characters.clear();
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded one = decode_one(utf8, at);
    if (one.length == 0) return false;
    characters += one.character;
    at += one.length;
  }
  return true;
}

}  // namespace quor
