// The nine aspects and their orbs, kept in "orbs.def": FOUR edits the file,
// the programs that search aspects (FIVE) read it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quor {

struct AspectKind {
  std::string_view name;          // as the orb form names it
  double angle;                   // degrees
  std::string_view abbreviation;  // as the aspect lists write it
  std::string_view default_orb;   // the orb a new orbs.def holds
};

inline constexpr int kAspectCount = 9;
inline constexpr AspectKind kAspects[kAspectCount] = {
    {"Conjunction", 0, "Con", "8"},      {"Opposition", 180, "Opp", "8"},
    {"Trine", 120, "Tri", "8"},          {"Square", 90, "Squ", "7"},
    {"Sextile", 60, "Sex", "6"},         {"Quincunx", 150, "Qui", "3"},
    {"Semisextile", 30, "SSx", "2"},     {"Semisquare", 45, "SSq", "2"},
    {"Sesquiquadrate", 135, "Ses", "2"},
};

inline constexpr std::string_view kOrbFileName = "orbs.def";
// Largest orb the table holds; an orb of 0 leaves its aspect out.
inline constexpr double kLargestOrb = 15;
// No orb table is this long; a longer file is read only this far.
inline constexpr std::size_t kOrbFileLimit = 64 * 1024;

// The orbs as their texts, in the order of kAspects.
using OrbTexts = std::array<std::string, kAspectCount>;
// The orbs as numbers (degrees), in the order of kAspects.
using Orbs = std::array<double, kAspectCount>;

// An orb as typed or stored: digits with at most one decimal point (at least
// one digit), from 0 to 15. Blanks around it are allowed in the file.
bool orb_text_valid(std::string_view text);

// The first nine quoted items of the file's text, whether commas or line
// ends separate them; nothing when it holds fewer or an item is not an orb.
std::optional<OrbTexts> parse_orb_table(std::string_view text);

// The file as saved: one quoted orb a line, each line ending in CR LF.
std::string orb_table_text(const OrbTexts& orbs);
// The file as a first run writes it: one line of the nine default orbs.
std::string first_run_orb_text();
OrbTexts default_orb_texts();

Orbs orb_values(const OrbTexts& texts);

// How reading "orbs.def" (in the current directory, in any case) went.
struct OrbFileReading {
  enum class Result {
    read,         // a valid table
    missing,      // no entry of that name
    not_regular,  // a directory, a FIFO, a device: never read, never replaced
    unreadable,   // a regular file that could not be read
    invalid       // a regular file without nine valid orbs
  } result = Result::missing;
  OrbTexts orbs;  // the table read, else the defaults
};

// Reads the file without ever blocking on it: it must be a regular file, and
// only its first kOrbFileLimit bytes are read.
OrbFileReading read_orb_file();

// The orbs FIVE works with: the file's, or the defaults when it has none.
Orbs load_orbs();

}  // namespace quor
