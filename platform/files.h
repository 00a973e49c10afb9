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
// length 0; false otherwise. When it is such a file but cannot be deleted,
// `reason` (if given) says why.
bool remove_empty_file(std::string_view dos_path, std::string* reason = nullptr);

// Which file a name names and how it stood. The device and inode tell one
// file from another: a file renamed over the name is another file, though
// the name is the same. The length and the time of the last write tell
// whether it was written since.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uintmax_t length = 0;
  std::int64_t modified = 0;  // nanoseconds since 1970
  bool same_file(const FileStamp& other) const {
    return device == other.device && inode == other.inode;
  }
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the file the name names (symbolic links followed); nothing
// when it names none.
std::optional<FileStamp> file_stamp(std::string_view dos_path);

// A file read and written in place at given offsets, as the data tables
// are. Only a regular file is opened (a directory, a pipe or a device of
// that name is refused, and a pipe is never waited on): for reading and
// writing where that is permitted, else for reading only. The lock is the
// file's own advisory lock (flock), which every writer of a table takes;
// it belongs to this open file and ends when the file is closed.
class RecordFile {
 public:
  struct Opening {
    enum class Result { opened, missing, unreadable } result = Result::missing;
    std::string reason;  // for unreadable: the file and what is wrong with it
  };

  RecordFile() = default;
  ~RecordFile() { close(); }
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file the name names (closing one open before).
  Opening open(std::string_view dos_path);
  void close();
  bool is_open() const { return fd_ >= 0; }
  bool writable() const { return writable_; }

  // The bytes read or written, short only at the end of the file or on an
  // error.
  std::size_t read_at(std::uintmax_t offset, std::uint8_t* data, std::size_t size) const;
  std::size_t write_at(std::uintmax_t offset, const std::uint8_t* data, std::size_t size);
  bool truncate(std::uintmax_t length);
  // Of the open file (not of whatever the name names now).
  std::optional<FileStamp> stamp() const;

  // Takes the lock when no other open file holds it; false when one does.
  // On a file system without locks it counts as taken.
  bool try_lock();
  void unlock();

 private:
  friend class FileView;
  int fd_ = -1;
  bool writable_ = false;
};

// The first bytes of an open file mapped into memory, read only (the
// file's pages the system already holds): lib/files.h says what it offers.
// A page the file lost since (cut shorter by another program) faults when
// it is touched; a copy that touches one gives up, and the program goes on.
class FileView {
 public:
  FileView() = default;
  ~FileView() { close(); }
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  bool open(const RecordFile& file, std::uintmax_t length);
  void close();
  bool read_at(std::uintmax_t offset, std::uint8_t* data, std::size_t size) const;
  bool gather(const std::uint32_t* pieces, std::size_t count, std::size_t size,
              std::uint8_t* data) const;

 private:
  const std::uint8_t* bytes_ = nullptr;
  std::size_t length_ = 0;
};

// Asks the system to give a buffer that a large file is about to be read
// into large pages where it can: 40 MB in pages of 4 KB cost ten thousand
// page faults, which take longer than reading the file itself.
void prefer_large_pages(void* data, std::size_t size);

// A new file of that name holding `contents`, complete or not at all, that
// never replaces one: when a file of that name exists, or another program
// creates one meanwhile, nothing is written.
struct NewFile {
  enum class Result { created, exists, failed } result = Result::failed;
  std::string reason;  // for failed
};
NewFile create_file_whole(std::string_view dos_path, std::string_view contents);

// A file that replaces its target only once it is complete: the text goes
// to a temporary file in the target's directory, which is renamed over the
// target at commit. Abandoned (destroyed before commit, or after a failed
// step), it leaves the target as it was and no temporary file behind. The
// new file keeps the permissions of the one it replaces. A target the user
// may not write is refused; a symbolic link is followed, so the file it
// points to is replaced and the link stays. While it exists the temporary
// file is registered with the signal handlers (platform/temporary_files.h),
// which remove it if the program has to end at once; its name carries the
// program's name and process, and the first replacement in a directory
// removes what earlier, killed runs of the same program left there.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile() { abandon(); }

  // Each returns an empty text on success, else the reason.
  std::string open(std::string_view dos_path);
  std::string write(std::string_view text);
  // The temporary file as it stands (it becomes the target's file at
  // commit, with this inode, length and time of writing).
  std::optional<FileStamp> stamp() const;
  std::string commit();

 private:
  friend NewFile create_file_whole(std::string_view dos_path, std::string_view contents);
  // Flushes and closes the temporary file and gives it the target's name,
  // over an existing file or (replace false) only where there is none:
  // `existed` tells that case.
  std::string finish(bool replace, bool* existed);
  std::string failure(int error);
  void abandon();

  std::string target_;
  std::string directory_;
  std::string temporary_;
  int fd_ = -1;
  int registry_slot_ = -1;  // in the signal handlers' registry, or -1
  bool keep_owner_ = false;
  unsigned owner_ = 0, group_ = 0;
};

// Writes contents to a temporary file beside path, flushes it to the disk and
// renames it over path, so the file is never seen half written. An existing
// file keeps its permissions. On failure the old file is unchanged and the
// temporary file is gone. Returns an empty text on success, else the reason.
std::string write_file_atomically(std::string_view dos_path, std::string_view contents);

}  // namespace quor::platform
