// ZERO: the suite's system defaults (the default data table, the sound
// effects and the data path), kept in record 1 of "QUOR-50.CFG".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quor {

void run_zero();

inline constexpr std::size_t kTableNameWidth = 8;
inline constexpr std::size_t kDataPathWidth = 35;

// The three settings as the form shows and edits them.
struct SystemDefaults {
  std::string default_table;  // up to 8 characters; empty: no default
  std::string sound_flag;     // "Y", "N", or as read
  std::string data_path;      // up to 35 characters; empty: the current directory
};

// Start values from the bytes of the file: each field without its blanks
// and zero bytes, as the modules use it (a missing or short file gives
// empty values).
SystemDefaults defaults_from_config(std::string_view file_bytes);

// The file to write: record 1 with `SpareName` as the old bytes hold it (blanks
// where the old file was shorter), the three settings blank-padded to their
// widths, then every byte the old file held after record 1.
std::string config_file_bytes(std::string_view old_bytes, const SystemDefaults& values);

// A table name: letters, digits, "-" and "_" (the characters its field
// accepts), no blank, no path separator or drive colon, at most 8. Empty is
// allowed: the modules then ask for a table every time.
bool table_name_character(unsigned char code);
bool valid_table_name(std::string_view name);
// Exactly "Y" or "N".
bool valid_sound_flag(std::string_view flag);

// A data path as typed, checked against the disk.
struct DataPathCheck {
  enum class Result {
    accepted,           // empty, a bare drive, or a directory ending in a separator
    separator_added,    // an existing directory; `path` has its separator added
    missing_directory,  // names nothing, or a file
    too_long,           // the separator would make it longer than 35
  } result;
  std::string path;  // the path to store (accepted and separator_added)
};
DataPathCheck check_data_path(std::string_view typed);
// The separator a path is closed with: "\" when it is written the DOS way
// (a backslash or a drive), "/" otherwise.
char closing_separator(std::string_view path);

// The file's bytes as they are on the disk now; nothing when it exists but
// cannot be read, is not a regular file, or is over a megabyte (it is
// never read whole then). A missing file reads as no bytes.
std::optional<std::string> read_config_bytes();

// Replaces "QUOR-50.CFG" whole (temporary file, then rename; the file keeps
// its permissions) with the settings, keeping `SpareName` and any bytes after
// record 1 as they are on the disk at the time. False when the file could not
// be read or written; the old file is then unchanged.
bool save_defaults(const SystemDefaults& values);

}  // namespace quor
