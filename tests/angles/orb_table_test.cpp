// The orb table file "orbs.def": its items, its bytes, and how odd files
// of that name are read.
#include "angles/orb_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/session.h"

namespace quor {
namespace {

using testing::Session;
using Result = OrbFileReading::Result;

constexpr const char* kFirstRun = "\"8\",\"8\",\"8\",\"7\",\"6\",\"3\",\"2\",\"2\",\"2\"\r\n";

// Fills the items from index 0 in the order given, with no check against the array's size, so a
// list must not be longer than OrbTexts; the callers here pass nine.
OrbTexts texts(std::initializer_list<const char*> items) {
  OrbTexts orbs;
  std::size_t i = 0;
  for (const char* item : items) orbs[i++] = item;
  return orbs;
}

TEST(OrbTableTest, AspectsStandInTheFileOrderWithTheirAnglesAndDefaults) {
  struct Expected {
    const char* abbreviation;
    double angle;
    double orb;
  };
  constexpr Expected kExpected[kAspectCount] = {
      {"Con", 0, 8},   {"Opp", 180, 8}, {"Tri", 120, 8}, {"Squ", 90, 7},  {"Sex", 60, 6},
      {"Qui", 150, 3}, {"SSx", 30, 2},  {"SSq", 45, 2},  {"Ses", 135, 2},
  };
  const Orbs defaults = orb_values(default_orb_texts());
  for (int i = 0; i < kAspectCount; ++i) {
    SCOPED_TRACE(kExpected[i].abbreviation);
    EXPECT_EQ(kAspects[i].abbreviation, kExpected[i].abbreviation);
    EXPECT_EQ(kAspects[i].angle, kExpected[i].angle);
    EXPECT_EQ(defaults[i], kExpected[i].orb);
  }
}

TEST(OrbTableTest, FirstRunAndSavedBytes) {
  EXPECT_EQ(first_run_orb_text(), kFirstRun);
  // Each text is written between quotes as it stands: "7.5" and ".5" keep their spelling, with no
  // zero added in front and no rounding. Every item gets a line of its own, unlike the single line
  // of the first run.
  EXPECT_EQ(
      orb_table_text(texts({"8", "7.5", "2", "0", "15", ".5", "2", "2", "1.25"})),
      "\"8\"\r\n\"7.5\"\r\n\"2\"\r\n\"0\"\r\n\"15\"\r\n\".5\"\r\n\"2\"\r\n\"2\"\r\n\"1.25\"\r\n");
}

TEST(OrbTableTest, ReadsTheFirstNineQuotedItemsHoweverSeparated) {
  const auto one_line = parse_orb_table(kFirstRun);
  ASSERT_TRUE(one_line);
  EXPECT_EQ(*one_line, default_orb_texts());

  // The tenth item, 14, would be a valid orb, and the last line is not quoted at all. Neither
  // disturbs the nine in front of them, because reading ends with the ninth.
  const std::string saved = orb_table_text(texts({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  const auto lines = parse_orb_table(saved + "\"14\"\r\nanything after the ninth\r\n");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, texts({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));

  // Items separated by line ends and commas alike, LF alone too.
  const auto mixed = parse_orb_table("\"1\",\"2\"\n\"3\"\r\n\"4\",\"5\",\"6\"\n\"7\"\"8\" \"9\"");
  // Items 7 and 8 touch, so the two quotes between them must close one item and open the next.
  // Read as an escaped quote they would leave only eight items, and the file would be invalid.
  ASSERT_TRUE(mixed);
  EXPECT_EQ((*mixed)[8], "9");
}

TEST(OrbTableTest, FewerThanNineOrAnItemThatIsNoOrbIsInvalid) {
  EXPECT_FALSE(parse_orb_table(""));
  EXPECT_FALSE(parse_orb_table("\"8\",\"8\",\"8\",\"7\",\"6\",\"3\",\"2\",\"2\"\r\n"));
  EXPECT_FALSE(parse_orb_table("\"8\",\"8\",\"8\",\"7\",\"6\",\"3\",\"2\",\"2\",\"2\r\n"));
  // A user.def in place of the orb table: its items are no orbs.
  EXPECT_FALSE(parse_orb_table("\"\",\"\",\"\",\"9\",\"Y\",\"Y\",\"N\",\"\",\"\"\r\n"));
}

TEST(OrbTableTest, AnOrbIsAPlainNumberFromZeroToFifteen) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The rule concerns the spelling as well as the value: 1E1 would be ten and -0 would be zero,
  // both within range, yet the exponent and the sign are refused. Blanks around a number are
  // allowed, and 15.00 passes at the upper end where 15.01 fails.
  constexpr Case kCases[] = {
      {"0", true},    {"15", true},   {"15.00", true}, {"8", true},      {".5", true},
      {"8.", true},   {"2.25", true}, {" 8 ", true},   {"15.01", false}, {"16", false},
      {"-1", false},  {"", false},    {".", false},    {"1.2.3", false}, {"8A", false},
      {"1E1", false}, {"Y", false},   {"-0", false},   {"99999", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(orb_text_valid(c.text), c.valid) << '"' << c.text << '"';
}

class OrbFileTest : public ::testing::Test {
 protected:
  Session session;
};

TEST_F(OrbFileTest, MissingFileGivesTheDefaultsAndWritesNothing) {
  const OrbFileReading reading = read_orb_file();
  EXPECT_EQ(reading.result, Result::missing);
  EXPECT_EQ(reading.orbs, default_orb_texts());
  EXPECT_FALSE(session.has_file("orbs.def"));
}

TEST_F(OrbFileTest, FileIsFoundInAnyCase) {
  session.write_file("ORBS.DEF",
                     orb_table_text(texts({"1", "2", "3", "4", "5", "6", "7", "8", "9"})));
  const OrbFileReading reading = read_orb_file();
  EXPECT_EQ(reading.result, Result::read);
  EXPECT_EQ(reading.orbs[8], "9");
  EXPECT_EQ(load_orbs()[2], 3.0);
}

TEST_F(OrbFileTest, InvalidFileGivesTheDefaults) {
  // 99 is out of range and seven items are lacking. The result is the whole default set, not the
  // file's good item mixed with defaults.
  session.write_file("orbs.def", "\"8\",\"99\"\r\n");
  const OrbFileReading reading = read_orb_file();
  EXPECT_EQ(reading.result, Result::invalid);
  EXPECT_EQ(reading.orbs, default_orb_texts());
}

// A FIFO would block an ordinary open for good; a directory and a device
// are no orb tables either.
TEST_F(OrbFileTest, OnlyARegularFileIsRead) {
  ASSERT_EQ(::mkfifo((session.directory() / "orbs.def").c_str(), 0600), 0);
  EXPECT_EQ(read_orb_file().result, Result::not_regular);
  std::filesystem::remove(session.directory() / "orbs.def");

  std::filesystem::create_directory(session.directory() / "orbs.def");
  EXPECT_EQ(read_orb_file().result, Result::not_regular);
  std::filesystem::remove(session.directory() / "orbs.def");

  // The link is followed: what counts is the device behind it, which would supply zeros without
  // end if it were read.
  std::filesystem::create_symlink("/dev/zero", session.directory() / "orbs.def");
  const OrbFileReading reading = read_orb_file();
  EXPECT_EQ(reading.result, Result::not_regular);
  EXPECT_EQ(reading.orbs, default_orb_texts());
}

TEST_F(OrbFileTest, OnlyTheFirstPartOfAHugeFileIsRead) {
  std::string text = kFirstRun;
  text.resize(kOrbFileLimit + 100, ' ');
  session.write_file("orbs.def", text);
  EXPECT_EQ(read_orb_file().result, Result::read);

  // Items that begin beyond the limit are never seen.
  std::string late(kOrbFileLimit, ' ');
  // With exactly kOrbFileLimit blanks in front, the first quote sits at offset kOrbFileLimit, just
  // past the part that is read, so no item is found.
  session.write_file("orbs.def", late + kFirstRun);
  EXPECT_EQ(read_orb_file().result, Result::invalid);
}

// A regular file whose read fails: this process's memory file, read at
// address 0, answers with an I/O error (permissions would not stop root).
TEST_F(OrbFileTest, UnreadableFileGivesTheDefaults) {
  std::filesystem::create_symlink("/proc/self/mem", session.directory() / "orbs.def");
  const OrbFileReading reading = read_orb_file();
  // The link passes the regular-file check and fails only at the read, which keeps this result
  // apart from not_regular.
  EXPECT_EQ(reading.result, Result::unreadable);
  EXPECT_EQ(reading.orbs, default_orb_texts());
}

}  // namespace
}  // namespace quor
