// The export program on the headless backend: the lines of the ".ASC" file
// checked against the table bytes, its messages, and how it replaces (or,
// failing, keeps) an earlier file.
#include "nine/nine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>

#include "lib/sound.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using testing::TestChart;
using Why = platform::ProgramStopped::Why;

// Nine fields from the label to the house system, one real, 32 placements, one double, 24 reals,
// 24 retrograde flags and two doubles make 93.
constexpr int kFieldCount = 93;

// A table is its records back to back with nothing before or between them. The tests rely on this
// when they find record n at byte 400 x n.
std::string table_of(const std::vector<TestChart>& charts) {
  std::string bytes;
  for (const TestChart& chart : charts) bytes += testing::chart_bytes(chart);
  return bytes;
}

// Lines of the file, each without its CR LF; fails on a bare line feed.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "the last line has no CR LF";
    // The expectation above records a failure but does not stop the function, so the loop must be
    // left here; otherwise the position after an end that was not found would be used. The
    // unfinished line is not returned.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(lines.back().find('\n'), std::string::npos);
    // Two bytes are skipped for the CR and the LF. A text ending in CR LF thus leaves no empty
    // line at the end, and an empty text gives no lines.
    at = end + 2;
  }
  return lines;
}

// Fields of a line, split at commas outside quotes; quoted fields keep their
// quotes.
std::vector<std::string> fields_of(const std::string& line) {
  // Starting with one empty field makes the count one more than the number of separating commas,
  // so a comma at the end of a line gives an empty last field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    // The state flips at each quote, and the quote itself is still added below. For example
    // "A,B",1 splits into "A,B" with its quotes and 1.
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A chart with all kinds of values: long fractions, negatives, values below
// 1, integral reals, large doubles.
TestChart varied_chart() {
  TestChart chart;
  chart.name = "SHORT";
  chart.year = 1950;
  chart.month = 1;
  chart.day = 1;
  chart.time = 12.123456f;
  chart.longitude = -0.07f;
  chart.latitude = 51.3f;
  chart.type = 'G';
  chart.house_system = "Placidus";
  chart.zone = -5.5f;
  // Only fifteen values are listed, so the language sets the other seventeen to zero.
  const float placements[32] = {280.51437f, 299.97202f, 317.1525f, 182.39447f,  1.0f / 3,
                                0.001f,     123456.7f,  1e-5f,     16777216.0f, 280.0f,
                                359.99999f, 0.5f,       90.0f,     45.25f,      -1.5f};
  // The zeros left by the short list become 10 + k, which gives 25 at k = 15 and 41 at k = 31, so
  // no placement of this chart is zero.
  for (int k = 0; k < 32; ++k) chart.placement[k] = placements[k] != 0 ? placements[k] : 10.0f + k;
  chart.aux1 = 2451545.123456789;
  std::uint32_t seed = 12345;
  for (float& value : chart.body_aux) {
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
    // run. The values below lie between -500 and about 503, with fractions that do not end neatly.
    seed = seed * 1103515245u + 12345u;
    value = static_cast<float>(seed % 1000000) / 997.0f - 500.0f;
  }
  // One character for each of the 24 bodies. The marks at places 0, 4 and 23 are looked up later
  // as fields 68, 72 and 91.
  chart.retro = "R   R                  R";
  chart.aux2 = 1.0 / 3.0;
  chart.aux3 = -1e-3;
  return chart;
}

TestChart composite_chart() {
  TestChart chart;
  chart.name = "COMPOSITE OF ONE AND TWO";
  chart.year = chart.month = chart.day = 0;
  chart.time = chart.longitude = chart.latitude = 0;
  chart.type = 'C';
  chart.house_system = "Fixed";
  // The products run from 12.5 to 400 in steps of 12.5, so whole numbers and halves alternate.
  for (int k = 0; k < 32; ++k) chart.placement[k] = 12.5f * static_cast<float>(k + 1);
  return chart;
}

TestChart full_label_chart() {
  TestChart chart;
  // The label has exactly 30 characters, the full width of its field, so the export has no blanks
  // to add or keep.
  chart.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  chart.type = 'h';
  chart.retro = std::string(24, 'R');
  return chart;
}

// Every test gets a new session with its own directory and screen. Keys and files are prepared
// first, and nothing is processed until run is called, so a test queues its whole script before
// running the program once.
class ExportTest : public ::testing::Test {
 protected:
  // Runs before the body of each test. The first setting is the table name the form starts with,
  // and a test that needs other settings writes the file again before its run.
  void SetUp() override { session.write_config("T", 'N'); }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_nine); }
  // Keeps the table name, types the output name and processes.
  void export_to(const std::string& name) {
    // The order follows the form: Enter accepts the preset table name and moves to the output
    // name, which is typed and entered, and F1 starts the export. The keys are only queued here.
    machine().type(keys::Enter);
    machine().type_text(name);
    machine().type(keys::Enter);
    machine().type(keys::F1);
  }
  std::string message() { return session.text(12, 20, 43); }
  int error_sounds() {
    int count = 0;
    // The comparison adds 1 for each sound whose steps are those of the error sound, and 0 for any
    // other.
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  std::vector<std::string> directory_entries() {
    std::vector<std::string> names;
    // Directories are listed as well as files, which the test with a directory in place of the
    // output file depends on.
    for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is read in no defined order, so the names are sorted before they can be compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  Session session;
};

TEST_F(ExportTest, ThreeChartsGiveThreeLinesOfNinetyThreeFields) {
  session.write_file("T.DAT", table_of({varied_chart(), composite_chart(), full_label_chart()}));
  export_to("x");  // taken as capitals
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 42), "Written Were 3 Charts. See Doc For Format.");
  EXPECT_EQ(session.text(13, 20, 30), "Hit Any Key To Continue. . . .");
  ASSERT_TRUE(session.has_file("X.ASC"));
  const std::vector<std::string> lines = lines_of(session.read_file("X.ASC"));
  // Stopping on a wrong count keeps the later tests of single lines meaningful, and an empty
  // export cannot pass by giving the loop nothing to check.
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    EXPECT_EQ(fields_of(line).size(), static_cast<std::size_t>(kFieldCount)) << line;
    // The last quote on a line closes the final retrograde flag, field 91, so this search covers
    // the two doubles behind it.
    EXPECT_EQ(line.find(' ', line.rfind('"') + 1), std::string::npos)
        << "no blanks outside the texts: " << line;
  }
}

