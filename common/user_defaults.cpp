#include "common/user_defaults.h"

#include "lib/files.h"

namespace quor {

namespace {

// Longer than any seven values: anything longer is not this file.
constexpr std::size_t kLongestFile = 64 * 1024;

}  // namespace

std::optional<UserDefaults> parse_user_defaults(std::string_view text) {
  UserDefaults values;
  std::size_t at = 0;
  for (std::string& value : values) {
    const std::size_t open = text.find('"', at);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    value = std::string(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return values;
}

std::string user_defaults_text(const UserDefaults& values) {
  std::string text;
  for (const std::string& value : values) text += "\"" + value + "\"\r\n";
  return text;
}

std::optional<UserDefaults> read_user_defaults() {
  const TextFile file = read_text_file(kUserDefaultsFile, kLongestFile);
  if (file.result != TextFile::Result::read) return std::nullopt;
  return parse_user_defaults(file.text);
}

}  // namespace quor
