#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/session.h"

namespace quor::platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DosToNative, ConvertsSeparatorsAndDropsTheDrive) {
  struct Case {
    const char* dos;
    const char* native;
  } cases[] = {
      {"C:\\DATA\\NATAL.DAT", "/DATA/NATAL.DAT"},
      {"c:\\data\\", "/data/"},
      {"C:NATAL.DAT", "NATAL.DAT"},
      {"DATA\\NATAL.DAT", "DATA/NATAL.DAT"},
      {"NATAL.DAT", "NATAL.DAT"},
      {"", ""},
      {"C:", ""},
      {"1:\\X", "1:/X"},  // not a drive letter
      {"data/natal.dat", "data/natal.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_to_native(c.dos), c.native) << c.dos;
}

TEST(Resolve, FindsTheNameInAnyCase) {
  quor::testing::Session session;
  session.write_file("natal.dat", "x");
  session.write_file("Other.Dat", "y");
  session.write_file("OTHER.DAT", "z");
  fs::create_directory("Data");
  session.write_file("Data/Table.DAT", "t");

  struct Case {
    const char* asked;
    const char* used;
  } cases[] = {
      {"natal.dat", "natal.dat"},             // exact
      {"NATAL.DAT", "natal.dat"},             // other case
      {"other.dat", "OTHER.DAT"},             // first of two in byte order
      {"Other.Dat", "Other.Dat"},             // exact wins over the first
      {"NEW.DAT", "NEW.DAT"},                 // new file: as spelt
      {"DATA\\TABLE.DAT", "Data/Table.DAT"},  // directories too
      {"C:DATA\\NEW.DAT", "Data/NEW.DAT"},
      {"NODIR\\TABLE.DAT", "NODIR/TABLE.DAT"},
      {"data\\", "Data/"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve(c.asked), c.used) << c.asked;

  const std::string absolute = (session.directory() / "NATAL.DAT").string();
  EXPECT_EQ(resolve(absolute), (session.directory() / "natal.dat").string());
}

TEST(FileQueries, LengthExistenceAndRemoval) {
  quor::testing::Session session;
  session.write_file("natal.dat", std::string(850, 'a'));
  session.write_file("EMPTY.DAT", "");
  fs::create_directory("EIGHT.EXE");

  EXPECT_EQ(file_length("NATAL.DAT"), 850u);
  EXPECT_EQ(file_length("empty.dat"), 0u);
  EXPECT_EQ(file_length("MISSING.DAT"), std::nullopt);
  EXPECT_EQ(file_length("EIGHT.EXE"), std::nullopt);

  EXPECT_TRUE(file_exists("Natal.Dat"));
  EXPECT_FALSE(file_exists("MISSING.DAT"));
  EXPECT_FALSE(file_exists("eight.exe"));  // a directory is not a program file

  EXPECT_TRUE(remove_file("NATAL.DAT"));
  EXPECT_FALSE(session.has_file("natal.dat"));
  EXPECT_FALSE(remove_file("NATAL.DAT"));
  EXPECT_FALSE(remove_file("EIGHT.EXE"));
  EXPECT_TRUE(fs::is_directory("EIGHT.EXE"));
}

TEST(WriteFileAtomically, WritesNewAndReplacesExistingFiles) {
  quor::testing::Session session;
  EXPECT_EQ(write_file_atomically("PICS.SYM", "first\r\n"), "");
  EXPECT_EQ(session.read_file("PICS.SYM"), "first\r\n");

  session.write_file("user.def", "old");
  ::chmod("user.def", 0640);
  EXPECT_EQ(write_file_atomically("USER.DEF", std::string("new\0bytes", 9)), "");
  EXPECT_EQ(session.read_file("user.def"), std::string("new\0bytes", 9));
  EXPECT_EQ(fs::status("user.def").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The file in the other case was replaced, not joined by a second one, and
  // no temporary file is left.
  EXPECT_EQ(entries(session.directory()), (std::vector<std::string>{"PICS.SYM", "user.def"}));
}

TEST(WriteFileAtomically, FailureLeavesTheOldFileAndNoTemporaryFile) {
  quor::testing::Session session;
  // A directory cannot be replaced by a file.
  fs::create_directory("PICS.SYM");
  session.write_file("PICS.SYM/inside", "keep");
  const std::string reason = write_file_atomically("PICS.SYM", "text");
  EXPECT_NE(reason, "");
  EXPECT_NE(reason.find("PICS.SYM"), std::string::npos) << reason;
  EXPECT_EQ(session.read_file("PICS.SYM/inside"), "keep");
  EXPECT_EQ(entries(session.directory()), std::vector<std::string>{"PICS.SYM"});

  // No such directory.
  EXPECT_NE(write_file_atomically("NODIR\\X.ASC", "text"), "");
  EXPECT_EQ(entries(session.directory()), std::vector<std::string>{"PICS.SYM"});
}

// Two open files of one table, as two programs hold them: the lock is one
// at a time, and closing the file that holds it frees it.
TEST(RecordFile, TheLockIsHeldByOneOpenFileAtATime) {
  quor::testing::Session session;
  session.write_file("T.DAT", std::string(800, 'a'));
  RecordFile first, second;
  ASSERT_EQ(first.open("t.dat").result, RecordFile::Opening::Result::opened);
  ASSERT_EQ(second.open("T.DAT").result, RecordFile::Opening::Result::opened);
  EXPECT_TRUE(first.writable());
  ASSERT_TRUE(first.try_lock());
  EXPECT_FALSE(second.try_lock());
  first.unlock();
  ASSERT_TRUE(second.try_lock());
  EXPECT_FALSE(first.try_lock());
  second.close();
  EXPECT_TRUE(first.try_lock());
}

TEST(RecordFile, ReadsAndWritesInPlace) {
  quor::testing::Session session;
  session.write_file("T.DAT", "0123456789");
  RecordFile file;
  ASSERT_EQ(file.open("T.DAT").result, RecordFile::Opening::Result::opened);
  const std::uint8_t bytes[] = {'a', 'b', 'c'};
  EXPECT_EQ(file.write_at(8, bytes, 3), 3u);
  std::uint8_t read[16] = {};
  EXPECT_EQ(file.read_at(6, read, sizeof read), 5u);  // short at the end
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read), 5), "67abc");
  ASSERT_TRUE(file.truncate(4));
  EXPECT_EQ(file.stamp()->length, 4u);
  EXPECT_EQ(session.read_file("T.DAT"), "0123");
}

TEST(FileView, CopiesBytesAndPiecesInAnyOrder) {
  quor::testing::Session session;
  session.write_file("T.DAT", "AAAABBBBCCCCDDDDxy");
  RecordFile file;
  ASSERT_EQ(file.open("T.DAT").result, RecordFile::Opening::Result::opened);
  FileView view;
  ASSERT_TRUE(view.open(file, 16));
  std::uint8_t read[16] = {};
  ASSERT_TRUE(view.read_at(6, read, 4));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read), 4), "BBCC");
  const std::uint32_t pieces[] = {3, 0, 2, 0};
  ASSERT_TRUE(view.gather(pieces, 4, 4, read));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read), 16), "DDDDAAAACCCCAAAA");
  // Only the bytes shown: the 16 asked for, not the file's last two.
  EXPECT_FALSE(view.read_at(14, read, 4));
  const std::uint32_t beyond[] = {1, 4};
  EXPECT_FALSE(view.gather(beyond, 2, 4, read));
  // An empty file shows nothing and copies nothing.
  session.write_file("E.DAT", "");
  RecordFile empty;
  ASSERT_EQ(empty.open("E.DAT").result, RecordFile::Opening::Result::opened);
  FileView nothing;
  ASSERT_TRUE(nothing.open(empty, 400));
  EXPECT_TRUE(nothing.read_at(0, read, 0));
  EXPECT_FALSE(nothing.read_at(0, read, 1));
}

