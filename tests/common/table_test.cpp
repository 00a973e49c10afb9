#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "common/config.h"
#include "common/data_table.h"
#include "lib/open_files.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using Result = TableOpening::Result;

// Record n of a test table: its label says its number, its Day is n, the
// rest is bytes that differ from record to record.
std::string record_bytes(int n) {
  std::string bytes(kRecordLength, '\0');
  for (int i = 0; i < kRecordLength; ++i) bytes[i] = static_cast<char>((n * 7 + i) & 0xff);
  const std::string label = fit_text("Chart " + std::to_string(n), 30);
  bytes.replace(0, 30, label);
  bytes[34] = static_cast<char>(n & 0xff);
  bytes[35] = static_cast<char>((n >> 8) & 0xff);
  return bytes;
}

std::string table_of(int charts, std::size_t extra = 0) {
  std::string bytes;
  for (int n = 1; n <= charts; ++n) bytes += record_bytes(n);
  bytes.append(extra, 'x');
  return bytes;
}

std::string as_string(const RecordBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(TableFileName, JoinsPathNameAndExtension) {
  struct Case {
    const char* path;
    const char* name;
    const char* file;
  } cases[] = {
      {"C:\\DATA\\", "NATAL", "C:\\DATA\\NATAL.DAT"},
      {"C:\\DATA", "NATAL", "C:\\DATANATAL.DAT"},  // joined without a separator
      {"", "NATAL", "NATAL.DAT"},
      {"C:\\MY DATA\\  ", "NATAL", "C:\\MYDATA\\NATAL.DAT"},
      {"A:", "QUOR", "A:QUOR.DAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(TableFileName(c.path, c.name), c.file);
}

// A missing or short configuration leaves zero bytes in DataPath and
// DefaultTable. The path's zero bytes are no part of a name, so a table the
// user types opens; a name holding zero bytes names no file at all, and must
// not reach the file system cut short at its first zero byte (where "AB"
// followed by zero bytes would open, or delete, the file AB).
TEST(TableFileName, ZeroBytesOfAShortConfiguration) {
  quor::testing::Session session;
  session.write_file("QUOR-50.CFG", "SPARE   AB");  // 10 bytes
  const ConfigRecord config = read_config(ConfigStrip::all);
  ASSERT_EQ(config.DataPath, std::string(35, '\0'));
  ASSERT_EQ(config.DefaultTable, "AB" + std::string(6, '\0'));

  EXPECT_EQ(TableFileName(config.DataPath, "NATAL"), "NATAL.DAT");
  EXPECT_EQ(TableFileName("C:\\DATA\\" + std::string(27, '\0'), "NATAL"), "C:\\DATA\\NATAL.DAT");
  session.write_file("NATAL.DAT", table_of(2));
  TableOpening typed = OpenTable(TableFileName(config.DataPath, "NATAL"));
  ASSERT_EQ(typed.result, Result::opened);
  EXPECT_EQ(typed.table.count(), 2);
  CloseTable(typed.table);

  for (const std::string& ab : {std::string(), table_of(1)}) {
    session.write_file("AB", ab);
    TableOpening by_default = OpenTable(TableFileName(config.DataPath, config.DefaultTable));
    EXPECT_EQ(by_default.result, Result::missing);
    EXPECT_FALSE(by_default.table.is_open());
    ASSERT_TRUE(session.has_file("AB"));
    EXPECT_EQ(session.read_file("AB"), ab);
  }
}

TEST(OpenTable, CountsWholeRecordsOnly) {
  quor::testing::Session session;
  struct Case {
    std::size_t length;
    int count;
  } cases[] = {{400, 1}, {800, 2}, {850, 2}, {1000, 2}, {1200, 3}};
  for (const Case& c : cases) {
    session.write_file("NATAL.DAT", table_of(static_cast<int>(c.length / 400), c.length % 400));
    TableOpening opening = OpenTable("NATAL.DAT");
    ASSERT_EQ(opening.result, Result::opened) << c.length;
    EXPECT_EQ(ChartCount(opening.table), c.count) << c.length;
    EXPECT_EQ(opening.table.length(), c.length);
    CloseTable(opening.table);
  }
}

TEST(OpenTable, MissingEmptyAndShortTables) {
  quor::testing::Session session;

  TableOpening missing = OpenTable("NATAL.DAT");
  EXPECT_EQ(missing.result, Result::missing);
  EXPECT_FALSE(missing.table.is_open());
  EXPECT_TRUE(fs::is_empty(session.directory())) << "no file may be left behind";

  session.write_file("EMPTY.DAT", "");
  EXPECT_EQ(OpenTable("EMPTY.DAT").result, Result::empty_deleted);
  EXPECT_FALSE(session.has_file("EMPTY.DAT"));

  const std::string short_table = table_of(0, 399);
  session.write_file("SHORT.DAT", short_table);
  TableOpening too_short = OpenTable("SHORT.DAT");
  EXPECT_EQ(too_short.result, Result::too_short);
  EXPECT_FALSE(too_short.table.is_open());
  EXPECT_EQ(session.read_file("SHORT.DAT"), short_table);

  // A table in a directory that does not exist is missing too.
  EXPECT_EQ(OpenTable("C:\\NODIR\\NATAL.DAT").result, Result::missing);
}

// Only an empty file of its own is deleted: a name linked to something
// empty elsewhere is a missing table, and the link and its target stay.
TEST(OpenTable, ALinkToSomethingEmptyIsMissingAndLeftAlone) {
  quor::testing::Session session;
  session.write_file("ELSEWHERE", "");
  fs::create_symlink("ELSEWHERE", session.directory() / "LINKED.DAT");
  fs::create_symlink("/proc/self/status", session.directory() / "PROC.DAT");
  EXPECT_EQ(OpenTable("LINKED.DAT").result, Result::missing);
  EXPECT_EQ(OpenTable("PROC.DAT").result, Result::missing);
  EXPECT_TRUE(fs::is_symlink(session.directory() / "LINKED.DAT"));
  EXPECT_TRUE(fs::is_symlink(session.directory() / "PROC.DAT"));
  EXPECT_TRUE(session.has_file("ELSEWHERE"));
}

// A sparse table of more than 2^31 records: counted, read and appended to
// without a count or a record number running over 32 bits.
TEST(DataTable, MoreThanTwoToTheThirtyOneRecords) {
  quor::testing::Session session;
  constexpr ChartNumber kCount = (ChartNumber{1} << 31) + 2;
  {
    const std::string last = record_bytes(7);
    const fs::path file = session.directory() / "HUGE.DAT";
    std::ofstream(file).close();
    std::error_code error;
    fs::resize_file(file, static_cast<std::uintmax_t>(kCount - 1) * kRecordLength, error);
    if (error) GTEST_SKIP() << "no sparse file of that size here: " << error.message();
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << last;
  }
  TableOpening opening = OpenTable("HUGE.DAT");
  ASSERT_EQ(opening.result, Result::opened);
  DataTable& table = opening.table;
  EXPECT_EQ(table.count(), kCount);
  ASSERT_TRUE(table.read_bytes(kCount));
  EXPECT_EQ(as_string(*table.read_bytes(kCount)), record_bytes(7));
  // Reading on from the one before runs the read-ahead across the end.
  ASSERT_TRUE(table.read_bytes(kCount - 1));
  EXPECT_TRUE(table.read_bytes(kCount));
  EXPECT_FALSE(table.read_bytes(kCount + 1));
  RecordBytes appended{};
  const std::string bytes = record_bytes(8);
  std::copy(bytes.begin(), bytes.end(), appended.begin());
  ASSERT_TRUE(table.write_bytes(kCount + 1, appended));
  EXPECT_EQ(table.count(), kCount + 1);
  EXPECT_EQ(as_string(*table.read_bytes(kCount + 1)), bytes);
  table.close();
}

TEST(OpenTable, UnreadableFilesAreReportedAndLeftAlone) {
  quor::testing::Session session;
  fs::create_directory("NATAL.DAT");
  TableOpening directory = OpenTable("NATAL.DAT");
  EXPECT_EQ(directory.result, Result::unreadable);
  EXPECT_NE(directory.reason, "");
  EXPECT_TRUE(fs::is_directory("NATAL.DAT"));

  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  session.write_file("LOCKED.DAT", table_of(2));
  ::chmod("LOCKED.DAT", 0);
  TableOpening locked = OpenTable("LOCKED.DAT");
  EXPECT_EQ(locked.result, Result::unreadable);
  EXPECT_NE(locked.reason, "");
  ::chmod("LOCKED.DAT", 0600);
  EXPECT_EQ(session.read_file("LOCKED.DAT"), table_of(2));
}

TEST(OpenTable, FindsTheFileInAnyCaseAndThroughADosPath) {
  quor::testing::Session session;
  fs::create_directory("data");
  session.write_file("data/natal.dat", table_of(3));
  const std::string dos_path = "C:" + session.directory().string() + "\\DATA\\";
  TableOpening opening = OpenTable(TableFileName(dos_path, "NATAL"));
  ASSERT_EQ(opening.result, Result::opened);
  EXPECT_EQ(opening.table.count(), 3);
  EXPECT_EQ(opening.table.file_name(), (session.directory() / "data/natal.dat").string());
}

TEST(ReadChart, ReadsRecordsByNumberWithinTheCount) {
  quor::testing::Session session;
  session.write_file("NATAL.DAT", table_of(300, 50));
  TableOpening opening = OpenTable("NATAL.DAT");
  ASSERT_EQ(opening.result, Result::opened);
  DataTable& table = opening.table;

  // In order, backwards and jumping about: every read gives its own record.
  std::vector<int> order;
  for (int n = 1; n <= 300; ++n) order.push_back(n);
  for (int n = 300; n >= 1; n -= 7) order.push_back(n);
  for (int n : {150, 1, 300, 129, 128, 2}) order.push_back(n);
  for (int n : order) {
    auto bytes = table.read_bytes(n);
    ASSERT_TRUE(bytes) << n;
    ASSERT_EQ(as_string(*bytes), record_bytes(n)) << n;
    auto chart = ReadChart(table, n);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->Day, n);
    EXPECT_EQ(table.read_label(n), fit_text("Chart " + std::to_string(n), 30));
  }
  for (int n : {0, -1, 301, 302}) {
    EXPECT_FALSE(ReadChart(table, n)) << n;
    EXPECT_FALSE(table.read_label(n)) << n;
  }
}

TEST(WriteChart, OverwritesAppendsAndRefusesGaps) {
  quor::testing::Session session;
  session.write_file("NATAL.DAT", table_of(2, 50));
  TableOpening opening = OpenTable("NATAL.DAT");
  ASSERT_EQ(opening.result, Result::opened);
  DataTable& table = opening.table;

  // Only the changed Day differs from what was read.
  ChartRecord second = *ReadChart(table, 2);
  second.Day = 0x0203;
  ASSERT_TRUE(WriteChart(table, 2, second));
  std::string expected = table_of(2, 50);
  expected[400 + 34] = 0x03;
  expected[400 + 35] = 0x02;
  EXPECT_EQ(session.read_file("NATAL.DAT"), expected);

  // Chart 3 goes over the partial record at the end.
  ChartRecord third = blank_chart();
  third.Name = "Composite";
  ASSERT_TRUE(WriteChart(table, 3, third));
  EXPECT_EQ(ChartCount(table), 3);
  expected = expected.substr(0, 800) + as_string(encode_chart(third));
  EXPECT_EQ(session.read_file("NATAL.DAT"), expected);
  EXPECT_EQ(ReadChart(table, 3)->Name, fit_text("Composite", 30));

  EXPECT_FALSE(WriteChart(table, 5, third));
  EXPECT_FALSE(WriteChart(table, 0, third));
  EXPECT_EQ(ChartCount(table), 3);
  EXPECT_EQ(session.read_file("NATAL.DAT"), expected);

  // What was written is what is read back, also after reading ahead.
  ASSERT_TRUE(ReadChart(table, 1));
  second.Day = 9;
  ASSERT_TRUE(WriteChart(table, 2, second));
  EXPECT_EQ(ReadChart(table, 2)->Day, 9);
}

// A full disk, made by a file-size limit: the write fails part way and the
// table stays exactly as it was.
TEST(WriteChart, AFailedAppendLeavesNoPartialRecord) {
  quor::testing::Session session;
  const std::string original = table_of(2, 50);
  session.write_file("NATAL.DAT", original);
  TableOpening opening = OpenTable("NATAL.DAT");
  ASSERT_EQ(opening.result, Result::opened);

  rlimit previous;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  auto previous_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  limited.rlim_cur = 1000;  // room for half of chart 3
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool written = WriteChart(opening.table, 3, blank_chart());
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previous_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ChartCount(opening.table), 2);
  EXPECT_EQ(session.read_file("NATAL.DAT"), original);
  // The table goes on working.
  EXPECT_TRUE(WriteChart(opening.table, 3, blank_chart()));
  EXPECT_EQ(ChartCount(opening.table), 3);
}

TEST(WriteChart, AReadOnlyTableCanBeReadButNotWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  quor::testing::Session session;
  session.write_file("NATAL.DAT", table_of(2));
  ::chmod("NATAL.DAT", 0400);
  TableOpening opening = OpenTable("NATAL.DAT");
  ASSERT_EQ(opening.result, Result::opened);
  EXPECT_FALSE(opening.table.writable());
  EXPECT_TRUE(ReadChart(opening.table, 2));
  EXPECT_FALSE(WriteChart(opening.table, 3, blank_chart()));
  EXPECT_EQ(session.read_file("NATAL.DAT"), table_of(2));
}

TEST(DataTable, RandomBytesDecodeWithoutHarm) {
  quor::testing::Session session;
  std::mt19937 random(99);
  std::string bytes(400 * 500 + 123, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  session.write_file("NOISE.DAT", bytes);
  TableOpening opening = OpenTable("NOISE.DAT");
  ASSERT_EQ(opening.result, Result::opened);
  ASSERT_EQ(opening.table.count(), 500);
  for (int n = 1; n <= 500; ++n) {
    auto chart = ReadChart(opening.table, n);
    ASSERT_TRUE(chart);
    // Written back unchanged, the record is the same bytes.
    ASSERT_TRUE(WriteChart(opening.table, n, *chart));
  }
  CloseTable(opening.table);
  EXPECT_EQ(session.read_file("NOISE.DAT"), bytes);
}

TEST(DataTable, CloseAllFilesClosesAnOpenTableWhereverItMoved) {
  quor::testing::Session session;
  session.write_file("NATAL.DAT", table_of(2));
  DataTable table;
  {
    TableOpening opening = OpenTable("NATAL.DAT");
    ASSERT_EQ(opening.result, Result::opened);
    table = std::move(opening.table);
  }
  ASSERT_TRUE(table.is_open());
  DataTable moved(std::move(table));
  EXPECT_FALSE(table.is_open());
  close_all_files();
  EXPECT_FALSE(moved.is_open());
  EXPECT_FALSE(ReadChart(moved, 1));
  EXPECT_EQ(ChartCount(moved), 0);
  close_all_files();  // nothing left to close
}

}  // namespace
}  // namespace quor
