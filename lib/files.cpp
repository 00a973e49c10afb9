#include "lib/files.h"

#include "platform/files.h"

namespace quor {

std::string dos_to_native(std::string_view dos_path) { return platform::dos_to_native(dos_path); }
std::string resolve(std::string_view dos_path) { return platform::resolve(dos_path); }

std::optional<std::uintmax_t> file_length(std::string_view dos_path) {
  return platform::file_length(dos_path);
}
bool file_exists(std::string_view dos_path) { return platform::file_exists(dos_path); }
bool remove_file(std::string_view dos_path) { return platform::remove_file(dos_path); }

TextFile read_text_file(std::string_view dos_path, std::size_t limit) {
  using From = platform::TextFile::Result;
  using To = TextFile::Result;
  platform::TextFile file = platform::read_text_file(dos_path, limit);
  To result = To::missing;
  switch (file.result) {
    case From::read:
      result = To::read;
      break;
    case From::too_long:
      result = To::too_long;
      break;
    case From::missing:
      result = To::missing;
      break;
    case From::not_regular:
      result = To::not_regular;
      break;
    case From::unreadable:
      result = To::unreadable;
      break;
  }
  return {result, std::move(file.text)};
}

bool create_empty_file(std::string_view dos_path) { return platform::create_empty_file(dos_path); }
bool remove_empty_file(std::string_view dos_path) { return platform::remove_empty_file(dos_path); }

struct ReplacingFile::Replacement {
  platform::ReplacingFile file;
};

ReplacingFile::ReplacingFile() : replacement_(std::make_unique<Replacement>()) {}
ReplacingFile::~ReplacingFile() = default;

std::string ReplacingFile::open(std::string_view dos_path) {
  return replacement_->file.open(dos_path);
}
std::string ReplacingFile::write(std::string_view text) { return replacement_->file.write(text); }
std::string ReplacingFile::commit() { return replacement_->file.commit(); }

std::string write_file_atomically(std::string_view dos_path, std::string_view contents) {
  return platform::write_file_atomically(dos_path, contents);
}

}  // namespace quor
