// The raw chart's pages: every field decoded against a decoding written
// here from the record layout, a record written out by hand in hex, the
// Julian day of a chart the calculation saved, and the printout.
#include "three/three.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "calculation/chart.h"
#include "lib/characters.h"
#include "lib/picture.h"
#include "tests/support/chart_names.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

using testing::mbf_double_value;
using testing::mbf_single_value;

using testing::kAbbreviations;
using testing::kSigns;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Columns of a line: [from, from + width), blanks at the right dropped.
std::string column(const std::string& line, std::size_t from, std::size_t width = 200) {
  if (from >= line.size()) return {};
  return trimmed_right(line.substr(from, width));
}

std::string hex(const std::uint8_t* bytes, int count) {
  std::string out;
  char two[4];
  for (int i = 0; i < count; ++i) {
    std::snprintf(two, sizeof two, i ? " %02X" : "%02X", bytes[i]);
    out += two;
  }
  return out;
}

bool other_bytes_set(const std::uint8_t* bytes, int exponent_index) {
  for (int i = 0; i < exponent_index; ++i) {
    if (bytes[i] != 0) return true;
  }
  return false;
}

// The value text a 4-byte real must show: 0 for exponent 0 (marked when
// other bytes are set); else the nearest single, marked when the stored
// value is not one.
std::string expected_single(const std::uint8_t* b) {
  if (b[3] == 0) return other_bytes_set(b, 3) ? "Odd Bytes, Read As 0" : "0";
  const double exact = mbf_single_value(b);
  const float read = static_cast<float>(exact);
  return shortest_real_text(read) + (static_cast<double>(read) == exact ? "" : " (Rounded)");
}

// An 8-byte real keeps the top 52 of its 55 mantissa bits: with any of the
// lowest three set it is read as the nearest double.
std::string expected_double(const std::uint8_t* b) {
  if (b[7] == 0) return other_bytes_set(b, 7) ? "Odd Bytes, Read As 0" : "0";
  return shortest_real_text(mbf_double_value(b)) + ((b[0] & 7) != 0 ? " (Rounded)" : "");
}

// Degrees within the sign, the sign, minutes rounded without a carry; a
// longitude of a turn or more counts from its remainder.
std::string notation(double x) {
  const double a = std::fmod(std::fabs(x), 360.0);
  const double d = std::floor(a);
  const int sign = static_cast<int>(d) / 30;
  const int minutes = static_cast<int>(std::floor((a - d) * 60 + 0.5));
  char text[16];
  std::snprintf(text, sizeof text, "%02d%s%02d", static_cast<int>(d) - 30 * sign, kSigns[sign],
                minutes);
  return text;
}

std::string expected_sign(const std::uint8_t* b) {
  const float read = static_cast<float>(mbf_single_value(b));
  return read > 0 ? notation(read) : "Absent";
}

std::string expected_flag(std::uint8_t c) {
  if ((c >= 32 && c <= 126) || (c >= 128 && c <= 254)) return std::string(1, static_cast<char>(c));
  return "<" + std::to_string(c) + ">";
}

// A text field in quotes, its trailing blanks as middle dots (code 250).
std::string expected_text(const std::uint8_t* b, std::size_t width) {
  std::string stored(reinterpret_cast<const char*>(b), width);
  std::size_t kept = stored.size();
  while (kept > 0 && stored[kept - 1] == ' ') --kept;
  return "\"" + stored.substr(0, kept) + std::string(width - kept, '\xfa') + "\"";
}

std::string expected_type(std::uint8_t c) {
  const char* word = "Harmonic";
  switch (c) {
    case 'G':
    case 'g':
      word = "Geocentric";
      break;
    case 'C':
    case 'c':
      word = "Composite";
      break;
    case 'H':
    case 'h':
      word = "Heliocentric";
      break;
    case 'A':
    case 'a':
      word = "Arc";
      break;
    default:
      break;
  }
  const bool printable = (c >= 32 && c <= 126) || (c >= 128 && c <= 254);
  return (printable ? expected_text(&c, 1) : "<" + std::to_string(c) + ">") + " " + word;
}

