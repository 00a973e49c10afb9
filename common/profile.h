// A program's constant description of itself, handed to the framework by
// const reference: its screen (work box, title bar, key bar), help window,
// form fields with their editing rules, the messages of its table and
// printer checks and which field takes a chart found by lookup. The
// framework never names a program; everything in which programs differ is
// here, defined at the top of each program's own source.
//
// What a new program touches: its own directory (its profile, key table and
// actions), its CMakeLists and its tests; common/ only through this profile
// and the runner.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/config.h"

namespace quor {

struct ProgramState;  // common/runner.h

struct KeyBarItem {
  std::string_view name;     // shown in the module's name colours (14 on 1)
  std::string_view meaning;  // shown in 15 on 1
};

struct ModuleScreen {
  int top, left, bottom, right;  // work box interior
  std::string_view title;
  int title_column;
  int key_row, key_column;
  std::span<const KeyBarItem> keys;
  // The key names in 0 on 7 on a monochrome display instead of 14 on 1.
  bool key_names_reversed_in_monochrome = false;
};

struct HelpWindowStyle {
  int top, left, bottom, right, frame, foreground, background, shadow;
  std::string_view title;
  enum class Sounds { zout, oh } sounds;  // ZOUT1/ZOUT2 or OH1/OH2
  double timeout;                         // seconds; 0: until a key
  // The opening sound once the window is drawn and the closing one before
  // the screen is restored, the cursor left as it is (the menu's help);
  // else the sounds frame the whole window and the cursor is hidden.
  bool sounds_inside = false;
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

struct FormField {
  int row;
  int column;
  std::string_view prompt;
  int max_length;
  // How the value is shown: a numeric picture ("#####", "##.##") shows the
  // numeric value of the text, a text picture ("\      \", "!") the text.
  std::string_view picture;
};

// The table and printer checks at processing start and the label-fragment
// lookup (F3), for the programs that have them.
struct LookupProfile {
  int table_field = 0;  // the form field that names the data table
  std::string_view no_table_message = "That Data Table Doesn't Exist.";
  std::string_view empty_table_message = {};
  // A requested chart beyond the count: count, data path + name + ".DAT",
  // the table name as typed.
  std::string (*beyond_count_message)(int count, std::string_view file_name,
                                      std::string_view table_name) = nullptr;
  // Where the form goes on after a failed check (0: the current field).
  int field_after_empty_table = 0;
  int field_after_beyond_count = 0;
  // The field that was current is drawn again in 0 on 3 before the form
  // goes on at another one.
  bool redraw_current_after_check = false;
  // The field that receives a chart found from field `from` (0: none).
  int (*fragment_target)(int from) = nullptr;
  // The dialog's prompt in 0 on 7 on a monochrome display (else 14 on 1).
  bool dialog_reversed_in_monochrome = false;
  // Editing rules inside the dialog.
  EditRules dialog_rules{};
  // F4 / Space open help inside the dialog.
  bool dialog_help_on_f4 = false;
  bool dialog_space_help = false;

  // The printer check at processing start (printer_field 0: none).
  int printer_field = 0;
  std::string_view printer_not_ready_message = {};
  // Not ready: the files are closed and only the field that was current is
  // drawn again; else every field is drawn again.
  bool printer_check_redraws_current_only = false;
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
  // A help of the program's own, shown instead of the help window with the
  // help lines.
  void (*show_help)(ProgramState& state, int field) = nullptr;
  // After help the entry typed so far is written again and typing goes on;
  // else the field starts afresh.
  bool resume_after_help = true;
  LookupProfile lookup{};
};

// The slot of the label-fragment dialog, a number beyond every form's
// fields (a form of six fields and more keeps its own field 6); its value
// position is fixed by the dialog.
inline constexpr int kFragmentField = 99;
inline constexpr int kFragmentLength = 30;

}  // namespace quor
