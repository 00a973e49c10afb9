#include "four/four.h"

#include <span>

#include "platform/files.h"

namespace quor {

namespace {

// --- Screen ----------------------------------------------------------------

struct ScreenPlace {
  int top, left, bottom, right;  // work box interior
  std::string_view title;        // the title bar's text, 61 columns
  int title_row, title_column;
  int key_row, key_column;
};
constexpr ScreenPlace kScreen = {
    4, 12, 19, 70, "                         Orb Tables                          ", 3, 11, 23, 13,
};

struct KeyBarEntry {
  std::string_view name, meaning;
};
constexpr KeyBarEntry kKeyBar[] = {
    {"SPACE ", "- Help  "},
    {"F1 ", "- Save"},
    {"  F2 ", "- Abort"},
    {"  F10 ", "- Shell To DOS"},
};

// --- Form: one orb per aspect, in the order of the file ----------------------

struct OrbField {
  int row, column;
  std::string_view prompt;
  int max_length;
  std::string_view picture;
};
// The values stand in one column (column 49).
constexpr OrbField kFields[kAspectCount] = {
    {8, 32, "Conjunction Orb: ", 5, "##.##"},     {9, 33, "Opposition Orb: ", 5, "##.##"},
    {10, 38, "Trine Orb: ", 5, "##.##"},          {11, 37, "Square Orb: ", 5, "##.##"},
    {12, 36, "Sextile Orb: ", 5, "##.##"},        {13, 35, "Quincunx Orb: ", 5, "##.##"},
    {14, 32, "Semisextile Orb: ", 5, "##.##"},    {15, 33, "Semisquare Orb: ", 5, "##.##"},
    {16, 29, "Sesquiquadrate Orb: ", 5, "##.##"},
};

// --- Help ------------------------------------------------------------------

struct HelpPlace {
  int top, left, bottom, right, frame, foreground, background, shadow;
  std::string_view title_lead;  // followed by the field's prompt
  double timeout;               // seconds
  int first_row, column;        // of the lines
};
constexpr HelpPlace kHelp = {8, 22, 16, 60, 2, 10, 0, 1, "Help On ", 15, 9, 24};

constexpr std::string_view kConjunctionHelp[] = {
    "The Conjunction puts two points at",
    "the same degree (0 degrees apart).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 8.",
};
constexpr std::string_view kOppositionHelp[] = {
    "The Opposition sets two points 180",
    "degrees apart (half the circle).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 8.",
};
constexpr std::string_view kTrineHelp[] = {
    "The Trine sets two points 120",
    "degrees apart (1/3 of the circle).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 8.",
};
constexpr std::string_view kSquareHelp[] = {
    "The Square sets two points 90",
    "degrees apart (1/4 of the circle).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 7.",
};
constexpr std::string_view kSextileHelp[] = {
    "The Sextile sets two points 60",
    "degrees apart (1/6 of the circle).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 6.",
};
constexpr std::string_view kQuincunxHelp[] = {
    "The Quincunx sets two points 150",
    "degrees apart (5/12 of the circle).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 3.",
};
constexpr std::string_view kSemisextileHelp[] = {
    "The Semisextile sets two points 30",
    "degrees apart (1/12 of the circle).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 2.",
};
constexpr std::string_view kSemisquareHelp[] = {
    "The Semisquare sets two points 45",
    "degrees apart (1/8 of the circle).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 2.",
};
constexpr std::string_view kSesquiquadrateHelp[] = {
    "The Sesquiquadrate sets two points",
    "135 degrees apart (3/8 of a circle).",
    "The orb is how far, in degrees, the",
    "two may stand from the exact angle",
    "and still count. Enter 0 to 15; an",
    "orb of 0 leaves this aspect out.",
    "The orb first set is 2.",
};
constexpr std::span<const std::string_view> kHelpTexts[kAspectCount] = {
    kConjunctionHelp, kOppositionHelp,  kTrineHelp,      kSquareHelp,         kSextileHelp,
    kQuincunxHelp,    kSemisextileHelp, kSemisquareHelp, kSesquiquadrateHelp,
};

// --- Messages --------------------------------------------------------------

constexpr std::string_view kNotSaved = "The Orbs Could Not Be Saved In orbs.def.";

constexpr std::string_view kNotRegular = "orbs.def is not a regular file";

}  // namespace

OrbTexts load_orb_table() {
  const OrbFileReading reading = read_orb_file();
  using Result = OrbFileReading::Result;
  if (reading.result != Result::read && reading.result != Result::not_regular) {
    platform::write_file_atomically(kOrbFileName, first_run_orb_text());
  }
  return reading.orbs;
}

std::string save_orb_table(const OrbTexts& orbs) {
  if (read_orb_file().result == OrbFileReading::Result::not_regular)
    return std::string(kNotRegular);
  return platform::write_file_atomically(kOrbFileName, orb_table_text(orbs));
}

}  // namespace quor
