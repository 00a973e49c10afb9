// FOUR: the orb table made at start-up and saved on F1.
#include "four/four.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "tests/support/session.h"

namespace quor {
namespace {

using testing::Session;

// Calls load_orb_table() and save_orb_table() without the form and compares orbs.def byte for byte
// afterwards. Loading writes the one-line defaults when the file is missing or invalid and leaves
// a valid file alone. Saving returns an empty string on success and a message on failure.
constexpr const char* kFirstRun = "\"8\",\"8\",\"8\",\"7\",\"6\",\"3\",\"2\",\"2\",\"2\"\r\n";

class OrbEditorFileTest : public ::testing::Test {
 protected:
  // This fixture writes no configuration, so a count of 1 means that orbs.def stands alone in the
  // directory.
  std::size_t entries() const {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
      (void)entry;
      ++count;
    }
    return count;
  }
  Session session;
};

TEST_F(OrbEditorFileTest, FirstRunWritesTheDefaultsOnOneLine) {
  EXPECT_EQ(load_orb_table(), default_orb_texts());
  EXPECT_EQ(session.read_file("orbs.def"), kFirstRun);
}

TEST_F(OrbEditorFileTest, InvalidFileIsReplacedByTheDefaults) {
  // Three ways to be invalid: no items, too few items, and nine items whose last, 20, is above the
  // limit of 15.
  for (const char* bad :
       {"", "\"8\",\"8\"", "\"8\",\"8\",\"8\",\"7\",\"6\",\"3\",\"2\",\"2\",\"20\""}) {
    session.write_file("orbs.def", bad);
    EXPECT_EQ(load_orb_table(), default_orb_texts()) << bad;
    EXPECT_EQ(session.read_file("orbs.def"), kFirstRun) << bad;
  }
}

TEST_F(OrbEditorFileTest, ValidFileIsReadAndLeftAsItIs) {
  // A valid file in the layout of a save must not be rewritten on one line.
  const std::string saved =
      "\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"5\"\r\n\"6\"\r\n\"7\"\r\n\"8\"\r\n\"9\"\r\n";
  session.write_file("orbs.def", saved);
  EXPECT_EQ(load_orb_table()[0], "1");
  EXPECT_EQ(session.read_file("orbs.def"), saved);
}

TEST_F(OrbEditorFileTest, AFifoOfThatNameIsNeitherReadNorReplaced) {
  const auto path = session.directory() / "orbs.def";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(load_orb_table(), default_orb_texts());
  EXPECT_TRUE(std::filesystem::is_fifo(path));
  EXPECT_FALSE(save_orb_table(default_orb_texts()).empty());
  // Checked again because the save, too, could have put a regular file in its place.
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST_F(OrbEditorFileTest, SaveWritesNineLinesAndLeavesNoTemporaryFile) {
  session.write_file("orbs.def", kFirstRun);
  OrbTexts orbs = default_orb_texts();
  orbs[2] = "2";
  orbs[5] = "0";
  EXPECT_EQ(save_orb_table(orbs), "");
  EXPECT_EQ(session.read_file("orbs.def"),
            "\"8\"\r\n\"8\"\r\n\"2\"\r\n\"7\"\r\n\"6\"\r\n\"0\"\r\n\"2\"\r\n\"2\"\r\n\"2\"\r\n");
  EXPECT_EQ(entries(), 1u);
}

// A full disk, made by a file-size limit: the save fails and the old file
// stays whole.
TEST_F(OrbEditorFileTest, AFailedSaveKeepsTheOldFile) {
  session.write_file("orbs.def", kFirstRun);
  OrbTexts orbs = default_orb_texts();
  orbs[0] = "1";
  rlimit previous;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default this signal ends the process; ignored, it lets the write fail with an error that
  // the save can report.
  auto previous_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  // Nine one-digit items take 9 * 5 = 45 bytes, so the limit strikes within the data. Only the
  // soft limit drops, which lets the test raise it again.
  limited.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string failure = save_orb_table(orbs);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previous_handler);
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(session.read_file("orbs.def"), kFirstRun);
  EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace quor