TEST_F(ExportTest, TextsAndWholeNumbersAreWrittenAsStored) {
  session.write_file("T.DAT", table_of({varied_chart(), composite_chart(), full_label_chart()}));
  export_to("X");
  run();
  const std::vector<std::string> lines = lines_of(session.read_file("X.ASC"));
  ASSERT_EQ(lines.size(), 3u);
  const std::vector<std::string> first = fields_of(lines[0]);
  const std::vector<std::string> composite = fields_of(lines[1]);
  const std::vector<std::string> full = fields_of(lines[2]);
  // Places up to 90 are read below, so a line with too few fields has to stop the test before
  // that.
  ASSERT_EQ(first.size(), 93u);
  ASSERT_EQ(composite.size(), 93u);
  ASSERT_EQ(full.size(), 93u);

  // Label with its trailing blanks, date, type and house system.
  EXPECT_EQ(first[0], "\"SHORT" + std::string(25, ' ') + "\"");
  EXPECT_EQ(first[1], "1950");
  EXPECT_EQ(first[2], "1");
  EXPECT_EQ(first[3], "1");
  EXPECT_EQ(first[7], "\"G\"");
  // The house system is 15 characters wide: "Placidus" has 8 and is followed by 7 blanks.
  EXPECT_EQ(first[8], "\"Placidus       \"");
  // Retrograde flags, fields 68 to 91: a direct body is a quoted blank.
  EXPECT_EQ(first[67], "\"R\"");
  EXPECT_EQ(first[68], "\" \"");
  EXPECT_EQ(first[71], "\"R\"");
  EXPECT_EQ(first[90], "\"R\"");
  // A composite's date is 0, 0, 0 and its type "C".
  EXPECT_EQ(composite[1], "0");
  EXPECT_EQ(composite[2], "0");
  EXPECT_EQ(composite[3], "0");
  EXPECT_EQ(composite[7], "\"C\"");
  EXPECT_EQ(composite[8], "\"Fixed          \"");
  EXPECT_EQ(full[0], "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\"");
  EXPECT_EQ(full[7], "\"h\"");
  for (int k = 67; k <= 90; ++k) EXPECT_EQ(full[k], "\"R\"");
}

