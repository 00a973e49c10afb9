/*
 * Reads, checks and writes the table of orbs, which is kept as text and turned into numbers only
 * for a search. read_orb_file fetches the file, parse_orb_table picks out and checks its items,
 * and any failure on the way ends in the default orbs with the cause kept in the result.
 * orb_values relies on texts that have passed orb_text_valid or come from kAspects.
 */
#include "angles/orb_table.h"

#include "lib/files.h"
#include "lib/picture.h"

namespace quor {

namespace {

std::string_view without_blanks_around(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// Signs and exponents are refused as characters, so the value cannot be negative and only the
// upper limit needs a test. "7." and ".5" pass, while "." and blanks alone fail for want of a
// digit.
bool orb_text_valid(std::string_view text) {
  text = without_blanks_around(text);
  int digits = 0, points = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return false;
    }
  }
  if (digits == 0 || points > 1) return false;
  return numeric_value(text) <= kLargestOrb;
}

std::optional<OrbTexts> parse_orb_table(std::string_view text) {
  OrbTexts orbs;
  std::size_t at = 0;
  for (std::string& orb : orbs) {
    // Only the quotes guide the parsing; whatever stands between two items is skipped unread, as
    // is everything after the ninth.
    const std::size_t open = text.find('"', at);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view item = text.substr(open + 1, close - open - 1);
    if (!orb_text_valid(item)) return std::nullopt;
    // Stored with any blanks it had inside the quotes, which is why orb_values strips them again.
    orb = std::string(item);
    // Moves past the closing quote, which would otherwise be taken as the opening quote of the
    // next item.
    at = close + 1;
  }
  return orbs;
}

std::string orb_table_text(const OrbTexts& orbs) {
  std::string text;
  for (const std::string& orb : orbs) text += "\"" + orb + "\"\r\n";
  return text;
}

std::string first_run_orb_text() {
  std::string text;
  for (const AspectKind& aspect : kAspects) {
    if (!text.empty()) text += ",";
    text += "\"" + std::string(aspect.default_orb) + "\"";
  }
  return text + "\r\n";
}

OrbTexts default_orb_texts() {
  OrbTexts orbs;
  for (int i = 0; i < kAspectCount; ++i) orbs[i] = std::string(kAspects[i].default_orb);
  return orbs;
}

Orbs orb_values(const OrbTexts& texts) {
  Orbs orbs{};
  for (int i = 0; i < kAspectCount; ++i) orbs[i] = numeric_value(without_blanks_around(texts[i]));
  return orbs;
}

OrbFileReading read_orb_file() {
  OrbFileReading reading;
  // Only the first part of a file longer than any orb table is read.
  TextFile file = read_text_file(kOrbFileName, kOrbFileLimit);
  switch (file.result) {
    case TextFile::Result::read:
    // A cut text still counts as read, since the table is expected at its start; parse_orb_table
    // decides whether nine items are there.
    case TextFile::Result::too_long:
      reading.result = OrbFileReading::Result::read;
      break;
    case TextFile::Result::missing:
      reading.result = OrbFileReading::Result::missing;
      break;
    case TextFile::Result::not_regular:
      reading.result = OrbFileReading::Result::not_regular;
      break;
    case TextFile::Result::unreadable:
      reading.result = OrbFileReading::Result::unreadable;
      break;
  }
  if (reading.result == OrbFileReading::Result::read) {
    if (auto orbs = parse_orb_table(file.text)) {
      reading.orbs = *orbs;
      return reading;
    }
    reading.result = OrbFileReading::Result::invalid;
  }
  reading.orbs = default_orb_texts();
  return reading;
}

// The reading's result is dropped here, so a caller cannot tell the defaults from a table in the
// file.
Orbs load_orbs() { return orb_values(read_orb_file().orbs); }

}  // namespace quor