// The UT of a Julian day through the C library's own calendar.
std::string expected_universal_time(double julian_day) {
  const std::time_t seconds =
      static_cast<std::time_t>(std::llround((julian_day - 2440587.5) * 86400));
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[96];
  std::snprintf(text, sizeof text, "Julian Day Of %2d/%2d/%4d %02d:%02d:%02d UT", tm.tm_mon + 1,
                tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

struct Field {
  const char* name;
  int offset, width;
  enum Kind { text, integer, single, real8, type, reserved } kind;
};
constexpr Field kFields[] = {
    {"Name", 0, 30, Field::text},         {"Year", 30, 2, Field::integer},
    {"Month", 32, 2, Field::integer},     {"Day", 34, 2, Field::integer},
    {"Time", 36, 4, Field::single},       {"Longitude", 40, 4, Field::single},
    {"Latitude", 44, 4, Field::single},   {"ChartType", 48, 1, Field::type},
    {"HouseSystem", 49, 15, Field::text}, {"Zone", 64, 4, Field::single},
    {"Aux1", 196, 8, Field::real8},       {"Aux2", 324, 8, Field::real8},
    {"Aux3", 332, 8, Field::real8},       {"Reserved", 340, 60, Field::reserved},
};

std::string expected_value(const RecordBytes& r, const Field& f) {
  const std::uint8_t* b = r.data() + f.offset;
  switch (f.kind) {
    case Field::text:
      return expected_text(b, static_cast<std::size_t>(f.width));
    case Field::integer:
      return std::to_string(static_cast<std::int16_t>(b[0] + 256 * b[1]));
    case Field::single:
      return expected_single(b);
    case Field::real8:
      return expected_double(b);
    case Field::type:
      return expected_type(b[0]);
    case Field::reserved: {
      bool blanks = true, zeros = true;
      for (int i = 0; i < 60; ++i) {
        blanks = blanks && b[i] == ' ';
        zeros = zeros && b[i] == 0;
      }
      return blanks ? "All Blanks" : zeros ? "All Zero Bytes" : "Mixed Bytes: See Page 3";
    }
  }
  return {};
}

// Random bytes in every field, with the encodings no writer makes mixed
// in: exponent 0 with other bytes set, 4-byte reals below 2^-126, 8-byte
// reals with their lowest bits set, control codes in the texts and flags;
// and now and then a Julian day in Aux1, as the calculation saves it.
RecordBytes random_record(std::mt19937& random) {
  RecordBytes r;
  for (auto& b : r) b = static_cast<std::uint8_t>(random());
  auto odd = [&](int exponent_at) {
    switch (random() % 5) {
      case 0:
        r[exponent_at] = 0;
        break;
      case 1:
        r[exponent_at] = static_cast<std::uint8_t>(1 + random() % 2);
        break;
      case 2:
        std::memset(&r[exponent_at - 3], 0, 4);
        break;
      default:
        break;
    }
  };
  for (const int at : {36, 40, 44, 64}) odd(at + 3);
  for (int k = 0; k < 32; ++k) odd(68 + 4 * k + 3);
  for (int k = 0; k < 24; ++k) odd(204 + 4 * k + 3);
  for (const int at : {196, 324, 332}) {
    if (random() % 3 == 0) r[at + 7] = 0;
  }
  if (random() % 2 == 0) {
    const double julian_day = 1721426.0 + (random() % 3650000) + (random() % 86400) / 86400.0;
    const auto bytes = testing::mbf_double(julian_day);
    std::memcpy(&r[196], bytes.data(), 8);
  }
  return r;
}

TEST(RawPages, RandomRecordsReadFieldByField) {
  std::mt19937 random(21);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const RecordBytes r = random_record(random);

    // Page 1: name, offset, bytes and value of each field, in record order;
    // a line under Aux1 when it holds a Julian day.
    const RawPage fields = field_page(r);
    ASSERT_EQ(fields.lines[0], "Field        At  Bytes                    Value");
    std::size_t line = 1;
    for (const Field& f : kFields) {
      ASSERT_LT(line, fields.lines.size());
      const std::string& text = fields.lines[line++];
      EXPECT_EQ(column(text, 0, 12), f.name);
      EXPECT_EQ(std::stoi(text.substr(12, 3)), f.offset) << f.name;
      const bool hex_shown = f.kind != Field::text && f.kind != Field::reserved;
      EXPECT_EQ(column(text, 17, 23),
                hex_shown ? hex(r.data() + f.offset, f.width) : std::to_string(f.width) + " Bytes")
          << f.name;
      EXPECT_EQ(column(text, 42), expected_value(r, f)) << f.name;
      const double julian_day = r[203] == 0 ? 0 : mbf_double_value(&r[196]);
      const bool calculated = julian_day >= 1721425.5 && julian_day < 5373484.5;
      if (f.offset == 196 && calculated) {
        ASSERT_LT(line, fields.lines.size());
        EXPECT_EQ(fields.lines[line], std::string(42, ' ') + expected_universal_time(julian_day));
      }
      // Only a chart with a Julian day has its other values explained.
      while (line < fields.lines.size() && fields.lines[line].rfind("  ", 0) == 0) {
        EXPECT_TRUE(calculated) << fields.lines[line];
        ++line;
      }
    }
    EXPECT_EQ(line, fields.lines.size());

    // Page 2: each placement's value and sign; the bodies' BodyAux and flag.
    const RawPage placements = placement_page(r);
    ASSERT_EQ(placements.lines.size(), 33u);
    for (int k = 1; k <= 32; ++k) {
      const std::string& text = placements.lines[static_cast<std::size_t>(k)];
      const std::uint8_t* stored = r.data() + 68 + 4 * (k - 1);
      EXPECT_EQ(text.substr(0, 3), kAbbreviations[k]);
      EXPECT_EQ(column(text, 5, 25), expected_single(stored)) << k;
      EXPECT_EQ(column(text, 32, 6), expected_sign(stored)) << k;
      if (k <= 24) {
        EXPECT_EQ(column(text, 40, 25), expected_single(r.data() + 204 + 4 * (k - 1))) << k;
        EXPECT_EQ(column(text, 67), trimmed_right(expected_flag(r[300 + k - 1]))) << k;
      } else {
        EXPECT_LE(text.size(), 38u) << k;
      }
    }
  }
}

// The record of fixtures/dump.txt, whose hex was written out by hand from
// the layout: the label JOHN SMITH, 1985-05-14, 10.5 hours, longitude -74,
// a latitude stored as 12 34 56 00 (exponent 0: read as 0), type "g",
// Placidus, zone 5; placements 1.0, 2.0, -1.0, 2^-8, -32, one below 2^-126
// that a single cannot hold, 2^-127, the Moon at 67.5, the Ascendant at
// 125.5 and the Midheaven at 359.5; Aux1 the Julian day 2451545, the Sun's
// BodyAux -0.5 and Mercury's a negative zero (00 00 80 00); flags "R", a
// zero byte, a carriage return and 255; Aux2 0, Aux3 400.0 (00 .. 48 89);
// Reserved "QUOR" and blanks.
class HandRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    dump = split_lines(read_text(std::string(QUOR_THREE_FIXTURES) + "/dump.txt"));
    ASSERT_EQ(dump.size(), 25u);
    std::size_t at = 0;
    for (const std::string& line : dump) {
      for (int i = 0; i < 16; ++i) {
        const std::size_t column = 5 + 3 * static_cast<std::size_t>(i) + (i >= 8 ? 1 : 0);
        bytes[at++] = static_cast<std::uint8_t>(std::stoi(line.substr(column, 2), nullptr, 16));
      }
    }
  }
  std::vector<std::string> dump;
  RecordBytes bytes{};
};

