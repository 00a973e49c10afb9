// The system defaults program: record 1 of "QUOR-50.CFG" as written, the
// start values, the field checks and the save that replaces the file whole.
#include "zero/zero.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/session.h"
#include "tests/zero/config_fixtures.h"

namespace quor {
namespace {

using testing::record;
using testing::Session;
using Result = DataPathCheck::Result;

TEST(ConfigBytes, RecordOneIsWrittenInItsLayout) {
  const std::string old_file = std::string("SP\0RE  X", 8) + "OLDTABLE" + "N" +
                               std::string("C:\\OLD\\") + std::string(28, '\0');
  // Written out: "SP", a zero byte, "RE", two blanks, "X"; "NATAL" and three
  // blanks; "Y"; "data/" and thirty blanks.
  const std::string expected = std::string("SP\0RE  X", 8) +
                               "NATAL   "
                               "Y"
                               "data/                              ";
  ASSERT_EQ(expected.size(), 52u);
  EXPECT_EQ(config_file_bytes(old_file, {"NATAL", "Y", "data/"}), expected);
}

TEST(ConfigBytes, SpareNameAndTheBytesAfterRecordOneAreKept) {
  struct Case {
    const char* what;
    std::string old_file;
    std::string spare;  // as written
    std::string tail;   // after byte 52
  };
  const Case cases[] = {
      {"missing file", "", "        ", ""},
      {"short file", "AB CD", "AB CD   ", ""},
      {"short within the table", "SPARENAMEOLD", "SPARENAM", ""},
      {"whole record", record("SPARE", "T", "N", "P"), "SPARE   ", ""},
      {"a second record", record("SPARE", "T", "N", "P") + record("TWO", "X", "Y", "Q"), "SPARE   ",
       record("TWO", "X", "Y", "Q")},
      {"odd tail", record("", "", "", "") + std::string("\0\xff\r\n", 4), "        ",
       std::string("\0\xff\r\n", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string written = config_file_bytes(c.old_file, {"DEMO", "N", ""});
    ASSERT_EQ(written.size(), 52 + c.tail.size());
    EXPECT_EQ(written.substr(0, 8), c.spare);
    EXPECT_EQ(written.substr(8, 44), record("", "DEMO", "N", "").substr(8));
    EXPECT_EQ(written.substr(52), c.tail);
  }
}

TEST(ConfigBytes, LongValuesAreCutToTheirFields) {
  const std::string written = config_file_bytes("", {"ABCDEFGHIJ", "YN", std::string(40, 'p')});
  EXPECT_EQ(written, record("", "ABCDEFGH", "Y", std::string(35, 'p')));
}

TEST(StartValues, FieldsAreShownWithoutBlanksAndZeroBytes) {
  struct Case {
    const char* what;
    std::string file;
    SystemDefaults shown;
  };
  const Case cases[] = {
      {"missing", "", {"", "", ""}},
      {"zero bytes", std::string(52, '\0'), {"", "", ""}},
      {"blanks", std::string(52, ' '), {"", "", ""}},
      {"written", record("SPARE", "NATAL", "Y", "C:\\DATA\\"), {"NATAL", "Y", "C:\\DATA\\"}},
      {"blank inside", record("", "MY TABLE", "N", " data/ "), {"MYTABLE", "N", "data/"}},
      {"small y", record("", "T", "y", ""), {"T", "y", ""}},
      {"short", std::string("SPARENAMDEMO"), {"DEMO", "", ""}},
      {"zero padded",
       std::string("SPARENAMDEMO\0\0\0\0Y", 17) + "dir/" + std::string(31, '\0'),
       {"DEMO", "Y", "dir/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SystemDefaults shown = defaults_from_config(c.file);
    EXPECT_EQ(shown.default_table, c.shown.default_table);
    EXPECT_EQ(shown.sound_flag, c.shown.sound_flag);
    EXPECT_EQ(shown.data_path, c.shown.data_path);
  }
}

TEST(FieldChecks, TableNamesAndSoundFlags) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case names[] = {
      {"", true},         {"DEMO", true},       {"NATAL-2", true}, {"MY_TAB", true},
      {"12345678", true}, {"123456789", false}, {"MY TAB", false}, {"C:DEMO", false},
      {"DATA\\T", false}, {"data/t", false},    {"A.B", false},    {"*", false},
  };
  for (const Case& c : names) EXPECT_EQ(valid_table_name(c.name), c.valid) << c.name;
  EXPECT_TRUE(valid_sound_flag("Y"));
  EXPECT_TRUE(valid_sound_flag("N"));
  for (const char* flag : {"y", "n", "", " ", "YN", "X"}) EXPECT_FALSE(valid_sound_flag(flag));
}

TEST(FieldChecks, DataPathMustNameADirectoryAndEndInASeparator) {
  Session session;
  std::filesystem::create_directories(session.directory() / "data" / "charts");
  std::filesystem::create_directory(session.directory() / "Tables");
  session.write_file("notes", "a file, not a directory");
  struct Case {
    std::string typed;
    Result result;
    std::string stored;
  };
  const Case cases[] = {
      {"", Result::accepted, ""},
      {"C:", Result::accepted, "C:"},
      {"data/", Result::accepted, "data/"},
      {"data", Result::separator_added, "data/"},
      {"data/charts", Result::separator_added, "data/charts/"},
      {"data\\charts", Result::separator_added, "data\\charts\\"},
      {"DATA\\CHARTS\\", Result::accepted, "DATA\\CHARTS\\"},
      {"TABLES", Result::separator_added, "TABLES/"},
      {"C:TABLES", Result::separator_added, "C:TABLES\\"},
      {session.directory().string(), Result::separator_added, session.directory().string() + "/"},
      {"missing", Result::missing_directory, ""},
      {"missing/", Result::missing_directory, ""},
      {"data/missing", Result::missing_directory, ""},
      {"notes", Result::missing_directory, ""},
  };
  for (const Case& c : cases) {
    const DataPathCheck check = check_data_path(c.typed);
    EXPECT_EQ(check.result, c.result) << c.typed;
    EXPECT_EQ(check.path, c.stored) << c.typed;
  }
}

TEST(FieldChecks, APathOfThirtyFiveCharactersHasNoRoomForTheSeparator) {
  Session session;
  const std::string name34(34, 'd');
  const std::string name35(35, 'e');
  std::filesystem::create_directory(session.directory() / name34);
  std::filesystem::create_directory(session.directory() / name35);
  EXPECT_EQ(check_data_path(name34).result, Result::separator_added);
  EXPECT_EQ(check_data_path(name34).path, name34 + "/");
  EXPECT_EQ(check_data_path(name35).result, Result::too_long);
  EXPECT_EQ(check_data_path(name34 + "/").result, Result::accepted);
}

class SaveTest : public ::testing::Test {
 protected:
  std::string old_file = record("KEEPME", "OLD", "N", "") + "SECOND RECORD";
  std::vector<std::string> directory_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(session.directory()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  Session session;
};

TEST_F(SaveTest, ReplacesTheFileKeepingItsModeAndTail) {
  session.write_file("QUOR-50.CFG", old_file);
  ASSERT_EQ(::chmod("QUOR-50.CFG", 0640), 0);
  ASSERT_TRUE(save_defaults({"NATAL", "Y", "data/"}));
  EXPECT_EQ(session.read_file("QUOR-50.CFG"),
            record("KEEPME", "NATAL", "Y", "data/") + "SECOND RECORD");
  struct stat info;
  ASSERT_EQ(::stat("QUOR-50.CFG", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(directory_entries(), std::vector<std::string>{"QUOR-50.CFG"});
}

TEST_F(SaveTest, AFileInAnotherCaseIsTheOneReplaced) {
  session.write_file("quor-50.cfg", old_file);
  ASSERT_TRUE(save_defaults({"NATAL", "N", ""}));
  EXPECT_EQ(session.read_file("quor-50.cfg"), record("KEEPME", "NATAL", "N", "") + "SECOND RECORD");
  EXPECT_EQ(directory_entries(), std::vector<std::string>{"quor-50.cfg"});
}

TEST_F(SaveTest, AMissingFileIsCreatedWithABlankSpareName) {
  ASSERT_TRUE(save_defaults({"DEMO", "N", ""}));
  EXPECT_EQ(session.read_file("QUOR-50.CFG"), record("", "DEMO", "N", ""));
}

TEST_F(SaveTest, AFullDiskLeavesTheOldFileByteForByte) {
  session.write_file("QUOR-50.CFG", old_file);
  bool saved = true;
  // Not room for record 1.
  ASSERT_NO_FATAL_FAILURE(testing::with_file_size_limit(
      20, [&] { saved = save_defaults({"NATAL", "Y", "data/"}); }));
  EXPECT_FALSE(saved);
  EXPECT_EQ(session.read_file("QUOR-50.CFG"), old_file);
  EXPECT_EQ(directory_entries(), std::vector<std::string>{"QUOR-50.CFG"});
}

TEST_F(SaveTest, AReadOnlyDirectoryLeavesTheOldFileByteForByte) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  session.write_file("QUOR-50.CFG", old_file);
  ASSERT_EQ(::chmod(session.directory().c_str(), 0555), 0);
  const bool saved = save_defaults({"NATAL", "Y", "data/"});
  ::chmod(session.directory().c_str(), 0755);
  EXPECT_FALSE(saved);
  EXPECT_EQ(session.read_file("QUOR-50.CFG"), old_file);
}

TEST_F(SaveTest, AConfigurationThatIsNotAFileIsLeftAlone) {
  std::filesystem::create_directory(session.directory() / "QUOR-50.CFG");
  EXPECT_FALSE(save_defaults({"NATAL", "Y", ""}));
  EXPECT_TRUE(std::filesystem::is_directory(session.directory() / "QUOR-50.CFG"));
}

}  // namespace
}  // namespace quor
