// The disk's files as the programs name them: DOS names found in any case,
// lengths, deletion, and files replaced whole or not at all.
//
// Every function that takes a path accepts a DOS path ("C:\DATA\NATAL.DAT")
// or a native one ("data/NATAL.DAT").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quor {

// Backslashes become slashes and a leading drive letter with its colon is
// dropped (there is one file tree, reported as drive C:).
std::string dos_to_native(std::string_view dos_path);
// The file to use for a DOS name: the name itself when it exists, else an
// entry of the same directory whose name differs only in case, else the
// name as spelt (a new file gets the program's spelling).
std::string resolve(std::string_view dos_path);

// Length of the regular file, or nothing when there is none by that name.
std::optional<std::uintmax_t> file_length(std::string_view dos_path);
// True when the name (in any case) is an existing entry that is not a
// directory.
bool file_exists(std::string_view dos_path);
// Deletes the file; false when there was nothing to delete or it could not
// be deleted.
bool remove_file(std::string_view dos_path);

// A text file read without ever waiting on it: only a regular file is read
// (never a pipe, a device or a directory of that name), at most `limit`
// bytes of it.
struct TextFile {
  enum class Result {
    read,         // the whole file is in text
    too_long,     // text holds its first `limit` bytes
    missing,      // no entry of that name
    not_regular,  // a directory, a pipe, a device
    unreadable,   // a regular file that could not be read
  } result = Result::missing;
  std::string text;
};
TextFile read_text_file(std::string_view dos_path, std::size_t limit);

// Creates an empty file of that name where there is none; false when
// something of that name exists or it cannot be created.
bool create_empty_file(std::string_view dos_path);
// Deletes the file only when it is a file of its own (not a link) of
// length 0; false otherwise.
bool remove_empty_file(std::string_view dos_path);

// A file that replaces its target only once it is complete: the text goes
// to a temporary file beside the target, renamed over it at commit.
// Abandoned (destroyed before commit, also when a stop unwinds the program,
// or after a failed step), it leaves the target as it was and no temporary
// file behind. The new file keeps the permissions of the one it replaces; a
// target the user may not write is refused; a symbolic link is followed.
class ReplacingFile {
 public:
  ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // Each returns an empty text on success, else the reason.
  std::string open(std::string_view dos_path);
  std::string write(std::string_view text);
  std::string commit();

 private:
  struct Replacement;
  std::unique_ptr<Replacement> replacement_;
};

// The whole file replaced by contents at once (flushed to the disk, then
// renamed over it): never seen half written; on failure the old file is
// unchanged. An empty text on success, else the reason.
std::string write_file_atomically(std::string_view dos_path, std::string_view contents);

}  // namespace quor