TEST_F(HandRecord, DumpShowsOffsetHexAndTheCharactersAsTheScreenDrawsThem) {
  const RawPage page = dump_page(bytes);
  EXPECT_EQ(page.title, "The 400 Bytes");
  ASSERT_EQ(page.lines.size(), 26u);
  EXPECT_EQ(page.lines[0], " At  Bytes In Hex                                      Characters");
  for (std::size_t i = 0; i < dump.size(); ++i) {
    // The screen shows 0 and 255 as blanks; the fixture drops trailing ones.
    EXPECT_EQ(trimmed_right(utf8_of_cp437(page.lines[i + 1])), dump[i]) << i;
  }
}

TEST_F(HandRecord, FieldsAreDecodedWithTheirOddities) {
  const std::string dots = "\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa";
  const std::vector<std::string> expected = {
      "Field        At  Bytes                    Value",
      "Name          0  30 Bytes                 \"JOHN SMITH" + dots + dots + "\"",
      "Year         30  C1 07                    1985",
      "Month        32  05 00                    5",
      "Day          34  0E 00                    14",
      "Time         36  00 00 28 84              10.5",
      "Longitude    40  00 00 94 87              -74",
      "Latitude     44  12 34 56 00              Odd Bytes, Read As 0",
      "ChartType    48  67                       \"g\" Geocentric",
      "HouseSystem  49  15 Bytes                 \"Placidus\xfa\xfa\xfa\xfa\xfa\xfa\xfa\"",
      "Zone         64  00 00 20 83              5",
      "Aux1        196  00 00 00 00 64 A1 15 96  2451545",
      "                                          Julian Day Of  1/ 1/2000 12:00:00 UT",
      "Aux2        324  00 00 00 00 00 00 00 00  0",
      "                                          Tropical Zodiac",
      "Aux3        332  00 00 00 00 00 00 48 89  400",
      "Reserved    340  60 Bytes                 Mixed Bytes: See Page 3",
  };
  EXPECT_EQ(field_page(bytes).lines, expected);
}

