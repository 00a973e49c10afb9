#include "zero/zero.h"

#include <filesystem>
#include <span>
#include <system_error>

#include "common/chart_record.h"
#include "common/config.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/module.h"
#include "common/runner.h"
#include "lib/console.h"
#include "lib/files.h"
#include "lib/open_files.h"
#include "lib/sign.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

// One blank row under the title bar's rules, as in every module's form.
constexpr FormField kDefaultsFields[] = {
    {12, 14, "Default Data Table: ", 8, "\\      \\"},
    {14, 16, "Sound Effects YN: ", 1, "!"},
    {16, 23, "Data Path: ", 35, "\\                                 \\"},
};
constexpr int kTableField = 1, kSoundField = 2, kPathField = 3;

constexpr KeyBarItem kKeyBar[] = {
    {"SPACE ", "- Help  "}, {"F1 ", "- Save"}, {"  F2 ", "- Abort"}, {"  F10 ", "- Shell To DOS"}};

constexpr std::string_view kTableHelp[] = {
    "The Default  Data Table is the one", "every option offers first.  Enter",
    "its name  without  an  extension:",  "letters, digits, - and _, up to 8",
    "characters. Quor-5.0 looks for it",  "in the Data Path. To  leave it out",
    "hit Ctrl-D to clear the field.",
};
constexpr std::string_view kSoundHelp[] = {
    "Enter Y to hear the sound effects",  "of Quor-5.0 when  windows open and",
    "close, or N to keep them  quiet.",   "The error  sound  for a wrong key",
    "is heard either way. The menu will", "follow the new setting at once.",
};
constexpr std::string_view kPathHelp[] = {
    "The Data Path is the  directory in",
    "which your Data Tables  are kept.",
    "Leave it empty (Ctrl-D clears it)",
    "for the directory Quor-5.0 runs in.",
    "The directory must exist. If  you",
    "leave off the closing \\, Quor-5.0",
    "adds it for you.",
};
constexpr std::span<const std::string_view> kHelpTexts[] = {kTableHelp, kSoundHelp, kPathHelp};
std::span<const std::string_view> help_lines(int field) { return help_of_field(kHelpTexts, field); }

constexpr std::string_view kNotSaved = "The Defaults Could Not Be Saved In QUOR-50.CFG.";
// A path refused says what is taken. The separator used takes the place of
// the "\\".
constexpr std::string_view kNoDirectory = "The Data Path Must Be An Existing Directory.";
constexpr std::string_view kSeparatorAdded = "A Closing \\ Was Added To The Data Path.";
constexpr std::string_view kPathTooLong =
    "The Data Path And Its Closing \\ Must Fit In 35 Characters.";
constexpr std::string_view kBadTableName = "That Is Not A Valid Data Table Name.";
constexpr std::string_view kBadSoundFlag = "Sound Effects Must Be Answered Y Or N.";

KeyVerdict table_characters(unsigned char code, std::string_view) {
  return table_name_character(code) ? KeyVerdict::accept : KeyVerdict::refuse;
}
// A path keeps the case it is typed in; blanks never reach it (Space is
// help, and the modules would remove them).
KeyVerdict path_characters(unsigned char code, std::string_view) {
  return code > ' ' && code < 127 ? KeyVerdict::accept : KeyVerdict::refuse;
}

EditRules field_rules(int field) {
  if (field == kTableField) return {.characters = table_characters, .space_is_text = false};
  if (field == kSoundField) return {.characters = yes_no_characters, .space_is_text = false};
  return {.characters = path_characters, .space_is_text = false, .capitals = false};
}

constexpr ProgramProfile kProfile{
    .screen = {.top = 9,
               .left = 10,
               .bottom = 16,
               .right = 70,
               .title = "System Defaults",
               .title_column = 33,
               .key_row = 23,
               .key_column = 13,
               .keys = kKeyBar},
    .help = kDefaultsHelpWindow,
    .fields = kDefaultsFields,
    .strip = ConfigStrip::none,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 24,
    .resume_after_help = false,
};