// Another program cuts the file shorter while it is shown: the copy of
// the bytes it lost fails, and the program goes on.
TEST(FileView, AFileCutShorterFailsTheCopyInsteadOfEndingTheProgram) {
  quor::testing::Session session;
  const std::string bytes(3 * 65536, 'r');
  session.write_file("T.DAT", bytes);
  RecordFile file;
  ASSERT_EQ(file.open("T.DAT").result, RecordFile::Opening::Result::opened);
  FileView view;
  ASSERT_TRUE(view.open(file, bytes.size()));
  RecordFile other;
  ASSERT_EQ(other.open("T.DAT").result, RecordFile::Opening::Result::opened);
  ASSERT_TRUE(other.truncate(100));
  std::vector<std::uint8_t> read(800);
  EXPECT_FALSE(view.read_at(2 * 65536, read.data(), 400));
  const std::uint32_t pieces[] = {0, 65536 * 2 / 400 + 1};
  EXPECT_FALSE(view.gather(pieces, 2, 400, read.data()));
  ASSERT_TRUE(view.read_at(0, read.data(), 100));
  EXPECT_EQ(std::string(read.begin(), read.begin() + 100), std::string(100, 'r'));
}

// Only a regular file is opened: a directory, a pipe (never waited on)
// and a missing name are told apart.
TEST(RecordFile, OpensOnlyARegularFile) {
  quor::testing::Session session;
  fs::create_directory("DIR.DAT");
  ASSERT_EQ(::mkfifo("PIPE.DAT", 0600), 0);
  RecordFile file;
  const RecordFile::Opening directory = file.open("DIR.DAT");
  EXPECT_EQ(directory.result, RecordFile::Opening::Result::unreadable);
  EXPECT_NE(directory.reason.find("is a directory"), std::string::npos) << directory.reason;
  EXPECT_EQ(file.open("PIPE.DAT").result, RecordFile::Opening::Result::unreadable);
  EXPECT_EQ(file.open("NONE.DAT").result, RecordFile::Opening::Result::missing);
  EXPECT_FALSE(file.is_open());
}