TEST_F(ExportTest, QuotesInsideTextsAreNotEscaped) {
  TestChart chart;
  chart.name = "SAID \"HELLO\"";
  session.write_file("T.DAT", table_of({chart}));
  export_to("X");
  run();
  const std::string text = session.read_file("X.ASC");
  // The label has 12 characters and 18 blanks after it. With the two enclosing quotes and the
  // comma that makes the 33 characters compared, and the inner quotes appear once each, not
  // doubled.
  EXPECT_EQ(text.substr(0, 33), "\"SAID \"HELLO\"                  \",");
}

// Where each real of the line comes from: field number (1-based), offset in
// the record and width (4 or 8 bytes).
struct RealField {
  // Counted from 1, so the place in the split line is one less.
  int field;
  int offset;
  int width;
};

// The reals lie in the record in the same order as in the line. The last placement is field 42 at
// offset 192, so the double in field 43 starts at 196. Fields 68 to 91 are left out because they
// are quoted flags. In all there are 63 entries, and the last ends at byte 340 of the 400.
std::vector<RealField> real_fields() {
  std::vector<RealField> fields = {{5, 36, 4}, {6, 40, 4}, {7, 44, 4}, {10, 64, 4}};
  for (int k = 0; k < 32; ++k) fields.push_back({11 + k, 68 + 4 * k, 4});
  fields.push_back({43, 196, 8});
  for (int k = 0; k < 24; ++k) fields.push_back({44 + k, 204 + 4 * k, 4});
  fields.push_back({92, 324, 8});
  fields.push_back({93, 332, 8});
  return fields;
}

// Counts the digits that carry the value: "0.00120" has 3, "1500" has 2 and "0" has none. The
// sign, the point, leading zeros and the exponent do not count.
int significant_digits(const std::string& text) {
  std::string digits;
  for (char c : text) {
    // Digits behind an exponent letter only set the scale, so the scan stops there. "1.5E-05" thus
    // gives 2.
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  // A text of zeros alone has no first significant digit, and taking the part from there on would
  // be an error.
  if (first == std::string::npos) return 0;
  digits = digits.substr(first);
  // Trailing zeros of a whole number are places, not digits.
  while (!digits.empty() && digits.back() == '0' && text.find('.') == std::string::npos) {
    digits.pop_back();
  }
  return static_cast<int>(digits.size());
}

// The text reads back to the stored value when a text of at most `limit`
// digits can; otherwise it is the value to `limit` significant digits.
template <typename Real>
void expect_reads_back(const std::string& text, Real stored, int limit) {
  SCOPED_TRACE("text " + text);
  // Both the whole part and the fraction are optional, so ".5" and "-.07" are accepted as well as
  // "12". Blanks and a bare point are not.
  static const std::regex number(R"(-?(\d+)?(\.\d+)?([eE][+-]?\d+)?)");
  ASSERT_TRUE(std::regex_match(text, number));
  // Since every part of the pattern may be absent, an empty text matches it and has to be ruled
  // out separately.
  ASSERT_FALSE(text.empty());
  EXPECT_LE(significant_digits(text), limit);
  if (stored < 0) {
    EXPECT_EQ(text[0], '-');
  }
  // Below ten million a whole number must be written plainly, as "280" and not "280.0". Larger
  // ones are not held to this rule.
  if (stored == std::trunc(stored) && std::fabs(stored) < 1e7) {
    EXPECT_EQ(text.find('.'), std::string::npos) << "a whole number has no point";
  }
  bool short_text_exists = false;
  // Tries ever longer texts until one reads back to the stored value. For 0.5 the first, with one
  // digit, already does. Zero also succeeds at one digit, so the logarithm further down is never
  // taken of zero.
  for (int digits = 1; digits <= limit && !short_text_exists; ++digits) {
    char candidate[64];
    std::snprintf(candidate, sizeof candidate, "%.*g", digits, static_cast<double>(stored));
    // A single is read back at its own width. Going through a double first would round twice and
    // could end on a neighbouring value.
    if constexpr (sizeof(Real) == 4) {
      short_text_exists = std::strtof(candidate, nullptr) == stored;
    } else {
      short_text_exists = std::strtod(candidate, nullptr) == stored;
    }
  }
  if (short_text_exists) {
    if constexpr (sizeof(Real) == 4) {
      EXPECT_EQ(std::strtof(text.c_str(), nullptr), stored);
    } else {
      EXPECT_EQ(std::strtod(text.c_str(), nullptr), stored);
    }
  } else {
    const double read = std::strtod(text.c_str(), nullptr);
    // The power of ten of the leading digit. With a stored 250 and a limit of 3 it is 100, and the
    // allowed error is half a unit in the third digit, about 0.5.
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::fabs(double(stored)))));
    EXPECT_LE(std::fabs(read - static_cast<double>(stored)),
              0.5000001 * magnitude * std::pow(10.0, 1 - limit));
  }
}

