#include "platform/spool_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace quor::platform {
namespace {

std::string read_to_end(int fd) {
  std::string all;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    all.append(buffer, static_cast<std::size_t>(got));
  }
  return all;
}

TEST(SpoolFile, GivesBackEveryByteInOrderFromTheStart) {
  for (std::size_t length : {std::size_t{1}, std::size_t{65'535}, std::size_t{300'001}}) {
    SpoolFile spool;
    std::string expected;
    for (std::size_t n = 0; expected.size() < length; ++n) {
      std::string piece = std::to_string(n) + "\r\n";
      piece.resize(std::min(piece.size(), length - expected.size()));
      expected += piece;
      EXPECT_TRUE(spool.append(piece));
    }
    EXPECT_EQ(spool.size(), length);
    const int fd = spool.finish();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read_to_end(fd), expected) << length;
    EXPECT_TRUE(spool.complete());
    spool.discard();
    EXPECT_EQ(spool.size(), 0u);
    EXPECT_EQ(spool.finish(), -1);  // nothing to print
  }
}

// Past a file-size limit neither the disk file nor the memory file takes
// the rest: the job says it is incomplete instead of passing for whole.
TEST(SpoolFile, JobThatCannotBeKeptWholeIsIncomplete) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100'000, 100'000};
    setrlimit(RLIMIT_FSIZE, &limit);
    SpoolFile spool;
    const std::string line(1000, 'x');
    bool taken = true;
    for (int n = 0; n < 1000; ++n) taken = spool.append(line) && taken;
    const bool refused = !taken && !spool.complete() && spool.finish() == -1;
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quor::platform
