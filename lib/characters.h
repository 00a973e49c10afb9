// The PC character set (code page 437) beside the text of the world
// outside: file contents, drawings and data in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// The UTF-8 text of a CP437 text, each code as the screen shows it (the
// codes below 0x20 as the PC's symbols, 0x00 and 0xFF as blanks).
std::string utf8_of_cp437(std::string_view cp437);

// The CP437 text of a UTF-8 text: each character the PC has becomes its
// code; one it lacks, and every byte that is not part of a well-formed
// UTF-8 sequence, becomes `missing`.
std::string cp437_of_utf8(std::string_view utf8, char missing = '?');

// The characters of a UTF-8 text, or nothing when it is not well formed
// (overlong forms, surrogates and values beyond U+10FFFF included).
bool utf8_characters(std::string_view utf8, std::u32string& characters);

}  // namespace quor