TEST_F(HandRecord, PlacementsShowValueSignBodyAuxAndFlag) {
  const RawPage page = placement_page(bytes);
  EXPECT_EQ(page.title, "The Placements");
  const std::vector<std::string> first = {
      "Pla  Value                      Sign    BodyAux                    Flag",
      "Sun  1                          01AR00  -0.5                       R",
      "Mer  2                          02AR00  Odd Bytes, Read As 0       <0>",
      "Ven  -1                         Absent  0                          <13>",
      "Mar  0.00390625                 00AR00  0                          <255>",
      "Jup  -32                        Absent  0",
      "Sat  2.938736E-39 (Rounded)     00AR00  0",
      "Ura  5.877472E-39               00AR00  0",
      "Nep  0                          Absent  0",
      "Plu  0                          Absent  0",
      "Moo  67.5                       07GE30  0",
  };
  EXPECT_EQ(std::vector<std::string>(page.lines.begin(), page.lines.begin() + 11), first);
  EXPECT_EQ(page.lines[25], "Asc  125.5                      05LE30");
  EXPECT_EQ(page.lines[26], "2nd  0                          Absent");
  EXPECT_EQ(page.lines[32], "M.C  359.5                      29PI30");
}

TEST_F(HandRecord, PrintoutHasThreePagesWithoutControlCodes) {
  const auto pages = report_pages(7, "C:\\DATA\\DEMO.DAT", bytes);
  EXPECT_EQ(pages[0][0], "Raw Chart 7 Of C:\\DATA\\DEMO.DAT, Page 1 Of 3: The Fields");
  EXPECT_EQ(pages[1][0], "Raw Chart 7 Of C:\\DATA\\DEMO.DAT, Page 2 Of 3: The Placements");
  EXPECT_EQ(pages[2][0], "Raw Chart 7 Of C:\\DATA\\DEMO.DAT, Page 3 Of 3: The 400 Bytes");
  for (const auto& page : pages) {
    EXPECT_EQ(page[1], "");
    for (const std::string& line : page) {
      for (const char c : line) {
        EXPECT_FALSE(static_cast<unsigned char>(c) < 32 || c == 127) << line;
      }
    }
  }
  EXPECT_EQ(pages[0].size(), 2 + field_page(bytes).lines.size());
  // The flags' line of the dump: R, the zero byte, the carriage return and
  // 255 (shown on paper as it stands).
  EXPECT_EQ(pages[2][2 + 1 + 18].substr(55), "............R..\xff");
}

