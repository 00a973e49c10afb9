// A program's constant description of itself, handed to the framework by
// const reference: its screen (work box, title bar, key bar), help window,
// form fields with their editing rules, the messages of its table and
// printer checks with where the form goes on after them, and which field
// takes a chart found by lookup. The framework never names a program;
// everything in which programs differ is here, as data in named fields,
// defined at the top of each program's own source.
//
// What a new program touches: its own directory (its profile, key tables
// and actions), its CMakeLists, its tests and its row in the table of form
// programs (tests/common/form_programs_test.cpp); common/ only through this
// profile, the runner and the result screens.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/config.h"
#include "common/key_table.h"
#include "common/texts.h"

namespace quor {

// A window's interior on the screen: rows and columns, 1-based, both ends
// included.
struct Box {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Foreground on background, in the 16 text-palette numbers.
struct ColourPair {
  int foreground = 15, background = 1;
};

struct KeyBarItem {
  std::string_view name;     // shown in the module's name colours (14 on 1)
  std::string_view meaning;  // shown in 15 on 1
};

struct ModuleScreen {
  int top = 0, left = 0, bottom = 0, right = 0;  // work box interior
  std::string_view title = {};
  int title_column = 0;
  int key_row = 0, key_column = 0;
  std::span<const KeyBarItem> keys = {};
  // The key names in 0 on 7 on a monochrome display instead of 14 on 1.
  bool key_names_reversed_in_monochrome = false;
  // A key bar that follows the current field, for a form whose keys mean
  // another thing in some fields (F3 lists houses in one, finds a place in
  // another): drawn again whenever a field becomes current. Null: `keys`
  // on every field.
  std::span<const KeyBarItem> (*keys_of_field)(int field) = nullptr;
};

// The look of a help window; common/help_windows.h names the looks several
// programs share.
struct HelpWindowStyle {
  Box box = {};   // interior
  int frame = 2;  // MAKEWIND's frame style
  ColourPair colours = {};
  bool shadow = true;
  std::string_view title = {};
  enum class Sounds { zout, oh } sounds = Sounds::zout;  // ZOUT1/ZOUT2 or OH1/OH2
  double timeout = 15;                                   // seconds; 0: until a key
  // The opening sound once the window is drawn and the closing one before
  // the screen is restored, the cursor left as it is (the menu's help);
  // else the sounds frame the whole window and the cursor is hidden.
  bool sounds_inside = false;
  // A form field's help is titled "Help On " and the field's prompt.
  bool titled_with_prompt = false;
};

// What happens to a typed character (or, for an extended key the program
// has no use for, code 0).
enum class KeyVerdict {
  accept,  // appended to the entry (when there is room)
  refuse,  // error sound (FWEET), nothing changes
  ignore,  // dropped without a sound
  beep,    // the plain beep, nothing changes
};

// Verdict on a key, given the entry typed so far.
using CharacterRule = KeyVerdict (*)(unsigned char code, std::string_view entry);

// Accepts digits, ":" and capital letters; refuses everything else.
KeyVerdict standard_characters(unsigned char code, std::string_view entry);
// Digits alone (a whole number: a chart number, a dial, a harmonic, a
// date).
KeyVerdict digit_characters(unsigned char code, std::string_view entry);
// Y or N (a yes-or-no field, its small letters made capitals first).
KeyVerdict yes_no_characters(unsigned char code, std::string_view entry);
// The standard characters and the blank (a label).
KeyVerdict label_characters(unsigned char code, std::string_view entry);
// The standard characters and one decimal point (an orb).
KeyVerdict decimal_characters(unsigned char code, std::string_view entry);

// How the line editor treats the keys it keeps: typed characters and
// Backspace. Every other key goes back to the caller.
struct EditRules {
  CharacterRule characters = standard_characters;
  // False: Space is handed back (it opens help), like a non-text key.
  bool space_is_text = true;
  // Small letters become capitals before the verdict.
  bool capitals = true;
  // Codes below 13 the caller does not take (extended keys included) are
  // dropped without a sound before any other test.
  bool ignore_control_codes = false;
  // A key the verdict accepts while the entry is full...
  KeyVerdict when_full = KeyVerdict::refuse;
  // ...or, when true, any other key while the entry is full (tested before
  // the verdict).
  bool full_before_verdict = false;
  // Backspace (with something typed): blank the whole field and write the
  // entry again, or write the entry again followed by one blank.
  enum class Backspace { blank_field, rewrite_with_blank } backspace = Backspace::blank_field;
  // Colours of the echo; the first character clears the field in them.
  int echo_foreground = 15, echo_background = 5;
};

// The rules of a field where Space opens help: the standard ones, the blank
// not text.
constexpr EditRules space_opens_help(int) { return {.space_is_text = false}; }

struct FormField {
  int row;
  int column;
  std::string_view prompt;
  int max_length;
  // How the value is shown: a numeric picture ("#####", "##.##") shows the
  // numeric value of the text, a text picture ("\      \", "!") the text.
  std::string_view picture;
};

// Where the form goes on after a failed check at processing start. The
// field that was current, when another one becomes current, is drawn again
// with its stored value in 0 on 3 (the runner does it for every action).
struct FormReturn {
  int field = 0;  // made current; 0: the field that was current stays so
};
// As FormReturn::field after a chart number beyond the count: the form
// field that holds that number.
inline constexpr int kFieldOfTheChart = -1;

// The printer check at processing start: a form field answered "Y" asks for
// the printer, which must then report ready.
struct PrinterCheck {
  int field = 0;  // 0: the program has no such check
  std::string_view not_ready_message = {};
};

// The table check at processing start (common/lookup.h) and the
// label-fragment lookup (F3), for the programs that have them.
struct LookupProfile {
  int table_field = 0;  // the form field that names the data table
  // The lookup's message for a missing or empty table.
  std::string_view no_table_message = kNoSuchTable;
  // The table check: a missing or empty table, and a requested chart
  // beyond the count (count, data path + name + ".DAT", the table name as
  // typed), each with where the form goes on.
  std::string_view empty_table_message = {};
  FormReturn after_empty_table = {};
  std::string (*beyond_count_message)(int count, std::string_view file_name,
                                      std::string_view table_name) = nullptr;
  FormReturn after_beyond_count = {};
  // The field that receives a chart found from field `from` (0: none).
  int (*fragment_target)(int from) = nullptr;
  // The dialog's prompt in 0 on 7 on a monochrome display (else 14 on 1).
  bool dialog_reversed_in_monochrome = false;
  // Editing rules inside the dialog.
  EditRules dialog_rules{};
  // The keys that open help inside the dialog, each with its action, which
  // is given the dialog's field (kFragmentField); typing goes on afterwards.
  std::span<const KeyAction> dialog_keys = {};
  PrinterCheck printer = {};
};

struct ProgramProfile {
  ModuleScreen screen;
  HelpWindowStyle help;
  std::span<const FormField> fields;
  ConfigStrip strip = ConfigStrip::all;
  // The editing rules of field 1..count(); nullptr: the standard rules.
  EditRules (*field_rules)(int field) = nullptr;
  // Help lines of a field (the lookup dialog's field is kFragmentField) and
  // where they start; a program with no help leaves it empty.
  std::span<const std::string_view> (*help_lines)(int field) = nullptr;
  int help_row = 0, help_column = 0;
  // After help the entry typed so far is written again and typing goes on;
  // else the field starts afresh.
  bool resume_after_help = true;
  LookupProfile lookup{};
};

// The help lines of field 1..N from a table of one help text a field; none
// for any other field.
constexpr std::span<const std::string_view> help_of_field(
    std::span<const std::span<const std::string_view>> texts, int field) {
  if (field < 1 || static_cast<std::size_t>(field) > texts.size()) return {};
  return texts[static_cast<std::size_t>(field - 1)];
}

// The slot of the label-fragment dialog, a number beyond every form's
// fields (a form of six fields and more keeps its own field 6); its value
// position is fixed by the dialog.
inline constexpr int kFragmentField = 99;
inline constexpr int kFragmentLength = 30;

}  // namespace quor