// Record 1: SpareName 0-7, DefaultTable 8-15, SoundFlag 16, DataPath 17-51.
constexpr std::size_t kSpareNameWidth = 8;
// The bytes after record 1 are kept by copying them; a file beyond this
// size (a sparse file can claim gigabytes) is not read whole or replaced.
constexpr std::size_t kConfigSizeLimit = std::size_t{1} << 20;

// --- Record and checks -----------------------------------------------------------

std::string shown_value(std::string text) {
  NOSPACE(text);
  std::erase(text, '\0');
  return text;
}

bool is_drive(std::string_view path) {
  return path.size() == 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool is_directory(std::string_view path) {
  std::error_code error;
  return std::filesystem::is_directory(resolve(path), error);
}

}  // namespace

SystemDefaults defaults_from_config(std::string_view file_bytes) {
  const ConfigRecord record = parse_config(file_bytes, ConfigStrip::none);
  return {shown_value(record.DefaultTable), shown_value(record.SoundFlag),
          shown_value(record.DataPath)};
}

std::string config_file_bytes(std::string_view old_bytes, const SystemDefaults& values) {
  std::string spare(old_bytes.substr(0, kSpareNameWidth));
  spare.resize(kSpareNameWidth, ' ');
  std::string bytes = spare;
  bytes += fit_text(values.default_table, kTableNameWidth);
  bytes += fit_text(values.sound_flag, 1);
  bytes += fit_text(values.data_path, kDataPathWidth);
  if (old_bytes.size() > static_cast<std::size_t>(kConfigLength))
    bytes += old_bytes.substr(kConfigLength);
  return bytes;
}

bool table_name_character(unsigned char code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
         (code >= '0' && code <= '9') || code == '-' || code == '_';
}