TEST(JulianDay, UniversalTimeOfKnownDays) {
  struct Case {
    double julian_day;
    const char* text;
  };
  for (const Case& c :
       {Case{2451545.0, " 1/ 1/2000 12:00:00"}, Case{2433282.5, " 1/ 1/1950 00:00:00"},
        Case{2440587.5, " 1/ 1/1970 00:00:00"}, Case{2299160.5, "10/15/1582 00:00:00"},
        Case{2415020.0, "12/31/1899 12:00:00"}, Case{2460000.25, " 2/24/2023 18:00:00"},
        Case{1721425.5, " 1/ 1/   1 00:00:00"}, Case{5373484.49999, "12/31/9999 23:59:59"},
        Case{1721425.4, ""}, Case{5373484.5, ""}, Case{0, ""}, Case{-2451545.0, ""}}) {
    EXPECT_EQ(julian_day_time(c.julian_day), c.text) << c.julian_day;
  }
}

// A chart the calculation saved: the Julian day of its Greenwich moment, the
// ayanamsa of a sidereal chart and the ARMC.
TEST(RawPages, AChartTheCalculationSavedShowsItsUniversalTime) {
  calculation::BirthData data;
  data.name = "MIDDAY IN NEW YORK";
  data.year = 1985;
  data.month = 5;
  data.day = 14;
  data.clock = 7 * 3600 + 30 * 60;  // 7:30 local time, 5 hours West
  data.zone = 5;
  data.sidereal = true;
  calculation::ChartPositions positions;
  positions.julian_day = data.julian_day();
  positions.ayanamsa = 23.65;
  positions.armc = 187.5;  // 12 hours 30 minutes of sidereal time
  const ChartRecord chart = calculation::chart_record(data, positions);
  ASSERT_TRUE(calculation::written_by_calculation(chart));
  const RecordBytes bytes = encode_chart(chart);
  const std::vector<std::string> lines = field_page(bytes).lines;
  const std::string under = std::string(42, ' ');
  auto after = [&](const std::string& field) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].rfind(field, 0) == 0) return lines[i + 1];
    }
    return std::string("(no line)");
  };
  EXPECT_EQ(after("Aux1"), under + "Julian Day Of  5/14/1985 12:30:00 UT");
  EXPECT_EQ(after("Aux2"), under + "Sidereal Zodiac: Ayanamsa In Degrees");
  EXPECT_EQ(after("Aux3"), under + "ARMC, As Sidereal Time 12:30:00");
}

TEST(ByteText, PrintableCharactersStandAsTheyAre) {
  EXPECT_EQ(byte_text('R'), "R");
  EXPECT_EQ(byte_text(' '), " ");
  EXPECT_EQ(byte_text(0x82), "\x82");
  EXPECT_EQ(byte_text(0), "<0>");
  EXPECT_EQ(byte_text(31), "<31>");
  EXPECT_EQ(byte_text(127), "<127>");
  EXPECT_EQ(byte_text(255), "<255>");
}

}  // namespace
}  // namespace quor
