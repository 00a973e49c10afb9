#include "common/form.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "lib/console.h"
#include "lib/picture.h"

namespace quor {

FieldState& Form::state(int field) {
  return const_cast<FieldState&>(static_cast<const Form&>(*this).state(field));
}

const FieldState& Form::state(int field) const {
  if (field >= 1 && field <= count()) return states[static_cast<std::size_t>(field - 1)];
  if (field == kFragmentField) return fragment;
  throw std::out_of_range("no such form field");
}

Form make_form(std::span<const FormField> fields, bool colour) {
  Form form;
  form.fields = fields;
  form.colour = colour;
  for (const FormField& field : fields) {
    form.states.push_back(
        {"", field.row, field.column + static_cast<int>(field.prompt.size()), field.max_length});
  }
  // The dialog's entry line.
  form.fragment = {"", 13, 20, kFragmentLength};
  return form;
}

EditPlace place_of(const Form& form, int field) {
  const FieldState& slot = form.state(field);
  return {slot.row, slot.column, std::max(slot.max_length, slot.shown_width), slot.max_length};
}

std::string value_text(const FormField& field, std::string_view value) {
  if (field.picture.find('#') != std::string_view::npos) {
    // A text of more digits than a single can hold shows as the overflow of
    // an infinite single rather than converting out of range.
    constexpr float kLargest = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const double number = numeric_value(value);
    const float shown = number > kLargest    ? kInfinity
                        : number < -kLargest ? -kInfinity
                                             : static_cast<float>(number);
    return print_using(field.picture, {shown});
  }
  if (field.picture.empty()) return std::string(value);
  return print_using(field.picture, {value});
}

void show_prompt(const Form& form, int field) {
  const FormField& table = form.fields[static_cast<std::size_t>(field - 1)];
  LOCATE(table.row, table.column, false);
  PRINT(table.prompt);
}

void show_value(const Form& form, int field) {
  const FieldState& state = form.state(field);
  const std::string text =
      value_text(form.fields[static_cast<std::size_t>(field - 1)], state.value);
  const int width = static_cast<int>(text.size());
  if (state.shown_width > width) {
    LOCATE(state.row, state.column, false);
    PRINT(std::string(static_cast<std::size_t>(state.shown_width), ' '));
  }
  LOCATE(state.row, state.column, false);
  PRINT(text);
  state.shown_width = width;
}

void draw_form(Form& form) {
  COLOR(0, 3);
  for (int field = 1; field <= form.count(); ++field) {
    show_prompt(form, field);
    FieldState& state = form.state(field);
    state.row = CSRLIN();
    state.column = POS();
    show_value(form, field);
  }
  form.current = 1;
}

void highlight_field(const Form& form, int field) {
  form.colour ? COLOR(15, 3) : COLOR(0, 7);
  show_prompt(form, field);
  COLOR(14, 3);
  show_value(form, field);
}

void unhighlight_field(const Form& form, int field) {
  COLOR(0, 3);
  show_prompt(form, field);
  show_value(form, field);
}

void redraw_all_fields(const Form& form) {
  for (int field = 1; field <= form.count(); ++field) unhighlight_field(form, field);
}

int chart_number(std::string_view value) {
  const double number = std::round(numeric_value(value));
  if (number >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (number <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

void store_entry(Form& form, int field, const std::string& entry) {
  if (!entry.empty()) form.value(field) = entry;
}

int previous_field(const Form& form, int field) { return field <= 1 ? form.count() : field - 1; }
int next_field(const Form& form, int field) { return field >= form.count() ? 1 : field + 1; }

void move_from_field(Form& form, int field, Move direction) {
  unhighlight_field(form, field);
  form.current =
      direction == Move::previous ? previous_field(form, field) : next_field(form, field);
}

void store_and_move(Form& form, int field, const std::string& entry, Move direction) {
  store_entry(form, field, entry);
  move_from_field(form, field, direction);
}

void ONECHR(Key& key) { key = wait_key(); }

}  // namespace quor
