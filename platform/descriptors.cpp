#include "platform/descriptors.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quor::platform {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string pass_on(int from, const std::function<std::string(std::string_view)>& put) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::strerror(errno);
    if (got == 0) return {};
    std::string failure = put(std::string_view(buffer, static_cast<std::size_t>(got)));
    if (!failure.empty()) return failure;
  }
}

}  // namespace quor::platform
