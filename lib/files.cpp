/*
 * Carries the program's file operations over to the platform layer, turning the platform's result
 * enums and stamps into the types of the public header. The classes hold their platform object
 * behind a pointer to a struct defined only here, which keeps platform types out of that header.
 * Paths are passed on as given, and apart from translating results no decisions are made here.
 */
#include "lib/files.h"

#include <utility>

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
  // Starts as missing, so a value that none of the cases handles would be reported as a missing
  // file.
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
bool remove_empty_file(std::string_view dos_path, std::string* reason) {
  return platform::remove_empty_file(dos_path, reason);
}

namespace {

// The braces fill the fields by position, so this order must follow the declaration of FileStamp:
// device, inode, length, modified. Swapping device and inode would still compile.
FileStamp stamp_of(const platform::FileStamp& stamp) {
  return {stamp.device, stamp.inode, stamp.length, stamp.modified};
}

std::optional<FileStamp> stamp_of(const std::optional<platform::FileStamp>& stamp) {
  if (!stamp) return std::nullopt;
  return stamp_of(*stamp);
}

}  // namespace

std::optional<FileStamp> file_stamp(std::string_view dos_path) {
  return stamp_of(platform::file_stamp(dos_path));
}

struct RecordFile::Descriptor {
  platform::RecordFile file;
};

// The platform object exists from construction on, before any file is opened, so the other methods
// use descriptor_ without a null check.
RecordFile::RecordFile() : descriptor_(std::make_unique<Descriptor>()) {}
// Defined here rather than in the header because unique_ptr can delete a Descriptor only where
// that type is complete; the destructors of FileView and ReplacingFile are placed here for the
// same reason.
RecordFile::~RecordFile() = default;
// The moved-from object gets a fresh Descriptor instead of a null pointer, so it can still be
// asked is_open() or opened again.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, std::make_unique<Descriptor>())) {}
RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  // After the swap, other holds the file this object had open before, and the close below ends it
  // at once, together with its lock, instead of when other is destroyed.
  if (this != &other) std::swap(descriptor_, other.descriptor_);
  other.close();
  return *this;
}

RecordFile::Opening RecordFile::open(std::string_view dos_path) {
  using From = platform::RecordFile::Opening::Result;
  platform::RecordFile::Opening opening = descriptor_->file.open(dos_path);
  // Anything but opened or missing becomes unreadable, so a result added to the platform's enum
  // would land there too.
  const Opening::Result result = opening.result == From::opened    ? Opening::Result::opened
                                 : opening.result == From::missing ? Opening::Result::missing
                                                                   : Opening::Result::unreadable;
  return {result, std::move(opening.reason)};
}
void RecordFile::close() { descriptor_->file.close(); }
bool RecordFile::is_open() const { return descriptor_->file.is_open(); }
bool RecordFile::writable() const { return descriptor_->file.writable(); }
std::size_t RecordFile::read_at(std::uintmax_t offset, std::uint8_t* data, std::size_t size) const {
  return descriptor_->file.read_at(offset, data, size);
}
std::size_t RecordFile::write_at(std::uintmax_t offset, const std::uint8_t* data,
                                 std::size_t size) {
  return descriptor_->file.write_at(offset, data, size);
}
bool RecordFile::truncate(std::uintmax_t length) { return descriptor_->file.truncate(length); }
std::optional<FileStamp> RecordFile::stamp() const { return stamp_of(descriptor_->file.stamp()); }
bool RecordFile::try_lock() { return descriptor_->file.try_lock(); }
void RecordFile::unlock() { descriptor_->file.unlock(); }

struct FileView::Mapping {
  platform::FileView view;
};

FileView::FileView() : mapping_(std::make_unique<Mapping>()) {}
FileView::~FileView() = default;
bool FileView::open(const RecordFile& file, std::uintmax_t length) {
  // Reaches into the RecordFile's private descriptor, which the friend declaration in the header
  // allows, because the platform view needs the platform's own file object. The file should be
  // open by then.
  return mapping_->view.open(file.descriptor_->file, length);
}
void FileView::close() { mapping_->view.close(); }
bool FileView::read_at(std::uintmax_t offset, std::uint8_t* data, std::size_t size) const {
  return mapping_->view.read_at(offset, data, size);
}
bool FileView::gather(const std::uint32_t* pieces, std::size_t count, std::size_t size,
                      std::uint8_t* data) const {
  return mapping_->view.gather(pieces, count, size, data);
}

void prefer_large_pages(void* data, std::size_t size) { platform::prefer_large_pages(data, size); }

NewFile create_file_whole(std::string_view dos_path, std::string_view contents) {
  using From = platform::NewFile::Result;
  platform::NewFile created = platform::create_file_whole(dos_path, contents);
  // As with RecordFile::open, the last branch catches the rest: whatever is neither created nor
  // exists counts as failed, with the platform's reason passed along.
  const NewFile::Result result = created.result == From::created  ? NewFile::Result::created
                                 : created.result == From::exists ? NewFile::Result::exists
                                                                  : NewFile::Result::failed;
  return {result, std::move(created.reason)};
}

struct ReplacingFile::Replacement {
  platform::ReplacingFile file;
};

ReplacingFile::ReplacingFile() : replacement_(std::make_unique<Replacement>()) {}
ReplacingFile::~ReplacingFile() = default;

// The calls go in the order open, write as often as needed, then commit. Each result has to be
// tested for being empty, since a text that is not empty means failure, the reverse of the bool
// functions above.
std::string ReplacingFile::open(std::string_view dos_path) {
  return replacement_->file.open(dos_path);
}
std::string ReplacingFile::write(std::string_view text) { return replacement_->file.write(text); }
// Take the stamp after the last write: a further write changes the length and time, and a stamp
// taken earlier would no longer compare equal.
std::optional<FileStamp> ReplacingFile::stamp() const {
  return stamp_of(replacement_->file.stamp());
}
std::string ReplacingFile::commit() { return replacement_->file.commit(); }

// Suits contents already complete in memory; text produced piece by piece goes through
// ReplacingFile instead.
std::string write_file_atomically(std::string_view dos_path, std::string_view contents) {
  return platform::write_file_atomically(dos_path, contents);
}

}  // namespace quor