// A file renamed over the name is another file; one written in place is
// the same file with a new length and time.
TEST(FileStamp, TellsAReplacedFileFromAWrittenOne) {
  quor::testing::Session session;
  session.write_file("T.DAT", std::string(400, 'a'));
  RecordFile file;
  ASSERT_EQ(file.open("T.DAT").result, RecordFile::Opening::Result::opened);
  const FileStamp opened = *file.stamp();
  EXPECT_EQ(file_stamp("t.dat"), opened);
  EXPECT_EQ(file_stamp("NONE.DAT"), std::nullopt);

  const std::uint8_t byte = 'b';
  ASSERT_EQ(file.write_at(400, &byte, 1), 1u);
  const FileStamp written = *file_stamp("T.DAT");
  EXPECT_TRUE(written.same_file(opened));
  EXPECT_EQ(written.length, 401u);

  ASSERT_EQ(write_file_atomically("T.DAT", "new"), "");
  const FileStamp replaced = *file_stamp("T.DAT");
  EXPECT_FALSE(replaced.same_file(opened));
  EXPECT_TRUE(file.stamp()->same_file(opened));  // the open file is the old one
}

TEST(CreateFileWhole, MakesANewFileButNeverReplacesOne) {
  quor::testing::Session session;
  EXPECT_EQ(create_file_whole("NEW.DAT", "first").result, NewFile::Result::created);
  EXPECT_EQ(session.read_file("NEW.DAT"), "first");
  EXPECT_EQ(create_file_whole("new.dat", "second").result, NewFile::Result::exists);
  EXPECT_EQ(session.read_file("NEW.DAT"), "first");
  const NewFile nowhere = create_file_whole("NODIR\\X.DAT", "text");
  EXPECT_EQ(nowhere.result, NewFile::Result::failed);
  EXPECT_NE(nowhere.reason, "");
  EXPECT_EQ(entries(session.directory()), std::vector<std::string>{"NEW.DAT"});
}

}  // namespace
}  // namespace quor::platform
