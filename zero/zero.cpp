#include "zero/zero.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include "common/chart_record.h"
#include "common/config.h"
#include "lib/sign.h"
#include "platform/files.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

struct Field {
  int row, column;
  std::string_view prompt;
  int max_length;
  std::string_view picture;
};
constexpr Field kDefaultsFields[] = {
    {11, 14, "Default Data Table: ", 8, "\\      \\"},
    {13, 16, "Sound Effects YN: ", 1, "!"},
    {15, 23, "Data Path: ", 35, "\\                                 \\"},
};
constexpr int kTableField = 1, kSoundField = 2, kPathField = 3;

struct ScreenLayout {
  int top, left, bottom, right;  // work box interior
  std::string_view title;
  int title_column;
  int key_row, key_column;
};
constexpr ScreenLayout kScreen{9, 10, 16, 70, "System Defaults", 33, 23, 13};

struct KeyName {
  std::string_view name, meaning;
};
constexpr KeyName kKeyBar[] = {
    {"SPACE ", "- Help  "}, {"F1 ", "- Save"}, {"  F2 ", "- Abort"}, {"  F10 ", "- Shell To DOS"}};

// The help window: the place of the user defaults program's, titled
// "Help On " and the field's prompt.
struct HelpPlace {
  int top, left, bottom, right, frame, foreground, background, shadow;
  int first_row, column;
  double timeout;
};
constexpr HelpPlace kHelpPlace{8, 22, 16, 60, 2, 10, 0, 1, 9, 24, 15};
constexpr std::string_view kHelpTitle = "Help On ";

constexpr std::string_view kTableHelp[] = {
    "The Default  Data Table is the one",  "every option offers first.  Enter",
    "its name  without  an  extension:",   "letters, digits, - and _, up to 8",
    "characters. Quor-5.0 looks for it",   "in the Data Path. To  leave it out",
    "hit Ctrl-D to clear the field.",
};
constexpr std::string_view kSoundHelp[] = {
    "Enter Y to hear the sound effects",  "of Quor-5.0 when  windows open and",
    "close, or N to keep them  quiet.",    "The error  sound  for a wrong key",
    "is heard either way. The menu will", "follow the new setting at once.",
};
constexpr std::string_view kPathHelp[] = {
    "The Data Path is the  directory in", "which your Data Tables  are kept.",
    "Leave it empty (Ctrl-D clears it)",  "for the directory Quor-5.0 runs in.",
    "The directory must exist. If  you",  "leave off the closing \\, Quor-5.0",
    "adds it for you.",
};
constexpr std::span<const std::string_view> kHelpTexts[] = {kTableHelp, kSoundHelp, kPathHelp};

constexpr std::string_view kNotSaved = "The Defaults Could Not Be Saved In QUOR-50.CFG.";
constexpr std::string_view kNoDirectory = "That Directory Does Not Exist.";
// The separator goes where the "\" stands.
constexpr std::string_view kSeparatorAdded = "A Closing \\ Was Added To The Data Path.";
constexpr std::string_view kPathTooLong = "The Data Path Has No Room For A Closing \\.";
constexpr std::string_view kBadTableName = "That Is Not A Valid Data Table Name.";
constexpr std::string_view kBadSoundFlag = "Sound Effects Must Be Answered Y Or N.";

// Record 1: SpareName 0-7, DefaultTable 8-15, SoundFlag 16, DataPath 17-51.
constexpr std::size_t kSpareNameWidth = 8;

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
  return std::filesystem::is_directory(platform::resolve(path), error);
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
  const bool dos_form = path.find('\\') != std::string_view::npos ||
                        (path.size() >= 2 && path[1] == ':');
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
  const std::string path = platform::resolve(kConfigFileName);
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return std::string();
  if (status.type() != std::filesystem::file_type::regular) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool save_defaults(const SystemDefaults& values) {
  // Record 1 is rebuilt around what the file holds now, so nothing the
  // form does not show is lost; a file that cannot be read is left alone.
  const std::optional<std::string> old_bytes = read_config_bytes();
  if (!old_bytes) return false;
  return platform::write_file_atomically(kConfigFileName,
                                         config_file_bytes(*old_bytes, values))
      .empty();
}

void run_zero() {}

}  // namespace quor
