#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/descriptors.h"
#include "platform/temporary_files.h"

namespace quor::platform {

namespace {

bool entry_exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string join(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

// The entry of `directory` spelt like `name` in another case; the first in
// byte order when there are several, so the choice does not depend on the
// order the file system lists them in.
std::optional<std::string> entry_in_other_case(const std::string& directory,
                                               std::string_view name) {
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(listing)) {
    if (same_name_ignoring_case(entry->d_name, name)) matches.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

std::string error_text(int error) { return std::strerror(error); }

}  // namespace

std::string dos_to_native(std::string_view dos_path) {
  std::string path(dos_path);
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.erase(0, 2);
  }
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string resolve(std::string_view dos_path) {
  const std::string path = dos_to_native(dos_path);
  if (path.empty() || entry_exists(path)) return path;

  // Walk the path one name at a time, taking each name as it exists or in
  // the case it exists in; from the first name found in neither way on, the
  // rest is kept as spelt.
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view name(path.data() + start, end - start);
    if (!name.empty()) {
      std::string exact = join(resolved, name);
      if (name == "." || name == ".." || entry_exists(exact)) {
        resolved = std::move(exact);
      } else if (auto other = entry_in_other_case(resolved, name)) {
        resolved = join(resolved, *other);
      } else {
        return join(resolved, std::string_view(path).substr(start));
      }
    }
    start = end + 1;
  }
  if (path.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::optional<std::uintmax_t> file_length(std::string_view dos_path) {
  struct stat info;
  if (::stat(resolve(dos_path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::uintmax_t>(info.st_size);
}

bool file_exists(std::string_view dos_path) {
  struct stat info;
  return ::stat(resolve(dos_path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool remove_file(std::string_view dos_path) {
  const std::string path = resolve(dos_path);
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

namespace {

// The file a path names once symbolic links are followed, so that saving
// through a link replaces the file it points to and keeps the link. A link
// to nothing names the file it would create.
std::string link_target(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0) return current;
    target.resize(static_cast<std::size_t>(length));
    if (target.front() != '/') {
      const std::size_t slash = current.rfind('/');
      if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
    }
    current = std::move(target);
  }
  return current;
}

}  // namespace

TextFile read_text_file(std::string_view dos_path, std::size_t limit) {
  using Result = TextFile::Result;
  TextFile file;
  const std::string path = resolve(dos_path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    struct stat info;
    if (errno == ENOENT || errno == ENOTDIR) {
      file.result = Result::missing;
    } else if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      file.result = Result::not_regular;
    } else {
      file.result = Result::unreadable;
    }
    return file;
  }
  struct stat info;
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    file.result = known ? Result::not_regular : Result::unreadable;
    ::close(fd);
    return file;
  }
  // One byte more than the limit tells a file that is longer.
  std::string bytes(limit + 1, '\0');
  std::size_t done = 0;
  file.result = Result::read;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) file.result = Result::unreadable;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (file.result == Result::unreadable) return file;
  if (done > limit) {
    file.result = Result::too_long;
    done = limit;
  }
  bytes.resize(done);
  file.text = std::move(bytes);
  return file;
}

bool create_empty_file(std::string_view dos_path) {
  const int fd =
      ::open(resolve(dos_path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool remove_empty_file(std::string_view dos_path, std::string* reason) {
  const std::string path = resolve(dos_path);
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0) {
    return false;
  }
  if (::unlink(path.c_str()) == 0) return true;
  if (reason != nullptr) *reason = "Cannot delete " + path + ": " + error_text(errno);
  return false;
}

namespace {

FileStamp stamp_of(const struct stat& info) {
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.length = static_cast<std::uintmax_t>(info.st_size);
  stamp.modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace

std::optional<FileStamp> file_stamp(std::string_view dos_path) {
  struct stat info;
  if (::stat(resolve(dos_path).c_str(), &info) != 0) return std::nullopt;
  return stamp_of(info);
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), writable_(std::exchange(other.writable_, false)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    writable_ = std::exchange(other.writable_, false);
  }
  return *this;
}

RecordFile::Opening RecordFile::open(std::string_view dos_path) {
  using Result = Opening::Result;
  close();
  Opening opening;
  const std::string path = resolve(dos_path);
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return opening;
    opening.result = Result::unreadable;
    opening.reason = path + ": " + error_text(errno);
    return opening;
  }
  if (!S_ISREG(info.st_mode)) {
    opening.result = Result::unreadable;
    opening.reason = path + (S_ISDIR(info.st_mode) ? " is a directory" : " is not a file");
    return opening;
  }
  // Opened without waiting, so that a pipe put in the file's place since
  // is refused below instead of holding the program.
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  bool writable = true;
  int fd = ::open(path.c_str(), O_RDWR | kFlags);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    writable = false;
    fd = ::open(path.c_str(), O_RDONLY | kFlags);
  }
  if (fd < 0) {
    opening.result = errno == ENOENT ? Result::missing : Result::unreadable;
    opening.reason = path + ": " + error_text(errno);
    return opening;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    opening.result = Result::unreadable;
    opening.reason = path + " is not a file";
    ::close(fd);
    return opening;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  writable_ = writable;
  opening.result = Result::opened;
  return opening;
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
}

std::size_t RecordFile::read_at(std::uintmax_t offset, std::uint8_t* data, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd_, data + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t RecordFile::write_at(std::uintmax_t offset, const std::uint8_t* data,
                                 std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done;
}

bool RecordFile::truncate(std::uintmax_t length) {
  return ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

std::optional<FileStamp> RecordFile::stamp() const {
  struct stat info;
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return std::nullopt;
  return stamp_of(info);
}

bool RecordFile::try_lock() {
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    // Busy; any other answer (a file system that keeps no locks) leaves
    // the writes unguarded, as they were before there were locks.
    return errno != EWOULDBLOCK;
  }
}

void RecordFile::unlock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

namespace {

// The copy out of a view under way on this thread: a page of a file cut
// shorter raises a fault when it is touched, and the copy gives up instead
// of the program ending.
thread_local sigjmp_buf* copy_under_way = nullptr;
std::mutex copy_mutex;
struct sigaction action_before_copy;

void on_lost_page(int signal_number, siginfo_t* info, void*) {
  if (copy_under_way != nullptr) siglongjmp(*copy_under_way, 1);
  // Not a copy of a view: the action there was before takes it.
  sigaction(signal_number, &action_before_copy, nullptr);
  // A fault repeats when the instruction runs again; a signal sent by
  // someone is raised once more.
  if (info->si_code <= 0) raise(signal_number);
}

// Runs `copy` (plain copies out of a view, nothing that allocates or
// needs unwinding) with a lost page taken as its failure. One copy at a
// time, since the action is the whole process's.
template <typename Copy>
bool copy_guarded(Copy&& copy) {
  const std::lock_guard<std::mutex> one_at_a_time(copy_mutex);
  struct sigaction action {};
  action.sa_sigaction = on_lost_page;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGBUS, &action, &action_before_copy) != 0) return false;
  sigjmp_buf jump;
  volatile bool copied = false;
  if (sigsetjmp(jump, 1) == 0) {
    copy_under_way = &jump;
    copied = copy();
  }
  copy_under_way = nullptr;
  sigaction(SIGBUS, &action_before_copy, nullptr);
  return copied;
}

}  // namespace

bool FileView::open(const RecordFile& file, std::uintmax_t length) {
  close();
  struct stat info;
  if (file.fd_ < 0 || ::fstat(file.fd_, &info) != 0) return false;
  length = std::min<std::uintmax_t>(length, static_cast<std::uintmax_t>(info.st_size));
  if (length == 0) return true;
  if (length > SIZE_MAX) return false;
  // Every page mapped at once: the pass that follows touches them all.
  void* mapped = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ,
                        MAP_SHARED | MAP_POPULATE, file.fd_, 0);
  if (mapped == MAP_FAILED) return false;
  bytes_ = static_cast<const std::uint8_t*>(mapped);
  length_ = static_cast<std::size_t>(length);
  return true;
}

void FileView::close() {
  if (bytes_ != nullptr) ::munmap(const_cast<std::uint8_t*>(bytes_), length_);
  bytes_ = nullptr;
  length_ = 0;
}

bool FileView::read_at(std::uintmax_t offset, std::uint8_t* data, std::size_t size) const {
  if (offset > length_ || size > length_ - offset) return false;
  if (size == 0) return true;
  return copy_guarded([&] {
    std::memcpy(data, bytes_ + offset, size);
    return true;
  });
}

bool FileView::gather(const std::uint32_t* pieces, std::size_t count, std::size_t size,
                      std::uint8_t* data) const {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uintmax_t offset = std::uintmax_t{pieces[i]} * size;
    if (offset > length_ || size > length_ - offset) return false;
  }
  if (count == 0 || size == 0) return true;
  return copy_guarded([&] {
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(data + i * size, bytes_ + std::size_t{pieces[i]} * size, size);
    }
    return true;
  });
}

void prefer_large_pages(void* data, std::size_t size) {
  // Only the whole large pages inside the buffer can be given.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + size) & ~(kLargePage - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

std::string ReplacingFile::open(std::string_view dos_path) {
  abandon();
  target_ = resolve(dos_path);
  if (target_.empty()) return "No file name";
  target_ = link_target(target_);
  // Only a file is replaced: never a device, a pipe or a socket.
  struct stat existing;
  if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
      !S_ISDIR(existing.st_mode)) {
    return failure(EINVAL);
  }
  // A file the user may not write is not replaced behind its back: renaming
  // over it would only need the directory's permission.
  if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0) {
    return failure(errno);
  }
  const std::size_t slash = target_.rfind('/');
  directory_ = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (name.empty()) return failure(EISDIR);

  // mkstemp makes the file private; the result should look like any other
  // file the program writes, or keep the permissions of the file it replaces.
  struct stat old_file;
  mode_t mode;
  if (::stat(target_.c_str(), &old_file) == 0) {
    // Renaming over a directory would fail only at the end: find out now.
    if (S_ISDIR(old_file.st_mode)) return failure(EISDIR);
    mode = old_file.st_mode & 07777;
    owner_ = old_file.st_uid;
    group_ = old_file.st_gid;
    keep_owner_ = true;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // What an earlier run of this program left here when it was killed
  // outright goes first (once a run for each directory).
  static std::set<std::string> directories_cleaned;
  std::string folder = directory_;
  if (folder.front() != '/') {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) != nullptr) folder = std::string(here) + "/" + folder;
  }
  if (directories_cleaned.insert(folder).second) remove_stale_temporaries(directory_);
  temporary_ = temporary_pattern(directory_ == "." ? "" : directory_, name);
  // Made and registered with the signals held back, so that a handler
  // ending the program at once knows of every temporary file there is.
  sigset_t all, previous;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &previous);
  fd_ = ::mkstemp(temporary_.data());
  const int error = errno;
  if (fd_ >= 0) registry_slot_ = register_temporary(temporary_);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (fd_ < 0) {
    temporary_.clear();
    return failure(error);
  }
  if (::fchmod(fd_, mode) != 0) return failure(errno);
  // The new file keeps the old one's owner where the user may give it (the
  // superuser saving another user's file); elsewhere it is the user's.
  if (keep_owner_ && ::fchown(fd_, owner_, group_) != 0) {
    // Not permitted: the file stays the user's, as any file they write.
  }
  return "";
}

std::string ReplacingFile::write(std::string_view text) {
  if (fd_ < 0) return failure(EBADF);
  if (!write_all(fd_, text)) return failure(errno);
  return "";
}

std::optional<FileStamp> ReplacingFile::stamp() const {
  struct stat info;
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return std::nullopt;
  return stamp_of(info);
}

std::string ReplacingFile::commit() { return finish(true, nullptr); }

namespace {

// Gives `from` the name `to` only where no file has it. Without the
// system's no-replace rename (some file systems lack it) a second link
// does the same, and the first name goes.
int rename_without_replacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

std::string ReplacingFile::finish(bool replace, bool* existed) {
  if (fd_ < 0) return failure(EBADF);
  if (::fsync(fd_) != 0) return failure(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return failure(errno);
  if (replace) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return failure(errno);
  } else if (const int error = rename_without_replacing(temporary_, target_); error != 0) {
    if (existed != nullptr) *existed = error == EEXIST;
    return failure(error);
  }
  unregister_temporary(registry_slot_);
  registry_slot_ = -1;
  temporary_.clear();

  // Make the rename itself durable; a failure here leaves a complete file.
  const int directory_fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd >= 0) {
    ::fsync(directory_fd);
    ::close(directory_fd);
  }
  return "";
}

std::string ReplacingFile::failure(int error) {
  abandon();
  return "Cannot write " + target_ + ": " + error_text(error);
}

void ReplacingFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Removed before it is forgotten: a handler running in between finds a
  // name that no longer exists, never a file it does not know.
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  unregister_temporary(registry_slot_);
  registry_slot_ = -1;
  temporary_.clear();
}

NewFile create_file_whole(std::string_view dos_path, std::string_view contents) {
  NewFile created;
  // Through a link to nothing the file it points to is created.
  struct stat info;
  if (::stat(resolve(dos_path).c_str(), &info) == 0) {
    created.result = NewFile::Result::exists;
    return created;
  }
  ReplacingFile file;
  created.reason = file.open(dos_path);
  if (created.reason.empty()) created.reason = file.write(contents);
  bool existed = false;
  if (created.reason.empty()) created.reason = file.finish(false, &existed);
  created.result = existed                  ? NewFile::Result::exists
                   : created.reason.empty() ? NewFile::Result::created
                                            : NewFile::Result::failed;
  return created;
}

std::string write_file_atomically(std::string_view dos_path, std::string_view contents) {
  ReplacingFile file;
  std::string reason = file.open(dos_path);
  if (reason.empty()) reason = file.write(contents);
  if (reason.empty()) reason = file.commit();
  return reason;
}

}  // namespace quor::platform
