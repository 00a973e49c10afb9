// DOS file names on a Linux file tree.
//
// Every function that takes a path accepts a DOS path ("C:\DATA\NATAL.DAT")
// or a native one ("data/NATAL.DAT"): dos_to_native is applied first, and it
// leaves a native path without backslashes or drive as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quor::platform {

// A DOS path from the configuration or typed by the user: backslashes become
// slashes and a leading drive letter with its colon is dropped (there is one
// file tree, reported as drive C:).
std::string dos_to_native(std::string_view dos_path);

// The file to use for a DOS name: the name itself when it exists, else an
// entry of the same directory whose name differs only in case (the first in
// sorted order when there are several), else the name as spelt, so a new
// file gets the program's spelling. Directories along the path are matched
// the same way.
std::string resolve(std::string_view dos_path);

// Length of the regular file, or nothing when there is none by that name.
std::optional<std::uintmax_t> file_length(std::string_view dos_path);
// True when the name (in any case) is an existing entry that is not a
// directory.
bool file_exists(std::string_view dos_path);
// Deletes the file; false when there was nothing to delete or it could not
// be deleted.
bool remove_file(std::string_view dos_path);
// A text file read without ever waiting on it: opened non-blocking, and
// read only when it is a regular file (a pipe, a device or a directory of
// that name is never read), at most `limit` bytes of it.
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
// to a temporary file in the target's directory, which is renamed over the
// target at commit. Abandoned (destroyed before commit, or after a failed
// step), it leaves the target as it was and no temporary file behind. The
// new file keeps the permissions of the one it replaces. A target the user
// may not write is refused; a symbolic link is followed, so the file it
// points to is replaced and the link stays.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile() { abandon(); }

  // Each returns an empty text on success, else the reason.
  std::string open(std::string_view dos_path);
  std::string write(std::string_view text);
  std::string commit();

 private:
  std::string failure(int error);
  void abandon();

  std::string target_;
  std::string directory_;
  std::string temporary_;
  int fd_ = -1;
  bool keep_owner_ = false;
  unsigned owner_ = 0, group_ = 0;
};

// Writes contents to a temporary file beside path, flushes it to the disk and
// renames it over path, so the file is never seen half written. An existing
// file keeps its permissions. On failure the old file is unchanged and the
// temporary file is gone. Returns an empty text on success, else the reason.
std::string write_file_atomically(std::string_view dos_path, std::string_view contents);

}  // namespace quor::platform