TEST_F(ExportTest, NumbersReadBackAsTheStoredValues) {
  const std::vector<TestChart> charts = {varied_chart(), composite_chart(), full_label_chart()};
  const std::string table = table_of(charts);
  session.write_file("T.DAT", table);
  export_to("X");
  run();
  const std::vector<std::string> lines = lines_of(session.read_file("X.ASC"));
  ASSERT_EQ(lines.size(), charts.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string> fields = fields_of(lines[n]);
    // The fields are picked by number below, so a line that splits wrongly must stop the test
    // here.
    ASSERT_EQ(fields.size(), 93u);
    // The bytes are viewed as unsigned because the decoders work on raw byte values, while plain
    // char may be signed. The table must stay alive and unchanged while the pointer is used.
    const auto* record = reinterpret_cast<const std::uint8_t*>(table.data() + 400 * n);
    for (const RealField& real : real_fields()) {
      SCOPED_TRACE("chart " + std::to_string(n + 1) + " field " + std::to_string(real.field));
      const std::string& text = fields[static_cast<std::size_t>(real.field - 1)];
      // Nine digits are enough to tell any two singles apart and seventeen any two doubles, so
      // these limits leave room for an exact text of every value.
      if (real.width == 4) {
        expect_reads_back(text, static_cast<float>(testing::mbf_single_value(record + real.offset)),
                          9);
      } else {
        expect_reads_back(text, testing::mbf_double_value(record + real.offset), 17);
      }
    }
  }
}

// Random tables, every byte of every real field random: each exported real
// reads back to exactly the stored value, bit for bit.
TEST_F(ExportTest, EveryRealReadsBackToTheStoredBits) {
  // The seed is fixed, so a failure can be repeated with the same library and the traced chart and
  // field still lead to the same bytes.
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string table;
  constexpr int kCharts = 200;
  for (int n = 0; n < kCharts; ++n) {
    // Starting from an ordinary chart keeps the texts in order. Random bytes there could hold
    // quotes or line ends, which would upset the splitting into lines and fields.
    std::string record = testing::chart_bytes(TestChart{});
    for (const RealField& real : real_fields()) {
      for (int k = 0; k < real.width; ++k) {
        // Every byte of a real is replaced, the exponent byte included, so very large, very small
        // and zero values can all turn up.
        record[static_cast<std::size_t>(real.offset + k)] = static_cast<char>(byte(random));
      }
    }
    table += record;
  }
  session.write_file("T.DAT", table);
  export_to("X");
  run();
  const std::vector<std::string> lines = lines_of(session.read_file("X.ASC"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kCharts));
  int compared = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string> fields = fields_of(lines[n]);
    ASSERT_EQ(fields.size(), 93u);
    const auto* record = reinterpret_cast<const std::uint8_t*>(table.data() + 400 * n);
    for (const RealField& real : real_fields()) {
      const std::string& text = fields[static_cast<std::size_t>(real.field - 1)];
      SCOPED_TRACE("chart " + std::to_string(n + 1) + " field " + std::to_string(real.field) +
                   " text " + text);
      if (real.width == 4) {
        const float stored = static_cast<float>(testing::mbf_single_value(record + real.offset));
        // Comparing bits is stricter than ==, which takes 0 and -0 as equal. Adding 0.0F turns a
        // negative zero into a positive one and changes no other number, so a stored zero has to
        // be exported without a sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)),
                  std::bit_cast<std::uint32_t>(stored + 0.0F));
      } else {
        // The decoder gives the double directly, so unlike the single it needs no narrowing before
        // the comparison.
        const double stored = testing::mbf_double_value(record + real.offset);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)),
                  std::bit_cast<std::uint64_t>(stored + 0.0));
      }
      ++compared;
    }
  }
  // Guards against a loop that skipped its work: 200 charts with 63 reals each must give 12600
  // comparisons.
  EXPECT_EQ(compared, kCharts * static_cast<int>(real_fields().size()));
}

