// What both test files of the system defaults program build on: record 1
// of "QUOR-50.CFG" laid out by hand, and a disk that fills up.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

namespace quor::testing {

// 52 bytes laid out by hand: SpareName, DefaultTable, SoundFlag, DataPath.
inline std::string record(std::string spare, std::string table, std::string sound,
                          std::string path) {
  spare.resize(8, ' ');
  table.resize(8, ' ');
  sound.resize(1, ' ');
  path.resize(35, ' ');
  return spare + table + sound + path;
}

// Runs `work` while no file may grow beyond `bytes`, as on a full disk: the
// signal a longer write raises is ignored, so the write fails instead.
// Wrap the call in ASSERT_NO_FATAL_FAILURE.
template <class Work>
void with_file_size_limit(rlim_t bytes, Work&& work) {
  rlimit previous;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  auto previous_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  limited.rlim_cur = bytes;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  work();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previous_handler);
}

}  // namespace quor::testing
