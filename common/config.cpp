#include "common/config.h"

#include "lib/files.h"
#include "lib/sign.h"
#include "lib/video.h"

namespace quor {

namespace {

std::string stripped(std::string text) {
  NOSPACE(text);
  return text;
}

// The first kConfigLength bytes of the file; what a short file lacks stays
// zero. A missing file is created empty, as opening it for record access
// did; anything but a regular file reads as zeros and is left alone.
std::string read_record() {
  std::string bytes(kConfigLength, '\0');
  const TextFile file = read_text_file(kConfigFileName, kConfigLength);
  if (file.result == TextFile::Result::missing) {
    create_empty_file(kConfigFileName);
  } else {
    bytes.replace(0, file.text.size(), file.text);
  }
  return bytes;
}

}  // namespace

ConfigRecord parse_config(std::string_view bytes, ConfigStrip strip) {
  std::string record(bytes.substr(0, kConfigLength));
  record.resize(kConfigLength, '\0');
  ConfigRecord config{record.substr(0, 8), record.substr(8, 8), record.substr(16, 1),
                      record.substr(17, 35)};
  if (strip == ConfigStrip::all) config.SpareName = stripped(std::move(config.SpareName));
  if (strip != ConfigStrip::none) {
    config.DefaultTable = stripped(std::move(config.DefaultTable));
    config.DataPath = stripped(std::move(config.DataPath));
  }
  return config;
}

ConfigRecord read_config(ConfigStrip strip) { return parse_config(read_record(), strip); }

std::string default_table_name(const ConfigRecord& config) {
  std::string table = config.DefaultTable;
  std::erase(table, '\0');
  return table;
}

Settings read_settings(ConfigStrip strip) {
  Settings settings;
  settings.config = read_config(strip);
  settings.sound = settings.config.SoundFlag == "Y";
  int kind = 0;
  GETCRT(kind);
  settings.colour = kind != 0;
  return settings;
}

}  // namespace quor