TEST_F(ExportTest, AStoredZeroExponentExportsAsZero) {
  std::string record = testing::chart_bytes(TestChart{});
  // Longitude bytes 12 34 56 00: a zero exponent is 0 whatever the rest.
  record[40] = 0x12;
  record[41] = 0x34;
  record[42] = 0x56;
  // The exponent is in the last of the four bytes. The first three are left nonzero so that a
  // reader which looked at the fraction alone would not get 0.
  record[43] = 0x00;
  session.write_file("T.DAT", record);
  export_to("X");
  run();
  const std::vector<std::string> lines = lines_of(session.read_file("X.ASC"));
  ASSERT_EQ(lines.size(), 1u);
  // Offset 40 belongs to field 6, which is place 5 in the split line.
  EXPECT_EQ(fields_of(lines[0])[5], "0");
}

TEST_F(ExportTest, MissingTableOrOutputNameIsReportedAndWritesNothing) {
  struct Case {
    const char* what;
    std::string table;  // bytes of T.DAT, or none
    // Needed beside the bytes, since a missing table and an empty one both have an empty string
    // there but must leave the directory in different states.
    bool table_exists;
    std::string output;  // typed output name
    const char* message;
  };
  // The short table has 200 bytes, half a record, and so holds no complete chart. In the last case
  // the table is good, so only the blank output name can be the cause of the message.
  const Case cases[] = {
      {"missing table", "", false, "X", "That Data Table Doesn't Exist."},
      {"empty table", "", true, "X", "That Data Table Doesn't Exist."},
      {"short table", std::string(200, 'x'), true, "X", "That Data Table Doesn't Exist."},
      {"no output name", table_of({TestChart{}}), true, "", "There Must Be A Output File."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This session hides the one of the fixture. Each case needs a clean directory and screen, and
    // since SetUp served only the other session, the settings are written again here.
    Session session;
    session.write_config("T", 'N');
    if (c.table_exists) session.write_file("T.DAT", c.table);
    session.backend().type(keys::Enter);
    // With an empty name this types nothing, and the Enter after it leaves the field blank.
    session.backend().type_text(c.output);
    session.backend().type(keys::Enter);
    session.backend().type(keys::F1);
    EXPECT_EQ(session.run(run_nine).why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 20, std::string_view(c.message).size()), c.message);
    EXPECT_FALSE(session.has_file("X.ASC"));
    // A blank name with the extension added would give a file called ".ASC", so that is looked for
    // as well.
    EXPECT_FALSE(session.has_file(".ASC"));
    // An empty table is deleted; a short one is left as it was.
    EXPECT_EQ(session.has_file("T.DAT"), c.table_exists && !c.table.empty());
    if (session.has_file("T.DAT")) {
      EXPECT_EQ(session.read_file("T.DAT"), c.table);
    }
  }
}

TEST_F(ExportTest, ASecondExportReplacesTheFirst) {
  session.write_file("T.DAT", table_of({varied_chart(), composite_chart(), full_label_chart()}));
  session.write_file("U.DAT", table_of({composite_chart()}));
  export_to("X");
  machine().type(keys::Enter);  // closes the message; the form goes on at field 1
  // Only the table name is typed anew. F1 then exports with the output name X still in the form
  // from the first round, all within one run.
  machine().type_text("U");
  machine().type(keys::Enter);
  machine().type(keys::F1);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 42), "Written Were 1 Charts. See Doc For Format.");
  const std::vector<std::string> lines = lines_of(session.read_file("X.ASC"));
  // One line instead of four shows that the file was replaced, not added to, and that nothing of
  // the longer first export is left at its end.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(fields_of(lines[0])[0], "\"COMPOSITE OF ONE AND TWO      \"");
}

