#include "four/four.h"

#include <span>

#include "common/help_windows.h"
#include "common/module.h"
#include "common/runner.h"
#include "lib/files.h"
#include "lib/open_files.h"

namespace quor {

namespace {

// --- Profile: screen, form, help -------------------------------------------

constexpr KeyBarItem kKeyBar[] = {
    {"SPACE ", "- Help  "},
    {"F1 ", "- Save"},
    {"  F2 ", "- Abort"},
    {"  F10 ", "- Shell To DOS"},
};

// --- Form: one orb per aspect, in the order of the file ----------------------

// The values stand in one column (column 49).
constexpr FormField kFields[kAspectCount] = {
    {8, 32, "Conjunction Orb: ", 5, "##.##"},     {9, 33, "Opposition Orb: ", 5, "##.##"},
    {10, 38, "Trine Orb: ", 5, "##.##"},          {11, 37, "Square Orb: ", 5, "##.##"},
    {12, 36, "Sextile Orb: ", 5, "##.##"},        {13, 35, "Quincunx Orb: ", 5, "##.##"},
    {14, 32, "Semisextile Orb: ", 5, "##.##"},    {15, 33, "Semisquare Orb: ", 5, "##.##"},
    {16, 29, "Sesquiquadrate Orb: ", 5, "##.##"},
};

// --- Help ------------------------------------------------------------------

// The help window names the field it helps with.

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

// An orb is digits with at most one decimal point; Space is help;
// Backspace writes the entry again with one blank, as the user defaults do.
EditRules field_rules(int) {
  return {
      .characters =
          [](unsigned char code, std::string_view entry) {
            if (code >= '0' && code <= '9') return KeyVerdict::accept;
            if (code == '.' && entry.find('.') == std::string_view::npos) return KeyVerdict::accept;
            return KeyVerdict::refuse;
          },
      .space_is_text = false,
      .backspace = EditRules::Backspace::rewrite_with_blank,
  };
}

std::span<const std::string_view> help_lines(int field) { return help_of_field(kHelpTexts, field); }

constexpr ProgramProfile kProfile{
    .screen = {.top = 4,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Orb Tables",
               .title_column = 36,
               .key_row = 23,
               .key_column = 13,
               .keys = kKeyBar},
    .help = kDefaultsHelpWindow,
    .fields = kFields,
    .strip = ConfigStrip::none,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 24,
    // Space: help on the field; the field starts afresh afterwards.
    .resume_after_help = false,
};

// --- Messages --------------------------------------------------------------

constexpr std::string_view kNotSaved = "The Orbs Could Not Be Saved In orbs.def.";
constexpr std::string_view kOrbRefused = "The Orb Must Be A Number From 0 To 15.";
constexpr std::string_view kNotRegular = "orbs.def is not a regular file";

// --- Flow --------------------------------------------------------------------

void start_values(ProgramState& state) {
  const OrbTexts orbs = load_orb_table();
  for (int field = 1; field <= kAspectCount; ++field) state.form.value(field) = orbs[field - 1];
}

// Enter, Tab and the cursor keys: an orb outside 0 to 15 is refused with a
// message saying what is taken (so the file never holds one FIVE would
// refuse), and stays typed in the field to be corrected; an orb taken is
// stored and the form moves on.
Next store_tested(ProgramState& state, int field, const std::string& entry, Move direction) {
  if (!entry.empty() && !orb_text_valid(entry)) {
    message_box(kOrbRefused, state.buffer);
    const EditRules rules = quor::field_rules(state.profile, field);
    return resume_in(rules.echo_foreground, rules.echo_background);
  }
  store_and_move(state.form, field, entry, direction);
  return kGoOn;
}
Next tested_next(ProgramState& state, int field, const std::string& entry) {
  return store_tested(state, field, entry, Move::next);
}
Next tested_previous(ProgramState& state, int field, const std::string& entry) {
  return store_tested(state, field, entry, Move::previous);
}

// F1: the orbs as stored (an entry not yet ended is not saved). The file is
// replaced whole or not at all; a failure keeps the form.
Next save_and_leave(ProgramState& state, int, const std::string&) {
  close_all_files();
  OrbTexts orbs;
  for (int field = 1; field <= kAspectCount; ++field) orbs[field - 1] = state.form.value(field);
  if (save_orb_table(orbs).empty()) exit_sequence();
  message_box(kNotSaved, state.buffer);
  return kGoOn;
}

constexpr KeyAction kKeys[] = {
    {keys::Space, show_field_help},    {keys::F10, open_shell},
    {keys::Enter, tested_next},        {keys::Tab, tested_next},
    {keys::Down, tested_next},         {keys::Right, tested_next},
    {keys::Up, tested_previous},       {keys::Left, tested_previous},
    {keys::ShiftTab, tested_previous}, {keys::F1, save_and_leave},
    {keys::F2, leave_program},
};

}  // namespace

OrbTexts load_orb_table() {
  const OrbFileReading reading = read_orb_file();
  using Result = OrbFileReading::Result;
  if (reading.result != Result::read && reading.result != Result::not_regular) {
    write_file_atomically(kOrbFileName, first_run_orb_text());
  }
  return reading.orbs;
}

std::string save_orb_table(const OrbTexts& orbs) {
  if (read_orb_file().result == OrbFileReading::Result::not_regular)
    return std::string(kNotRegular);
  return write_file_atomically(kOrbFileName, orb_table_text(orbs));
}

void run_four() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
