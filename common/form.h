// Form input: the fields of a program's form drawn with their prompts and
// values, the highlight that follows the current field, and the place of
// each value for the line editor. The runner (common/runner.h) drives a
// form through its field loop.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_editor.h"
#include "common/profile.h"

namespace quor {

struct FieldState {
  std::string value;        // the accepted entry; may be empty
  int row = 0, column = 0;  // value position, recorded when the prompt is drawn
  int max_length = 0;
  // Cells the value last took on the screen: a number too wide for its
  // picture runs past the field, and the next value shown blanks them.
  mutable int shown_width = 0;
};

struct Form {
  std::span<const FormField> fields;
  std::vector<FieldState> states;  // one per field
  FieldState fragment;             // the label-fragment dialog's entry (kFragmentField)
  int current = 1;                 // 1-based, or kFragmentField in the dialog
  bool colour = true;              // false: monochrome highlight

  int count() const { return static_cast<int>(fields.size()); }
  // Field 1..count(), or kFragmentField.
  FieldState& state(int field);
  const FieldState& state(int field) const;
  std::string& value(int field) { return state(field).value; }
  const std::string& value(int field) const { return state(field).value; }
};

// Values empty, value positions taken from the table (column + prompt
// length) until draw_form records them.
Form make_form(std::span<const FormField> fields, bool colour);

// Where the line editor types a field's entry: its value position, as wide
// as its maximum length or as the value shown there, when that is wider.
EditPlace place_of(const Form& form, int field);

// Colours 0 on 3; every prompt and value; value positions recorded; the
// current field becomes 1.
void draw_form(Form& form);
// Prompt at the field's row and column / value at its value position, in
// the current colours, cursor hidden; a wider value shown before is
// blanked first.
void show_prompt(const Form& form, int field);
void show_value(const Form& form, int field);
// The value as shown: a numeric picture shows numeric_value of the text as a
// single, a text picture the text.
std::string value_text(const FormField& field, std::string_view value);
void highlight_field(const Form& form, int field);    // prompt 15 on 3 (0 on 7), value 14 on 3
void unhighlight_field(const Form& form, int field);  // both in 0 on 3
// Prompts and values of fields 1..count() in 0 on 3; the current field
// number is kept.
void redraw_all_fields(const Form& form);

// The chart number a field's text names: its numeric value rounded to a
// whole number ("" and "3A" name 0 and 3, the dialog's " 12" names 12). A
// value beyond the int range is held at its limit, beyond any chart count.
int chart_number(std::string_view value);

// The values of fields 1..N, field n at index n - 1, for a program's
// checks of its whole form.
template <std::size_t N>
std::array<std::string, N> form_values(const Form& form) {
  std::array<std::string, N> values;
  for (std::size_t field = 1; field <= N && static_cast<int>(field) <= form.count(); ++field) {
    values[field - 1] = form.value(static_cast<int>(field));
  }
  return values;
}

// A field the user must correct, and why, as a program's checks of its
// whole form give it (field 0: no field of its own).
struct Refusal {
  int field = 0;
  std::string message;
};

// A non-empty entry becomes the field's value; an empty one keeps it.
void store_entry(Form& form, int field, const std::string& entry);
// Neighbours with wrap-around (1 - 1 is count(), count() + 1 is 1).
int previous_field(const Form& form, int field);
int next_field(const Form& form, int field);

// Leaving a field with a cursor key, Tab, Shift+Tab or Enter: the field is
// drawn in 0 on 3 and its neighbour becomes current. store_and_move first
// stores a non-empty entry as the field's value.
enum class Move { previous, next };
void move_from_field(Form& form, int field, Move direction);
void store_and_move(Form& form, int field, const std::string& entry, Move direction);

// ONECHR: waits for a key and returns its code (one character, or a zero
// character and the scan code). No echo, no translation.
void ONECHR(Key& key);

}  // namespace quor