TEST_F(ExportTest, OutputGoesToTheCurrentDirectoryWhateverTheDataPath) {
  // Replaces the settings from SetUp with ones that have a data path. Its backslash must be
  // understood here too, as the table is stored under DATA/T.DAT.
  session.write_config("T", 'N', "DATA\\");
  std::filesystem::create_directory(session.directory() / "DATA");
  session.write_file("DATA/T.DAT", table_of({TestChart{}, TestChart{}}));
  // With the drive dropped, the capitals and the extension added, this becomes OUT.ASC.
  export_to("c:out");  // the drive letter is dropped
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 42), "Written Were 2 Charts. See Doc For Format.");
  EXPECT_EQ(lines_of(session.read_file("OUT.ASC")).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(session.directory() / "DATA" / "OUT.ASC"));
}

TEST_F(ExportTest, AnOutputNameTakenByADirectoryIsReported) {
  session.write_file("T.DAT", table_of({TestChart{}}));
  std::filesystem::create_directory(session.directory() / "X.ASC");
  export_to("X");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 37), "The Output File Could Not Be Written.");
  EXPECT_TRUE(std::filesystem::is_directory(session.directory() / "X.ASC"));
  // The full list of names also shows that no temporary file stays behind after the failure.
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"QUOR-50.CFG", "T.DAT", "X.ASC"}));
}

// A write that fails halfway (the file size limit stands in for a full
// disk, and stops root as well) leaves the earlier export as it was and no
// temporary file behind.
TEST_F(ExportTest, AFailedExportKeepsTheEarlierFile) {
  session.write_file("T.DAT", table_of({varied_chart(), composite_chart(), full_label_chart()}));
  session.write_file("X.ASC", "EARLIER\r\n");
  export_to("X");

  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Starts as a copy, so the hard limit stays as it was. Only the soft limit is lowered, and a
  // process may raise that again without special rights.
  struct rlimit limited = previous;
  limited.rlim_cur = 1000;  // the three lines need more than twice that
  // By default this signal ends the process when a file grows past the limit. Ignored, it lets the
  // write fail with an error that the export can report.
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const platform::ProgramStopped stopped = run();
  // The limit applies to the whole test process, so it is lifted right after the run, before the
  // checks and before later tests write files of their own.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(stopped.why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 37), "The Output File Could Not Be Written.");
  EXPECT_EQ(session.read_file("X.ASC"), "EARLIER\r\n");
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"QUOR-50.CFG", "T.DAT", "X.ASC"}));
}

// A stop signal that comes in while a large table is exported ends the
// program before the next chart: the earlier export stays as it was and
// the temporary file has gone. The program asked once a chart up to there.
// The charts are chosen: the first, the second, one after the first
// megabyte of lines has gone to the temporary file, and the last.
TEST(ExportStop, AStopDuringTheExportKeepsTheEarlierFile) {
  constexpr int kCharts = 3000;
  const std::string bytes = testing::chart_bytes(varied_chart());
  RecordBytes record{};
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(record.data()));
  std::string line;
  append_export_line(decode_chart(record), line);
  ASSERT_GT(line.size() * 2500, std::size_t{1} << 20) << "2,500 lines must pass a megabyte";
  const std::string table = table_of(std::vector<TestChart>(kCharts, varied_chart()));
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    for (const long long charts_done : {0LL, 1LL, 2500LL, kCharts - 1LL}) {
      SCOPED_TRACE(std::to_string(signal_number) + " after " + std::to_string(charts_done));
      Session session;
      session.write_config("T", 'N');
      session.write_file("T.DAT", table);
      session.write_file("X.ASC", "EARLIER\r\n");
      platform::HeadlessBackend& backend = session.backend();
      backend.type(keys::Enter);
      backend.type_text("X");
      backend.type(keys::Enter);
      backend.type(keys::F1);
      backend.request_stop(signal_number, charts_done);
      const platform::ProgramStopped stopped = session.run(run_nine);
      EXPECT_EQ(stopped.why, Why::stop_signal);
      EXPECT_EQ(stopped.status, signal_number);
      EXPECT_EQ(backend.stop_checks(), charts_done + 1);
      EXPECT_EQ(session.read_file("X.ASC"), "EARLIER\r\n");
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
        names.push_back(entry.path().filename().string());
      }
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (std::vector<std::string>{"QUOR-50.CFG", "T.DAT", "X.ASC"}));
    }
  }
}

