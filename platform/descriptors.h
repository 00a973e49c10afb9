// Writing to a descriptor, for the platform's own files, spools and jobs.
#pragma once

#include <string_view>

namespace quor::platform {

// Writes every byte, again after an interrupted call; false when the rest
// could not be written (errno tells why; ENOSPC for a write that took
// nothing).
bool write_all(int fd, std::string_view bytes);

}  // namespace quor::platform
