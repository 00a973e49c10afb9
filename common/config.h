// The configuration record "QUOR-50.CFG" and the settings derived from it.
#pragma once

#include <string>
#include <string_view>

namespace quor {

inline constexpr int kConfigLength = 52;
inline constexpr std::string_view kConfigFileName = "QUOR-50.CFG";

// Record 1 of the configuration file. The fields hold the bytes as read
// (zero bytes of a missing or short file included), less the blanks of the
// fields the program strips.
struct ConfigRecord {
  std::string SpareName;     // bytes 0-7
  std::string DefaultTable;  // bytes 8-15
  std::string SoundFlag;     // byte 16
  std::string DataPath;      // bytes 17-51
};

// Which fields a program strips of blanks after reading: all three names
// (the modules), DefaultTable and DataPath (the list program), or none (the
// menu and the user defaults program).
enum class ConfigStrip { all, table_and_path, none };

// The record from its bytes; bytes missing at the end read as zero bytes.
ConfigRecord parse_config(std::string_view bytes, ConfigStrip strip);

// Reads record 1 of "QUOR-50.CFG" in the current directory (in any case).
// A missing file is created empty and reads as 52 zero bytes, and so does
// the missing part of a short file; a file that cannot be read or created
// reads as zeros too.
ConfigRecord read_config(ConfigStrip strip);

// The settings every program keeps after start-up.
struct Settings {
  ConfigRecord config;
  bool sound = false;  // SoundFlag exactly "Y"
  bool colour = true;  // GETCRT did not report monochrome
};
// The default table as a form shows it: DefaultTable with the zero bytes a
// missing configuration leaves dropped (no name, then).
std::string default_table_name(const ConfigRecord& config);

// Reads the configuration and queries the display kind.
Settings read_settings(ConfigStrip strip);

}  // namespace quor
