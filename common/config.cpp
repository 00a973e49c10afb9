#include "common/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/sign.h"
#include "lib/video.h"
#include "lib/files.h"

namespace quor {

namespace {

std::string stripped(std::string text) {
  NOSPACE(text);
  return text;
}

// Up to kConfigLength bytes of the file; the rest stays zero.
std::string read_record(const std::string& path) {
  std::string bytes(kConfigLength, '\0');
  // Non-blocking so that a special file of that name cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      // Opening a missing file for record access created it empty.
      const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      if (created >= 0) ::close(created);
    }
    return bytes;
  }
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
  }
  ::close(fd);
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

ConfigRecord read_config(ConfigStrip strip) {
  return parse_config(read_record(resolve(kConfigFileName)), strip);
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
