#include "common/runner.h"

#include "common/help_windows.h"
#include "common/module.h"
#include "lib/open_files.h"

namespace quor {

namespace {

// The form's moves, taken when the program's own table has no entry for
// the key.
constexpr KeyAction kFormMoves[] = {
    {keys::Enter, store_and_next},        {keys::Tab, store_and_next},
    {keys::Down, store_and_next},         {keys::Right, store_and_next},
    {keys::Up, store_and_previous},       {keys::Left, store_and_previous},
    {keys::ShiftTab, store_and_previous},
};

const KeyAction* find_action(std::span<const KeyAction> table, const Key& key) {
  for (const KeyAction& entry : table) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

}  // namespace

EditRules field_rules(const ProgramProfile& profile, int field) {
  return profile.field_rules ? profile.field_rules(field) : EditRules{};
}

void start_up(ProgramState& state, void (*start_values)(ProgramState&)) {
  close_all_files();
  state.settings = read_settings(state.profile.strip);
  draw_module_screen(state.profile.screen, state.settings);
  state.form = make_form(state.profile.fields, state.settings.colour);
  if (start_values) start_values(state);
  draw_form(state.form);
  // A job of the last run was handed over by the close above.
  show_printer_notice(state.buffer);
}

void run_program(const ProgramProfile& profile, std::span<const KeyAction> keys,
                 void (*start_values)(ProgramState&)) {
  for (;;) {
    ProgramState state{profile, {}, {}};
    start_up(state, start_values);
    run_field_loop(state, keys);
  }
}

void run_field_loop(ProgramState& state, std::span<const KeyAction> keys) {
  Form& form = state.form;
  for (;;) {
    if (form.current < 1 || form.current > form.count()) form.current = 1;
    const int field = form.current;
    highlight_field(form, field);
    show_field_key_bar(state.profile.screen, state.settings, field);
    const EditRules rules = field_rules(state.profile, field);
    std::string resumed;
    int foreground = 15, background = 5;
    for (;;) {
      LineEditor editor(place_of(form, field), rules, resumed, foreground, background);
      const KeyAction* entry = nullptr;
      while (!entry) {
        const Key key = editor.next_key();
        entry = find_action(keys, key);
        if (!entry) entry = find_action(kFormMoves, key);
        if (!entry) editor.ordinary(key);
      }
      const Next next = entry->action(state, field, editor.entry());
      if (next.kind == Next::Kind::done) return;
      // The form moves on to another field (a move, a failed check): the
      // field left shows its stored value, not the entry typed into it, and
      // is no longer lit.
      if (form.current != field) {
        unhighlight_field(form, field);
        break;
      }
      if (next.kind == Next::Kind::field) break;
      resumed = editor.entry();
      foreground = next.foreground;
      background = next.background;
    }
  }
}

Next store_and_next(ProgramState& state, int field, const std::string& entry) {
  store_and_move(state.form, field, entry, Move::next);
  return kGoOn;
}

Next store_and_previous(ProgramState& state, int field, const std::string& entry) {
  store_and_move(state.form, field, entry, Move::previous);
  return kGoOn;
}

void show_help_window(ProgramState& state, int field) {
  const ProgramProfile& profile = state.profile;
  const std::span<const std::string_view> lines =
      profile.help_lines ? profile.help_lines(field) : std::span<const std::string_view>{};
  HelpWindowStyle style = profile.help;
  std::string title;
  if (style.titled_with_prompt && field >= 1 && field <= state.form.count()) {
    title = std::string(kHelpOnTitle) + std::string(state.form.fields[field - 1].prompt);
    style.title = title;
  }
  help_window(style, lines, profile.help_row, profile.help_column, state.settings, state.buffer);
}

Next show_field_help(ProgramState& state, int field, const std::string&) {
  show_help_window(state, field);
  if (!state.profile.resume_after_help) return kGoOn;
  const EditRules rules = field_rules(state.profile, field);
  return resume_in(rules.echo_foreground, rules.echo_background);
}

Next open_shell(ProgramState& state, int, const std::string&) {
  shell_sequence(state.settings, state.buffer);
  return kGoOn;
}

Next leave_program(ProgramState&, int, const std::string&) { exit_sequence(); }

Next refuse_value(ProgramState& state, int field, std::string_view message) {
  message_box(message, state.buffer);
  state.form.current = field;
  return kGoOn;
}

Next refuse_value(ProgramState& state, const Refusal& refusal) {
  return refuse_value(state, refusal.field != 0 ? refusal.field : state.form.current,
                      refusal.message);
}

}  // namespace quor