// Without a stop the export asks for one chart after chart and goes on.
TEST_F(ExportTest, AnExportAsksForAStopOnceAChart) {
  session.write_file("T.DAT", table_of(std::vector<TestChart>(40, varied_chart())));
  export_to("X");
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(message(), "Written Were 40 Charts. See Doc For Format.");
  EXPECT_GE(machine().stop_checks(), 40);
}

// --- A long export: its running count, and Esc ------------------------------

// A sparse table of 2^31 empty records: its export would run for hours.
constexpr std::uintmax_t kEndlessTableBytes = (std::uintmax_t{1} << 31) * 400;

class LongExportTest : public ExportTest {
 protected:
  // Each look at the clock takes a hundredth of a second: the export takes
  // time as a real one does. Esc comes at `esc_at` seconds.
  void start_long_export(std::uintmax_t table_bytes, double esc_at) {
    session.write_file("T.DAT", "");
    std::filesystem::resize_file(session.directory() / "T.DAT", table_bytes);
    session.write_file("X.ASC", "EARLIER\r\n");
    export_to("X");
    machine().set_work_pace(0.01);
    machine().type_at(esc_at, keys::Escape);
  }
};

// Once the export has taken a moment its count shows, of the 2,147,483,648
// charts, with the way to stop it; Esc asks there whether to stop.
TEST_F(LongExportTest, ALongExportShowsItsCountAndEscAsksWhetherToStop) {
  start_long_export(kEndlessTableBytes, 1.0);
  EXPECT_EQ(run().why, Why::script_exhausted);
  const std::string count = session.text(12, 13, 58);
  EXPECT_TRUE(std::regex_match(count, std::regex("Charts Written: [1-9][0-9]{0,2}(,[0-9]{3})* "
                                                 "Of 2,147,483,648 *")))
      << count;
  EXPECT_EQ(session.attribute(12, 13), 0x1f);
  EXPECT_EQ(session.text(13, 13, 11), "Stop? [y/N]");
  EXPECT_EQ(session.attribute(13, 13), 0x1e);
  EXPECT_TRUE(machine().cursor_visible());
  EXPECT_EQ(machine().cursor_column(), 25);
  EXPECT_EQ(session.read_file("X.ASC"), "EARLIER\r\n");
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"QUOR-50.CFG", "T.DAT", "X.ASC"}));
}

// Y stops it: the earlier export stays byte for byte, the temporary file
// (a few megabytes by then) has gone, and the message says nothing was
// written.
TEST_F(LongExportTest, EscThenYStopsTheExportAndKeepsTheEarlierFile) {
  start_long_export(kEndlessTableBytes, 1.0);
  machine().type(platform::Key('y'));
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(message(), "Export Stopped. Nothing Was Written.       ");
  EXPECT_EQ(session.read_file("X.ASC"), "EARLIER\r\n");
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"QUOR-50.CFG", "T.DAT", "X.ASC"}));
  // The window has gone with the export: the work box stands beside the
  // message where it was.
  EXPECT_EQ(session.attribute(12, 10), 0x3f);
  EXPECT_EQ(session.text(14, 66, 5), "     ");
}

// Any other answer goes on to the end.
TEST_F(LongExportTest, EscThenAnotherAnswerGoesOnToTheEnd) {
  constexpr int kCharts = 40000;
  start_long_export(std::uintmax_t{kCharts} * 400, 0.8);
  machine().type(platform::Key('n'));
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 8, 46), "Written Were 40000 Charts. See Doc For Format.");
  EXPECT_EQ(lines_of(session.read_file("X.ASC")).size(), std::size_t{kCharts});
}

TEST_F(ExportTest, AnExistingFileIsFoundInAnotherCase) {
  session.write_file("T.DAT", table_of({TestChart{}}));
  session.write_file("x.asc", "EARLIER\r\n");
  export_to("X");
  run();
  // The existing file keeps its name in small letters and gets the new contents. On a file system
  // that tells cases apart, a second file X.ASC could otherwise appear beside it.
  EXPECT_EQ(lines_of(session.read_file("x.asc")).size(), 1u);
  EXPECT_FALSE(session.has_file("X.ASC"));
}

