#include "platform/temporary_files.h"

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>
#include <string_view>

namespace quor::platform {

namespace {

// Enough for every file a program replaces at the same time (a save and a
// print spool at most, today).
constexpr int kSlots = 32;
constexpr std::size_t kLongestPath = PATH_MAX;
// The target's part of the name is cut there, so that the whole name stays
// within what a directory entry may hold.
constexpr std::size_t kLongestTargetPart = 120;
constexpr std::size_t kLongestProgramPart = 32;

enum SlotState : int { kFree = 0, kFilling = 1, kArmed = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  char path[kLongestPath];
};

static_assert(std::atomic<int>::is_always_lock_free, "the handlers read the slots");

Slot slots[kSlots];

// This program's name as it appears in its temporary files: letters and
// digits of the name it was started by, anything else as '_'.
std::string program_part() {
  std::string_view started_as = program_invocation_short_name != nullptr
                                    ? program_invocation_short_name
                                    : "";
  std::string part;
  for (char c : started_as.substr(0, kLongestProgramPart)) {
    part += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return part.empty() ? "quor" : part;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The process number of a temporary file name of this program
// (".NAME.PROGRAM-PID-XXXXXX"), or 0 when the name is not one.
pid_t own_temporary_pid(std::string_view name, std::string_view program) {
  constexpr std::size_t kRandom = 6;
  if (name.size() < kRandom + 1 || name.front() != '.') return 0;
  std::string_view random = name.substr(name.size() - kRandom);
  for (char c : random) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return 0;
  }
  name.remove_suffix(kRandom);
  if (name.empty() || name.back() != '-') return 0;
  name.remove_suffix(1);
  std::size_t digits = 0;
  while (digits < name.size() && is_digit(name[name.size() - 1 - digits])) ++digits;
  if (digits == 0 || digits > 9) return 0;
  const std::string_view number = name.substr(name.size() - digits);
  name.remove_suffix(digits);
  if (name.empty() || name.back() != '-') return 0;
  name.remove_suffix(1);
  if (name.size() < program.size() + 2 || name.substr(name.size() - program.size()) != program) {
    return 0;
  }
  name.remove_suffix(program.size());
  if (name.back() != '.') return 0;
  pid_t pid = 0;
  for (char c : number) pid = pid * 10 + (c - '0');
  return pid;
}

bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string temporary_pattern(const std::string& directory, const std::string& name) {
  return directory + "." + name.substr(0, kLongestTargetPart) + "." + program_part() + "-" +
         std::to_string(::getpid()) + "-XXXXXX";
}

int register_temporary(const std::string& path) {
  // Stored whole from the root: the handlers must find the file even if
  // the current directory changed meanwhile.
  std::string full = path;
  if (full.empty() || full.front() != '/') {
    char here[kLongestPath];
    if (::getcwd(here, sizeof here) == nullptr) return -1;
    full = std::string(here) + "/" + full;
  }
  if (full.size() >= kLongestPath) return -1;
  for (int index = 0; index < kSlots; ++index) {
    int expected = kFree;
    if (slots[index].state.compare_exchange_strong(expected, kFilling)) {
      std::memcpy(slots[index].path, full.c_str(), full.size() + 1);
      slots[index].state.store(kArmed);
      return index;
    }
  }
  return -1;
}

void unregister_temporary(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree);
}

void remove_registered_temporaries() noexcept {
  const int saved = errno;
  for (Slot& slot : slots) {
    if (slot.state.load() == kArmed) ::unlink(slot.path);
  }
  errno = saved;
}

int remove_stale_temporaries(const std::string& directory) {
  const std::string folder = directory.empty() ? "." : directory;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return 0;
  const std::string program = program_part();
  const pid_t self = ::getpid();
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t pid = own_temporary_pid(entry->d_name, program);
    if (pid <= 0 || pid == self || process_exists(pid)) continue;
    const std::string path =
        folder + (folder.back() == '/' ? "" : "/") + std::string(entry->d_name);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::unlink(path.c_str()) == 0) {
      ++removed;
    }
  }
  ::closedir(listing);
  return removed;
}

}  // namespace quor::platform
