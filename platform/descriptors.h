// Writing to a descriptor, for the platform's own files, spools and jobs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quor::platform {

// Writes every byte, again after an interrupted call; false when the rest
// could not be written (errno tells why; ENOSPC for a write that took
// nothing).
bool write_all(int fd, std::string_view bytes);

// Reads the descriptor to its end and hands each piece read to `put`, which
// returns an empty text or the reason it could not take it. The reason the
// reading or `put` stopped, or an empty text when everything went through.
std::string pass_on(int from, const std::function<std::string(std::string_view)>& put);

}  // namespace quor::platform