bool valid_table_name(std::string_view name) {
  if (name.size() > kTableNameWidth) return false;
  for (const char c : name) {
    if (!table_name_character(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool valid_sound_flag(std::string_view flag) { return flag == "Y" || flag == "N"; }

char closing_separator(std::string_view path) {
  const bool dos_form =
      path.find('\\') != std::string_view::npos || (path.size() >= 2 && path[1] == ':');
  return dos_form && path.find('/') == std::string_view::npos ? '\\' : '/';
}

DataPathCheck check_data_path(std::string_view typed) {
  using Result = DataPathCheck::Result;
  const std::string path(typed);
  // Empty or a bare drive: the current directory, joined as it stands.
  if (path.empty() || is_drive(path)) return {Result::accepted, path};
  if (!is_directory(path)) return {Result::missing_directory, ""};
  const char last = path.back();
  if (last == '\\' || last == '/') return {Result::accepted, path};
  if (path.size() + 1 > kDataPathWidth) return {Result::too_long, ""};
  return {Result::separator_added, path + closing_separator(path)};
}

std::optional<std::string> read_config_bytes() {
  const TextFile file = read_text_file(kConfigFileName, kConfigSizeLimit);
  switch (file.result) {
    case TextFile::Result::read:
      return file.text;
    case TextFile::Result::missing:
      return std::string();
    case TextFile::Result::too_long:
    case TextFile::Result::not_regular:
    case TextFile::Result::unreadable:
      break;
  }
  return std::nullopt;
}

bool save_defaults(const SystemDefaults& values) {
  // Record 1 is rebuilt around what the file holds now, so nothing the
  // form does not show is lost; a file that cannot be read is left alone.
  const std::optional<std::string> old_bytes = read_config_bytes();
  if (!old_bytes) return false;
  return write_file_atomically(kConfigFileName, config_file_bytes(*old_bytes, values)).empty();
}

namespace {

// --- The form ------------------------------------------------------------------

std::string with_separator(std::string_view message, std::string_view path) {
  std::string text(message);
  text[text.find('\\')] = closing_separator(path);
  return text;
}

// A data path is taken only when it names a directory; one that lacks its
// closing separator gets it, and the user is told. The typed text is
// checked, or the value held (at F1). False when it was refused: the
// message is shown and the old value stays.
bool take_data_path(ProgramState& program, const std::string& typed) {
  const DataPathCheck check = check_data_path(typed);
  switch (check.result) {
    case DataPathCheck::Result::accepted:
      program.form.value(kPathField) = check.path;
      return true;
    case DataPathCheck::Result::separator_added:
      program.form.value(kPathField) = check.path;
      COLOR(0, 3);
      show_value(program.form, kPathField);
      message_box(with_separator(kSeparatorAdded, check.path), program.buffer);
      return true;
    case DataPathCheck::Result::missing_directory:
      message_box(kNoDirectory, program.buffer);
      return false;
    case DataPathCheck::Result::too_long:
      message_box(with_separator(kPathTooLong, typed), program.buffer);
      return false;
  }
  return false;
}

// Enter, Tab and the cursor keys: the entry is stored and the neighbour
// becomes current, except that a data path is checked first; one refused
// stays typed in the field to be corrected.
Next store_checked(ProgramState& program, int field, const std::string& entry, Move direction) {
  if (field != kPathField || entry.empty()) {
    store_and_move(program.form, field, entry, direction);
    return kGoOn;
  }
  if (!take_data_path(program, entry)) {
    const EditRules rules = field_rules(field);
    return resume_in(rules.echo_foreground, rules.echo_background);
  }
  move_from_field(program.form, field, direction);
  return kGoOn;
}
Next checked_next(ProgramState& program, int field, const std::string& entry) {
  return store_checked(program, field, entry, Move::next);
}
Next checked_previous(ProgramState& program, int field, const std::string& entry) {
  return store_checked(program, field, entry, Move::previous);
}

// Ctrl+D: the only way to empty a field (an empty entry keeps the value).
Next clear_field(ProgramState& program, int field, const std::string&) {
  program.form.value(field).clear();
  return kGoOn;
}

// F1: the values as they stand (an entry not yet ended is not saved) are
// checked once more, since the file may have held anything, and written;
// then back to the menu, which reads them at once. A failure keeps the form.
Next save_and_leave(ProgramState& program, int, const std::string&) {
  Form& form = program.form;
  if (!valid_table_name(form.value(kTableField)))
    return refuse_value(program, kTableField, kBadTableName);
  if (!valid_sound_flag(form.value(kSoundField)))
    return refuse_value(program, kSoundField, kBadSoundFlag);
  // take_data_path has shown why it refused the path.
  if (!take_data_path(program, form.value(kPathField))) {
    form.current = kPathField;
    return kGoOn;
  }
  close_all_files();
  const SystemDefaults values{form.value(kTableField), form.value(kSoundField),
                              form.value(kPathField)};
  if (save_defaults(values)) exit_sequence();
  message_box(kNotSaved, program.buffer);
  return kGoOn;
}

constexpr KeyAction kKeys[] = {
    {keys::Space, show_field_help}, {keys::F1, save_and_leave},
    {keys::F2, leave_program},      {keys::F10, open_shell},
    {keys::CtrlD, clear_field},     {keys::Enter, checked_next},
    {keys::Tab, checked_next},      {keys::Down, checked_next},
    {keys::Right, checked_next},    {keys::Up, checked_previous},
    {keys::Left, checked_previous}, {keys::ShiftTab, checked_previous},
};

// Record 1 of the file as it is now, read alone; a file that cannot be
// read shows blanks.
void start_values(ProgramState& program) {
  const TextFile file = read_text_file(kConfigFileName, static_cast<std::size_t>(kConfigLength));
  const SystemDefaults values = defaults_from_config(file.text);
  program.form.value(kTableField) = values.default_table;
  program.form.value(kSoundField) = values.sound_flag;
  program.form.value(kPathField) = values.data_path;
}

}  // namespace

void run_zero() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
