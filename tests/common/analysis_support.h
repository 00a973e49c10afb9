// The four analysis programs' profiles as the framework tests drive them:
// help recorded (and shown for real only when asked), F1 ending the field
// loop where the program would start processing.
#pragma once

#include <span>
#include <vector>

#include "bivex/profile.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/runner.h"
#include "eight/profile.h"
#include "markon/profile.h"
#include "picton/profile.h"

namespace quor::testing {

enum class Module { eight, picton, bivex, markon };

// Fields whose help was asked for, in order (the fragment dialog's is
// kFragmentField), by the form's help keys and the dialog's; with real_help
// the profile's window opens, with one line, and help_closed_at records
// when it closed.
struct HelpRecord {
  std::vector<int> fields;
  bool real_help = false;
  double help_closed_at = -1;
  double (*clock)() = nullptr;
};
inline HelpRecord& help_record() {
  static HelpRecord record;
  return record;
}

inline Next record_help(ProgramState& state, int field, const std::string&) {
  HelpRecord& record = help_record();
  record.fields.push_back(field);
  if (record.real_help) {
    static constexpr std::string_view kLines[] = {"Help text"};
    help_window(state.profile.help, kLines, 10, 17, state.settings, state.buffer);
    if (record.clock) record.help_closed_at = record.clock();
  }
  // Typing goes on, or the field starts afresh, as after the profile's help.
  if (!state.profile.resume_after_help) return kGoOn;
  const EditRules rules = field_rules(state.profile, field);
  return resume_in(rules.echo_foreground, rules.echo_background);
}

// The profile with the same keys opening help in the label-fragment dialog,
// recorded.
inline ProgramProfile with_recorded_help(ProgramProfile profile,
                                         std::vector<KeyAction>& dialog_keys) {
  for (const KeyAction& entry : profile.lookup.dialog_keys) {
    dialog_keys.push_back({entry.key, record_help});
  }
  profile.lookup.dialog_keys = dialog_keys;
  return profile;
}

inline const ProgramProfile& profile_of(Module module) {
  static std::vector<KeyAction> dialog_keys[4];
  static const ProgramProfile profiles[] = {with_recorded_help(eight::kProfile, dialog_keys[0]),
                                            with_recorded_help(picton::kProfile, dialog_keys[1]),
                                            with_recorded_help(bivex::kProfile, dialog_keys[2]),
                                            with_recorded_help(markon::kProfile, dialog_keys[3])};
  return profiles[static_cast<int>(module)];
}

inline std::span<const FormField> fields_of(Module module) { return profile_of(module).fields; }
inline int table_field(Module module) { return profile_of(module).lookup.table_field; }

inline Next process_stub(ProgramState&, int, const std::string&) { return kDone; }

// The key tables of the analysis programs, F1 returning to the caller, help
// recorded.
inline std::span<const KeyAction> analysis_keys(Module module) {
  static constexpr KeyAction kWithF4[] = {{keys::F1, process_stub},   {keys::F2, leave_program},
                                          {keys::F3, find_chart},     {keys::F4, record_help},
                                          {keys::Space, record_help}, {keys::F10, open_shell}};
  static constexpr KeyAction kWithoutF4[] = {{keys::F1, process_stub},
                                             {keys::F2, leave_program},
                                             {keys::F3, find_chart},
                                             {keys::Space, record_help},
                                             {keys::F10, open_shell}};
  return module == Module::eight || module == Module::bivex
             ? std::span<const KeyAction>(kWithF4)
             : std::span<const KeyAction>(kWithoutF4);
}

}  // namespace quor::testing