// --- The form ----------------------------------------------------------------

TEST_F(ExportTest, SpaceShowsTheFieldsHelp) {
  machine().set_idle_limit(1);
  // Moves to the output name first, because Space shows the help of the field the form is on.
  machine().type(keys::Down);
  machine().type(keys::Space);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 19, 43), "Enter the file name  to create.  The file's");
  EXPECT_EQ(session.text(13, 19, 43), "extention .ASC will be  added by  Quor-5.0.");
  EXPECT_EQ(session.text(14, 19, 43), "If it already exists it will be overwriten.");
}

// A key 14 seconds after Space still meets the help window and is
// swallowed by it; 16 seconds after, the window has closed by itself.
TEST(ExportHelp, WindowClosesByItselfAfterFifteenSeconds) {
  struct Case {
    double key_time;
    const char* table_shown;
  };
  for (const Case& c : {Case{14, "T       "}, Case{16, "A       "}}) {
    SCOPED_TRACE(c.key_time);
    Session session;
    session.write_config("T", 'N');
    session.backend().type(keys::Space);
    session.backend().type_at(c.key_time, "A");
    // Both keys come at the same moment. At 14 seconds the "A" only closes the help, and Enter
    // keeps the preset "T". At 16 the window is gone, so "A" is typed over the "T" and Enter
    // accepts it.
    session.backend().type_at(c.key_time, keys::Enter);
    EXPECT_EQ(session.run(run_nine).why, Why::script_exhausted);
    EXPECT_EQ(session.text(12, 38, 8), c.table_shown);
  }
}

TEST_F(ExportTest, TypingResumesAfterHelp) {
  machine().type_text("AB");
  machine().type(keys::Space);
  machine().type(keys::Enter);  // closes the help window
  machine().type_text("C");
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  // The help neither clears the entry nor takes its Enter as the end of the field: "AB" is still
  // there and "C" follows it.
  EXPECT_EQ(session.text(12, 38, 8), "ABC     ");
}

TEST_F(ExportTest, F3AndF4AreNotKeysHere) {
  machine().type(keys::F3);
  machine().type(keys::F4);
  EXPECT_EQ(run().why, Why::script_exhausted);
  // One error for each key. They are recorded although SetUp writes 'N', so that setting does not
  // silence the error sound.
  EXPECT_EQ(error_sounds(), 2);
}

TEST_F(ExportTest, ShellDropsTheEntryAndRestartsTheField) {
  machine().type_text("AB");
  machine().type(keys::F10);
  machine().type(keys::Enter);
  EXPECT_EQ(run().why, Why::script_exhausted);
  EXPECT_EQ(machine().shells().size(), 1u);
  // The typed "AB" is gone after the shell and the field starts again with its preset, which the
  // Enter then accepts. Help, by contrast, keeps what was typed.
  EXPECT_EQ(session.text(12, 38, 8), "T       ");
}

TEST_F(ExportTest, F2ReturnsToTheMenu) {
  machine().type(keys::F2);
  const platform::ProgramStopped stopped = run();
  EXPECT_EQ(stopped.why, Why::handed_over);
  // The whole target is compared here, so the menu program is named without a directory.
  EXPECT_EQ(stopped.target, "quor5.bin");
}

// export_table is the entry point the benchmark uses.
TEST_F(ExportTest, ExportTableReportsTheCount) {
  session.write_file("T.DAT", table_of({TestChart{}, TestChart{}}));
  // Called without the form and without a run. Both names are relative, so the call depends on the
  // fixture's session, whose directory must be the current one.
  const ExportResult written = export_table("T.DAT", "Y.ASC");
  EXPECT_EQ(written.outcome, ExportResult::Outcome::written);
  EXPECT_EQ(written.charts, 2);
  // A missing table is reported in the result alone, and no output file may be created for it.
  EXPECT_EQ(export_table("NONE.DAT", "Z.ASC").outcome, ExportResult::Outcome::no_table);
  EXPECT_FALSE(session.has_file("Z.ASC"));
}

}  // namespace
}  // namespace quor
