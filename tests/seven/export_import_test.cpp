// The import of an export: NINE's export of a table read back by SEVEN
// gives the table byte for byte (the reserved bytes, which the export
// leaves out, as blanks); lines that do not read are reported by number
// and nothing is imported.
#include "seven/export_import.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "nine/nine.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor::seven {
namespace {

using testing::Session;

std::string source_file(const std::string& path) {
  std::ifstream file(std::string(QUOR_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The table with blanks in every record's reserved bytes.
std::string with_blank_reserve(std::string table) {
  for (std::size_t at = 0; at + 400 <= table.size(); at += 400) {
    table.replace(at + 340, 60, std::string(60, ' '));
  }
  return table;
}

// Random bytes in every field, each real then made an encoding the export
// keeps: a zero exponent with zero bytes, no exponent below 3 (an IEEE
// single has no room for the rest of such a mantissa), and an 8-byte
// real's three lowest mantissa bits clear (an IEEE double keeps 52 of the
// 55).
std::string random_table(int charts, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string table;
  for (int n = 0; n < charts; ++n) {
    std::string record(400, ' ');
    for (int i = 0; i < 340; ++i) record[static_cast<std::size_t>(i)] = static_cast<char>(byte(random));
    auto real = [&](int offset, int width) {
      auto at = [&](int i) -> char& { return record[static_cast<std::size_t>(offset + i)]; };
      const auto exponent = static_cast<std::uint8_t>(at(width - 1));
      if (n % 50 == 0) {
        for (int i = 0; i < width; ++i) at(i) = 0;
      } else if (exponent < 3) {
        at(width - 1) = 3;
      }
      if (width == 8) at(0) = static_cast<char>(at(0) & ~7);
    };
    for (int offset : {36, 40, 44, 64}) real(offset, 4);
    for (int k = 0; k < 32; ++k) real(68 + 4 * k, 4);
    real(196, 8);
    for (int k = 0; k < 24; ++k) real(204 + 4 * k, 4);
    real(324, 8);
    real(332, 8);
    table += record;
  }
  return table;
}

TEST(SevenImportExport, TheDemoTableAndTenThousandRandomChartsComeBackByteForByte) {
  Session session;
  struct Case {
    const char* what;
    std::string table;
  };
  const Case cases[] = {{"demo", source_file("demo/DEMO.DAT")},
                        {"random", random_table(10000, 2024)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session.write_file("T.DAT", c.table);
    ASSERT_EQ(export_table("T.DAT", "X.ASC").outcome, ExportResult::Outcome::written);
    std::filesystem::remove(session.directory() / "BACK.DAT");
    const ReadingOutcome outcome = import_export("X.ASC", "BACK.DAT");
    ASSERT_EQ(outcome.result, TaskResult::done) << outcome.reason;
    EXPECT_EQ(outcome.imported, static_cast<ChartNumber>(c.table.size() / 400));
    EXPECT_EQ(outcome.first_number, 1);
    const std::string back = session.read_file("BACK.DAT");
    ASSERT_EQ(back.size(), c.table.size());
    const std::string expected = with_blank_reserve(c.table);
    for (std::size_t at = 0; at < back.size(); at += 400) {
      ASSERT_EQ(back.substr(at, 400), expected.substr(at, 400)) << "chart " << at / 400 + 1;
    }
  }
}

TEST(SevenImportExport, AnImportIsAppendedAfterTheChartsOfTheTable) {
  Session session;
  const std::string demo = source_file("demo/DEMO.DAT");
  session.write_file("T.DAT", demo.substr(0, 1200));
  ASSERT_EQ(export_table("T.DAT", "X.ASC").outcome, ExportResult::Outcome::written);
  session.write_file("T.DAT", demo.substr(0, 800) + "PART");
  const ReadingOutcome outcome = import_export("X.ASC", "T.DAT");
  ASSERT_EQ(outcome.result, TaskResult::done);
  EXPECT_EQ(outcome.first_number, 3);
  EXPECT_EQ(session.read_file("T.DAT"), demo.substr(0, 800) + with_blank_reserve(demo.substr(0, 1200)));
}

// Lines of an export, each changed in one way; the fault names the line
// and what is wrong, and nothing of the file is imported.
TEST(SevenImportExport, LinesThatDoNotReadAreReportedAndNothingIsImported) {
  Session session;
  const std::string demo = source_file("demo/DEMO.DAT");
  session.write_file("T.DAT", demo.substr(0, 400));
  ASSERT_EQ(export_table("T.DAT", "ONE.ASC").outcome, ExportResult::Outcome::written);
  std::string good = session.read_file("ONE.ASC");
  good.resize(good.size() - 2);  // without its CR LF
  auto field_start = [&](int field) {
    // Fields 1 to 10 hold no comma inside their quotes in the demo chart.
    std::size_t at = 0;
    for (int f = 1; f < field; ++f) at = good.find(',', at) + 1;
    return at;
  };
  struct Case {
    std::string line;
    std::string fault;
  };
  const Case cases[] = {
      {good.substr(0, good.rfind(',')), "Only 92 Fields, Not 93."},
      {good + ",1", "More Than 93 Fields."},
      {std::string(good).replace(field_start(5), 2, "x1"), "Field 5 (Time) Is Not A 4-Byte Real."},
      {std::string(good).replace(field_start(2), 4, "99999"),
       "Field 2 (Year) Is Not A Whole Number From -32768 To 32767."},
      {std::string(good).replace(field_start(2), 4, "1E3"),
       "Field 2 (Year) Is Not A Whole Number From -32768 To 32767."},
      {std::string(good).replace(field_start(11), 1, "inf"), "Field 11 (Sun) Is Not A 4-Byte Real."},
      {std::string(good).replace(field_start(11), 1, "1E39"), "Field 11 (Sun) Is Not A 4-Byte Real."},
      {std::string(good).replace(0, 1, ""), "Field 1 (Name) Is Not A Quoted Text."},
      {std::string(good).insert(1, "X"), "Field 1 (Name) Is Longer Than 30 Characters."},
      {"", "Field 1 (Name) Is Not A Quoted Text."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    session.write_file("X.ASC", good + "\r\n" + c.line + "\r\n" + good + "\r\n");
    const ReadingOutcome outcome = import_export("X.ASC", "NEW.DAT", "X.ERR");
    EXPECT_EQ(outcome.result, TaskResult::faulty);
    ASSERT_EQ(outcome.faults.size(), 1u);
    EXPECT_EQ(outcome.faults[0].line, 2);
    EXPECT_EQ(outcome.faults[0].what, c.fault);
    EXPECT_EQ(session.read_file("X.ERR"), "Line 2: " + c.fault + "\r\n");
    EXPECT_FALSE(session.has_file("NEW.DAT"));
  }
  // A shortened text (another program's) reads, padded with blanks.
  RecordBytes record{};
  const std::size_t label_end = good.find('"', 1);
  std::string shortened = good;
  shortened.replace(1, label_end - 1, "SHORT");
  EXPECT_EQ(read_export_line(shortened, record), "");
  EXPECT_EQ(std::string(record.begin(), record.begin() + 30), "SHORT" + std::string(25, ' '));
}

TEST(SevenImportExport, ReportNamesAndTexts) {
  EXPECT_EQ(report_name("X.ASC"), "X.ERR");
  EXPECT_EQ(report_name("data/clients.csv"), "data/clients.ERR");
  EXPECT_EQ(report_name("dir.v2/LIST"), "dir.v2/LIST.ERR");
  EXPECT_EQ(report_text({{3, "A."}, {9, "B."}}, 5),
            "Line 3: A.\r\nLine 9: B.\r\nAnd 3 More Lines That Do Not Read.\r\n");
}

TEST(SevenImportExport, MissingAndEmptyFilesAreToldApart) {
  Session session;
  session.write_file("EMPTY.ASC", "");
  EXPECT_EQ(import_export("NONE.ASC", "T.DAT").result, TaskResult::no_file);
  EXPECT_EQ(import_export("EMPTY.ASC", "T.DAT").result, TaskResult::empty_file);
  EXPECT_FALSE(session.has_file("T.DAT"));
}

// SIGKILL at random moments of an import: the table as it was or with
// every chart of the export after its own, never a mix.
TEST(SevenKillTrials, AKilledImportLeavesTheOldOrTheNewTable) {
  Session session;
  const std::string old_table = random_table(300, 7);
  const std::string exported = random_table(20000, 8);
  session.write_file("T.DAT", exported);
  // Exported by another process: this one's first replacement in the
  // directory is the one after the trials, which removes what they left.
  const pid_t exporter = ::fork();
  ASSERT_GE(exporter, 0);
  if (exporter == 0) ::_exit(export_table("T.DAT", "X.ASC").outcome == ExportResult::Outcome::written ? 0 : 1);
  int exported_status = 0;
  ::waitpid(exporter, &exported_status, 0);
  ASSERT_EQ(exported_status, 0);
  const std::string new_table = old_table + with_blank_reserve(exported);
  std::mt19937 random(5);
  for (int trial = 0; trial < 10; ++trial) {
    session.write_file("T.DAT", old_table);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      import_export("X.ASC", "T.DAT");
      ::_exit(0);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string now = session.read_file("T.DAT");
    ASSERT_TRUE(now == old_table || now == new_table) << "trial " << trial << ": " << now.size();
  }
  session.write_file("T.DAT", old_table);
  ASSERT_EQ(import_export("X.ASC", "T.DAT").result, TaskResult::done);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"T.DAT", "X.ASC"}));
}

}  // namespace
}  // namespace quor::seven
