#include "platform/spool_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/descriptors.h"

namespace quor::platform {

namespace {

// Bytes gathered before each write: few system calls for a listing of
// short lines, and a small fixed cost in memory.
constexpr std::size_t kChunk = 64 * 1024;

std::string temporary_directory() {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::temp_directory_path(error);
  return error || directory.empty() ? std::string("/tmp") : directory.string();
}

// A file with no name in the temporary directory: made nameless at once
// where the file system can (O_TMPFILE), else made and unlinked at once.
int open_nameless_file() {
  const std::string directory = temporary_directory();
  int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = directory + "/quor-print-XXXXXX";
  fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) unlink(pattern.c_str());
  return fd;
}

// A file in memory, for when the disk will not take the job.
int open_memory_file() { return memfd_create("quor-print", MFD_CLOEXEC); }

}  // namespace

bool SpoolFile::append(std::string_view bytes) {
  if (broken_) return false;
  pending_.append(bytes);
  size_ += bytes.size();
  if (pending_.size() >= kChunk) return flush();
  return true;
}

bool SpoolFile::flush() {
  if (broken_) return false;
  if (pending_.empty()) return true;
  if (fd_ < 0) {
    fd_ = open_nameless_file();
    if (fd_ < 0) {
      fd_ = open_memory_file();
      in_memory_ = true;
    }
    if (fd_ < 0) {
      broken_ = true;
      return false;
    }
  }
  // A chunk the disk took only part of goes whole to the memory file, after
  // the chunks before it.
  while (!write_all(fd_, pending_)) {
    if (in_memory_ || !move_to_memory()) {
      broken_ = true;
      return false;
    }
  }
  written_ += pending_.size();
  pending_.clear();
  if (pending_.capacity() > 2 * kChunk) pending_.shrink_to_fit();
  return true;
}

// A full disk (or a file-size limit) does not lose the job: what the disk
// file holds is copied into a memory file, and the job goes on there.
bool SpoolFile::move_to_memory() {
  int memory = open_memory_file();
  if (memory < 0) return false;
  char buffer[kChunk];
  std::uint64_t copied = 0;
  while (copied < written_) {
    ssize_t got = pread(fd_, buffer, sizeof buffer, static_cast<off_t>(copied));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || !write_all(memory, std::string_view(buffer, static_cast<std::size_t>(got)))) {
      close(memory);
      return false;
    }
    copied += static_cast<std::uint64_t>(got);
  }
  close(fd_);
  fd_ = memory;
  in_memory_ = true;
  return true;
}

int SpoolFile::finish() {
  if (!flush() || fd_ < 0) return -1;
  if (lseek(fd_, 0, SEEK_SET) != 0) {
    broken_ = true;
    return -1;
  }
  return fd_;
}

void SpoolFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  in_memory_ = false;
  broken_ = false;
  pending_.clear();
  pending_.shrink_to_fit();
  written_ = 0;
  size_ = 0;
}

}  // namespace quor::platform
