// A printer job on its way to the printer: its bytes in a file that has no
// name, so that memory stays flat however long the job grows and nothing is
// left behind on any way out (a crash and SIGKILL included).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quor::platform {

class SpoolFile {
 public:
  SpoolFile() = default;
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  ~SpoolFile() { discard(); }

  // Adds bytes to the job. False once a byte could not be kept (no file
  // could be made, or both the disk and the memory file refused it): the
  // job is then incomplete and should not be printed.
  bool append(std::string_view bytes);

  // Every byte appended so far written out, and the file positioned at its
  // start for reading; -1 when the job could not be kept whole (or holds
  // nothing). The descriptor stays the spool's.
  int finish();

  std::uint64_t size() const { return size_; }
  bool complete() const { return !broken_; }
  // Closes the file and starts afresh; the bytes are gone.
  void discard();

 private:
  bool flush();
  bool move_to_memory();

  int fd_ = -1;
  bool in_memory_ = false;
  bool broken_ = false;
  std::string pending_;  // bytes not yet written to the file
  std::uint64_t written_ = 0;
  std::uint64_t size_ = 0;
};

}  // namespace quor::platform
