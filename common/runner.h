// The program runner: the start-up every form program shares (files
// closed, settings read, module screen, form with its start values), the
// state of one run, and the field loop that edits the current field and
// hands each key the editor gives back to the program's key table.
//
// A program is its profile, a constant table of {key, action} entries and
// its own actions:
//
//   constexpr KeyAction kKeys[] = {
//       {keys::F1, convert_table}, {keys::F2, leave_program},
//       {keys::Space, show_field_help}, {keys::F10, open_shell}};
//   void run_nine() { run_program(kNineProfile, kKeys, start_values); }
//
// Keys not in the table fall to the form's moves (Enter, Tab, the cursor
// keys, Shift+Tab: the entry is stored and the neighbour becomes current),
// and keys in neither go back to the editor as ordinary keys.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/config.h"
#include "common/form.h"
#include "common/key_table.h"
#include "common/profile.h"
#include "lib/machine.h"
#include "lib/screen.h"

namespace quor {

// One run of a program, from start-up to its start over.
struct ProgramState {
  const ProgramProfile& profile;
  Settings settings;
  Form form;
  ScreenBuffer buffer{};  // message boxes, help windows, the shell
};

// Files closed, settings read as the profile strips them, the module
// screen, the form made and given its start values (start_values may be
// null), then drawn; then the printer's notice about a job handed over by
// the close, if it has one.
void start_up(ProgramState& state, void (*start_values)(ProgramState&));

// Runs start_up and the field loop, again and again: every run that is done
// starts over with the start values.
[[noreturn]] void run_program(const ProgramProfile& profile, std::span<const KeyAction> keys,
                              void (*start_values)(ProgramState&) = nullptr);

// The field loop from form.current until an action says done.
void run_field_loop(ProgramState& state, std::span<const KeyAction> keys);

// The editing rules of a form field under the profile.
EditRules field_rules(const ProgramProfile& profile, int field);

// Actions the programs share.
Next store_and_next(ProgramState& state, int field, const std::string& entry);
Next store_and_previous(ProgramState& state, int field, const std::string& entry);
// The profile's help for the field; typing resumes (in the echo colours)
// or the field starts afresh, as the profile says.
Next show_field_help(ProgramState& state, int field, const std::string& entry);
// F10: the shell; the field starts afresh.
Next open_shell(ProgramState& state, int field, const std::string& entry);
// F2: back to the menu.
Next leave_program(ProgramState& state, int field, const std::string& entry);

// A value refused at processing start: its message in the message box,
// then the form goes on at that value's field (the field loop draws the
// field that was current plain again).
Next refuse_value(ProgramState& state, int field, std::string_view message);
// The same for a refusal a program's checks of its whole form gave
// (common/form.h); one of field 0 leaves the field that is current so.
Next refuse_value(ProgramState& state, const Refusal& refusal);

// The profile's help window for a field (or kFragmentField) alone.
void show_help_window(ProgramState& state, int field);

}  // namespace quor
