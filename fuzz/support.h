// What the fuzz targets share: a check that ends the run when a reader
// breaks a promise of its interface, and a private scratch directory for the
// readers that take their file from the current directory.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// Stops the run (the fuzzer keeps the input) when `condition` does not hold.
#define QUOR_FUZZ_CHECK(condition) \
  ((condition) ? void(0) : ::quor::fuzz::fail(#condition, __FILE__, __LINE__))

namespace quor::fuzz {

[[noreturn]] inline void fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, condition);
  std::abort();
}

inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Makes a directory of its own under TMPDIR (else /tmp) the current one, once
// per process, and removes it when the process ends normally.
inline void enter_scratch_directory() {
  // Kept to the end of the process (never destroyed), for the removal.
  static const std::string* const directory = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quor-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
      std::perror("scratch directory");
      std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*directory, ignored);
    });
    return new std::string(pattern);
  }();
}

// Replaces `name` in the current directory with exactly these bytes. The old
// file is removed first: truncating one makes some file systems (ext4) write
// it out, a thousand times slower than the fuzzing.
inline void write_file(const std::string& name, std::string_view bytes) {
  ::unlink(name.c_str());
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) fail("the scratch file is written", __FILE__, __LINE__);
}

// The bytes of `name` in the current directory; empty when it is missing.
inline std::string read_file(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace quor::fuzz
