// The temporary files of whole-file saves: registered while they exist, so
// that the signal handlers can remove them, and named so that a later run
// of the same program removes only its own stale ones.
#include "platform/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/session.h"

namespace quor::platform {
namespace {

using testing::Session;

std::vector<std::string> entries(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The hidden entries of the directory: the temporary files.
std::vector<std::string> hidden(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const std::string& name : entries(directory)) {
    if (name.front() == '.') names.push_back(name);
  }
  return names;
}

// The number of a process that has ended (and been waited for).
pid_t ended_process() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// This test program's name as its temporary files carry it.
std::string own_program() {
  std::string part;
  for (char c : std::string(program_invocation_short_name)) part += std::isalnum(c) ? c : '_';
  return part;
}

TEST(TemporaryFiles, NameCarriesTheTargetTheProgramAndTheProcess) {
  const std::string pattern = temporary_pattern("data/", "DEMO.ASC");
  EXPECT_EQ(pattern, "data/.DEMO.ASC." + own_program() + "-" + std::to_string(getpid()) +
                         "-XXXXXX");
  // A very long target name is cut, so the whole name stays a valid entry.
  EXPECT_LE(temporary_pattern("", std::string(300, 'A')).size(), 200u);
}

// What a handler does when the program must end at once: every file still
// registered goes; a file given back is not touched, even by name.
TEST(TemporaryFiles, HandlersRemoveWhatIsRegisteredAndNothingElse) {
  Session session;
  session.write_file(".A.tmp", "a");
  session.write_file(".B.tmp", "b");
  const int a = register_temporary(".A.tmp");
  const int b = register_temporary((session.directory() / ".B.tmp").string());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  unregister_temporary(b);
  // Registered with the directory it was in: found from anywhere.
  std::filesystem::current_path("/");
  remove_registered_temporaries();
  std::filesystem::current_path(session.directory());
  EXPECT_FALSE(session.has_file(".A.tmp"));
  EXPECT_TRUE(session.has_file(".B.tmp"));
  unregister_temporary(a);
}

// A save under way when the handler runs: its temporary file goes, the
// commit then fails, and the old file is as it was. A save committed or
// abandoned is no longer known to the handlers.
TEST(TemporaryFiles, ReplacingFileIsRegisteredOnlyWhileItsTemporaryExists) {
  Session session;
  session.write_file("X.ASC", "OLD\r\n");
  {
    ReplacingFile file;
    ASSERT_EQ(file.open("X.ASC"), "");
    ASSERT_EQ(file.write("NEW\r\n"), "");
    const std::vector<std::string> temporaries = hidden(session.directory());
    ASSERT_EQ(temporaries.size(), 1u);
    EXPECT_EQ(temporaries[0].rfind(".X.ASC." + own_program() + "-", 0), 0u) << temporaries[0];
    remove_registered_temporaries();
    EXPECT_TRUE(hidden(session.directory()).empty());
    EXPECT_NE(file.commit(), "");
  }
  EXPECT_EQ(session.read_file("X.ASC"), "OLD\r\n");

  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "abandoned");
    std::string temporary;
    {
      ReplacingFile file;
      ASSERT_EQ(file.open("X.ASC"), "");
      temporary = hidden(session.directory()).at(0);
      if (commit) {
        ASSERT_EQ(file.commit(), "");
      }
    }
    // Another file of that name now would not be the program's to remove.
    session.write_file(temporary, "someone else's");
    remove_registered_temporaries();
    EXPECT_TRUE(session.has_file(temporary));
    std::filesystem::remove(session.directory() / temporary);
  }
}

// Only this program's files of processes that have ended are stale; the
// first save into a directory removes them, and so does remove_stale_*.
TEST(TemporaryFiles, StaleFilesOfThisProgramAreRemovedOthersStay) {
  Session session;
  const std::string program = own_program();
  const std::string dead = std::to_string(ended_process());
  const std::string stale_one = ".X.ASC." + program + "-" + dead + "-a1B2c3";
  const std::string stale_two = ".user.def." + program + "-" + dead + "-ZZZZZZ";
  const std::vector<std::string> kept = {
      ".X.ASC." + program + "-" + std::to_string(getpid()) + "-a1B2c3",   // this run
      ".X.ASC." + program + "-" + std::to_string(getppid()) + "-a1B2c3",  // a live one
      ".X.ASC.OTHER_EXE-" + dead + "-a1B2c3",                             // another program
      ".X.ASC." + program + "-" + dead + "-a1B2",                         // not a name made
      "X.ASC." + program + "-" + dead + "-a1B2c3",                        // not hidden
      ".X.ASC." + program + "-" + dead + "-a1B2c3.bak",
  };
  for (const std::string& name : kept) session.write_file(name, "kept");
  session.write_file(stale_one, "stale");
  session.write_file(stale_two, "stale");
  // A directory of such a name is nobody's temporary file.
  const std::string directory_name = ".Y.ASC." + program + "-" + dead + "-a1B2c3";
  std::filesystem::create_directory(session.directory() / directory_name);

  EXPECT_EQ(remove_stale_temporaries(""), 2);
  for (const std::string& name : kept) EXPECT_TRUE(session.has_file(name)) << name;
  EXPECT_FALSE(session.has_file(stale_one));
  EXPECT_FALSE(session.has_file(stale_two));
  EXPECT_TRUE(std::filesystem::is_directory(session.directory() / directory_name));

  // In another directory, the first save there does the same.
  std::filesystem::create_directory(session.directory() / "DATA");
  session.write_file("DATA/" + stale_one, "stale");
  EXPECT_EQ(write_file_atomically("DATA\\X.ASC", "NEW\r\n"), "");
  EXPECT_EQ(entries(session.directory() / "DATA"), std::vector<std::string>{"X.ASC"});
}

}  // namespace
}  // namespace quor::platform
