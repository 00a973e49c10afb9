// The disk's files as the programs name them: DOS names found in any case,
// lengths, deletion, files replaced whole or not at all, and the files read
// and written in place (the data tables) with their locks.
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
// file's own advisory lock, which every writer of a table takes; it
// belongs to this open file and ends when the file is closed.
class RecordFile {
 public:
  struct Opening {
    enum class Result { opened, missing, unreadable } result = Result::missing;
    std::string reason;  // for unreadable: the file and what is wrong with it
  };

  RecordFile();
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file the name names (closing one open before).
  Opening open(std::string_view dos_path);
  void close();
  bool is_open() const;
  bool writable() const;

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
  struct Descriptor;
  std::unique_ptr<Descriptor> descriptor_;
};

// The first bytes of an open file seen in memory, read only: the system's
// own copy of the file, so that records are taken in any order without a
// read for each and without a second copy of the file (a sort's last
// pass). What another program writes over those bytes meanwhile shows; a
// file cut shorter meanwhile makes a copy of the bytes it lost fail, as a
// short read would.
class FileView {
 public:
  FileView();
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Shows the first `length` bytes of the file (no more than it holds);
  // false when they cannot be shown.
  bool open(const RecordFile& file, std::uintmax_t length);
  void close();

  // Copies `size` bytes at `offset`; false when the view does not hold
  // them or the file no longer does.
  bool read_at(std::uintmax_t offset, std::uint8_t* data, std::size_t size) const;
  // Copies `count` pieces of `size` bytes one after another to `data`,
  // piece i the one at offset pieces[i] * size; false as read_at.
  bool gather(const std::uint32_t* pieces, std::size_t count, std::size_t size,
              std::uint8_t* data) const;

 private:
  struct Mapping;
  std::unique_ptr<Mapping> mapping_;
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
  // The temporary file as it stands (it becomes the target's file at
  // commit, with this inode, length and time of writing).
  std::optional<FileStamp> stamp() const;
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
