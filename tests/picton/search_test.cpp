// The pictures search and the texts it produces, checked against facts
// worked out by hand and against a search written here from the rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "picton/picton.h"

namespace quor {
namespace {

constexpr int kSun = 1, kMer = 2, kVen = 3, kMar = 4, kMoo = 10;

std::vector<Picture> all_pictures(const Placements& placement, double orb) {
  std::vector<Picture> found;
  search_pictures(
      placement, orb, [](int, int) { return true; },
      [&](const Picture& p) {
        found.push_back(p);
        return true;
      });
  return found;
}

std::vector<std::string> texts(const std::vector<Picture>& pictures) {
  std::vector<std::string> out;
  for (const Picture& p : pictures) out.push_back(picture_text(p));
  return out;
}

TEST(PictureArithmetic, SumsWrapAboveTheLastHundredthAndMidpointsTakeTheShorterArc) {
  struct Case {
    double a, b, sum, midpoint;
  };
  const Case cases[] = {
      {350, 30, 20, 10},          // over 360: sum wraps, midpoint on the short arc
      {30, 350, 20, 10},          // either order
      {10, 20, 30, 15},           //
      {200, 210, 50, 205},        // both past 180, close together: no turn
      {300, 100, 40, 20},         // the short arc crosses 0
      {190, 0.5, 190.5, 275.25},  // the short arc runs up through 270
      {100, 280, 20, 190},        // exactly opposed: the plain average
      {179.75, 179.75, 359.5, 179.75},
      {180, 179.99, 359.99, 179.995},  // 359.99 itself does not wrap
      {180, 180, 0, 180},              // 360 wraps to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
    EXPECT_NEAR(picture_sum(c.a, c.b), c.sum, 1e-9);
    EXPECT_NEAR(picture_midpoint(c.a, c.b), c.midpoint, 1e-9);
  }
  // Just above 359.99 the sum is taken down by a whole turn, below 0.
  EXPECT_NEAR(picture_sum(180, 179.995), -0.005, 1e-9);
}

// A corrupt record may hold numbers far beyond a turn (a stored single reaches
// about 1.7e38): their sum is still taken below 359.99 by its exact
// remainder, and a search over such a chart comes to its end. An alarm ends
// the test should the work never finish.
TEST(PictureArithmetic, SumsFarBeyondATurnGiveTheirRemainder) {
  alarm(20);
  for (const double huge : {1e20, 3.4e38, 6.33483e22, 4e9}) {
    SCOPED_TRACE(huge);
    const double rest = std::fmod(huge + 10, 360.0);
    EXPECT_NEAR(picture_sum(huge, 10), rest > 359.99 ? rest - 360 : rest, 1e-6);
  }
  // Beside three ordinary bodies, the corrupt Venus takes part only in sums
  // brought back into the circle; the other pictures are those of the
  // chart without it.
  Placements chart{};
  chart[kSun] = 10;
  chart[kMoo] = 20;
  chart[kMar] = 30;
  Placements corrupt = chart;
  corrupt[kVen] = 1.7e38F;
  std::vector<Picture> others;
  for (const Picture& p : all_pictures(corrupt, 1)) {
    if (p.a != kVen && p.b != kVen) {
      others.push_back(p);
      continue;
    }
    EXPECT_TRUE(p.sum) << picture_text(p);
    EXPECT_NE(p.c, kVen);
    EXPECT_GT(p.point, -0.01);
    EXPECT_LE(p.point, 359.99);
  }
  EXPECT_EQ(texts(others), texts(all_pictures(chart, 1)));
  alarm(0);
}

TEST(PictureSearch, SunMoonAndMarsGiveTheSumAndTheMidpointPicture) {
  Placements p{};
  p[kSun] = 10;
  p[kMoo] = 20;
  p[kMar] = 30;
  // The pairs come in order: Sun/Mar (1, 4) before Sun/Moo (1, 10). The
  // empty placements take part nowhere: Sun with an absent body would
  // otherwise sum to the Sun itself.
  EXPECT_EQ(texts(all_pictures(p, 1)),
            (std::vector<std::string>{"Sun / Mar = Moo  20AR00", "Sun + Moo = Mar  00TA00"}));
  // A placement below 0 is absent as well (Ven + Moo would make the Sun).
  p[kVen] = -10;
  EXPECT_EQ(all_pictures(p, 1).size(), 2u);
}

TEST(PictureSearch, AMidpointMayMeetTheTwoPlacementsItIsMadeOf) {
  Placements p{};
  p[kSun] = 100;
  p[kMer] = 101;
  EXPECT_EQ(texts(all_pictures(p, 1)),
            (std::vector<std::string>{"Sun / Mer = Sun  10CA30", "Sun / Mer = Mer  10CA30"}));
}

TEST(PictureSearch, DistancesAreNotWrappedAt360) {
  Placements p{};
  p[kSun] = 179.5f;
  p[kMer] = 180;  // sum 359.5
  p[kVen] = 0.3f;
  for (const Picture& picture : all_pictures(p, 1)) {
    EXPECT_FALSE(picture.a == kSun && picture.b == kMer && picture.c == kVen && picture.sum)
        << picture_text(picture);
  }
}

TEST(PictureSearch, PicturesOfAPairComeByThirdPlacementAndSumBeforeMidpoint) {
  Placements p{};
  p[kSun] = 10;
  p[kMer] = 350;  // sum 0, midpoint 0: both meet Venus
  p[kVen] = 0.5f;
  std::vector<Picture> found = all_pictures(p, 1);
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(picture_text(found[0]), "Sun + Mer = Ven  00AR00");
  EXPECT_EQ(picture_text(found[1]), "Sun / Mer = Ven  00AR00");

  Placements q{};
  q[kSun] = 10;
  q[kMer] = 30;  // sum 40 meets Mars, midpoint 20 meets Venus, which comes first
  q[kVen] = 20;
  q[kMar] = 40;
  found = all_pictures(q, 0.5);
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(picture_text(found[0]), "Sun / Mer = Ven  20AR00");
  EXPECT_EQ(picture_text(found[1]), "Sun + Mer = Mar  10TA00");
}

TEST(PictureSearch, EndsAtOnceOrAfterTheCurrentPair) {
  Placements p{};
  for (int k = 1; k <= 32; ++k) p[k] = 100 + 0.125f * static_cast<float>(k);
  // Every pair visited, absent or not; stopping at the third pair visits
  // no more.
  int pairs = 0;
  EXPECT_TRUE(search_pictures(
      Placements{}, 1,
      [&](int, int) {
        ++pairs;
        return true;
      },
      [](const Picture&) { return true; }));
  EXPECT_EQ(pairs, 496);
  pairs = 0;
  int pictures = 0;
  EXPECT_FALSE(search_pictures(
      p, 1, [&](int, int) { return ++pairs < 3; },
      [&](const Picture&) {
        ++pictures;
        return true;
      }));
  EXPECT_EQ(pairs, 3);

  // A "stop" from a picture lets the rest of that pair's candidates through.
  std::vector<Picture> found;
  EXPECT_FALSE(search_pictures(
      p, 10, [](int, int) { return true; },
      [&](const Picture& picture) {
        found.push_back(picture);
        return found.size() != 3;
      }));
  ASSERT_FALSE(found.empty());
  for (const Picture& picture : found) {
    EXPECT_EQ(picture.a, 1);
    EXPECT_EQ(picture.b, 2);
  }
  const std::vector<Picture> whole = all_pictures(p, 10);
  ASSERT_GT(whole.size(), found.size());
  EXPECT_TRUE(std::equal(found.begin(), found.end(), whole.begin()));
}

// --- An independent search, from the rules --------------------------------

constexpr const char* kNames[33] = {"",    "Sun", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "Nep",
                                    "Plu", "Moo", "Nod", "Jun", "Cer", "Pal", "Ves", "Chi", "Cup",
                                    "Had", "Zeu", "Kro", "Apo", "Adm", "Vul", "Pos", "Asc", "2nd",
                                    "3rd", "4th", "5th", "6th", "Vtx", "M.C"};
constexpr const char* kSigns[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                    "LI", "SC", "SA", "CP", "AQ", "PI"};

// Degrees within the sign, the sign, the minutes rounded without a carry.
std::string notation(double longitude) {
  const double a = std::fabs(longitude);
  const int whole = static_cast<int>(a);
  const int minutes = static_cast<int>(std::floor((a - whole) * 60 + 0.5));
  char text[8];
  std::snprintf(text, sizeof text, "%02d%s%02d", whole % 30, kSigns[whole / 30], minutes);
  return text;
}

std::vector<std::string> reference_search(const Placements& p, double orb) {
  std::vector<std::string> out;
  for (int a = 1; a <= 32; ++a) {
    for (int b = a + 1; b <= 32; ++b) {
      if (!(p[a] > 0) || !(p[b] > 0)) continue;
      const double x = p[a], y = p[b];
      double sum = x + y;
      if (sum > 359.99) sum -= 360;  // x + y < 720: one turn at most
      // The midpoint on the shorter arc: half-way, turned by half a circle
      // when the points are more than half a circle apart.
      double mid = (x + y) / 2;
      if (std::fabs(x - y) > 180) {
        mid += 180;
        if (mid >= 360) mid -= 360;
      }
      for (int c = 1; c <= 32; ++c) {
        if (!(p[c] > 0)) continue;
        const std::string pair = std::string(kNames[a]) + " ? " + kNames[b] + " = " + kNames[c];
        if (std::fabs(sum - p[c]) <= orb) {
          std::string line = pair;
          line[4] = '+';
          out.push_back(line + "  " + notation(sum));
        }
        if (std::fabs(mid - p[c]) <= orb) {
          std::string line = pair;
          line[4] = '/';
          out.push_back(line + "  " + notation(mid));
        }
      }
    }
  }
  return out;
}

TEST(PictureSearch, AgreesWithASearchWrittenFromTheRules) {
  std::mt19937 random(20261220);
  std::uniform_real_distribution<float> longitude(0.0f, 360.0f);
  std::uniform_int_distribution<int> absent(0, 5);
  const double orbs[] = {0.01, 0.5, 1, 2.5, 10};
  std::size_t total = 0;
  for (int chart = 0; chart < 120; ++chart) {
    Placements p{};
    for (int k = 1; k <= 32; ++k) p[k] = absent(random) == 0 ? 0.0f : longitude(random);
    const double orb = orbs[chart % 5];
    const std::vector<std::string> expected = reference_search(p, orb);
    ASSERT_EQ(texts(all_pictures(p, orb)), expected) << "chart " << chart << ", orb " << orb;
    total += expected.size();
  }
  EXPECT_GT(total, 5000u);  // the charts really had pictures to find
}

// --- Texts and layouts -------------------------------------------------------

TEST(PictureTexts, FileLinePairAndTitle) {
  EXPECT_EQ(pictures_file_line({kSun, kMoo, kMar, true, 30}),
            "\"Sun\",\"+\",\"Moo\",\"Mar\",\"00TA00\"\r\n");
  EXPECT_EQ(pictures_file_line({kSun, kMar, kMoo, false, 125.5}),
            "\"Sun\",\"/\",\"Mar\",\"Moo\",\"05LE30\"\r\n");
  EXPECT_EQ(pictures_file_line({31, 32, 26, false, 0}),
            "\"Vtx\",\"/\",\"M.C\",\"2nd\",\"00AR00\"\r\n");
  EXPECT_EQ(pair_text(1, 2), "[Sun  And  Mer]");
  EXPECT_EQ(pair_text(31, 32), "[Vtx  And  M.C]");
  EXPECT_EQ(chart_title("JOHN SMITH                    "), "\"JOHN SMITH\". ");
  EXPECT_EQ(chart_title("  A B                         "), "\"  A B\". ");
  EXPECT_EQ(chart_title(std::string(30, ' ')), "\"\". ");
}

TEST(PictureTexts, PageHeader) {
  EXPECT_EQ(page_header("\"JOHN SMITH\". ", 1, "C:\\DATA\\NATAL.DAT"),
            "Planetary Symmetry For Chart \"JOHN SMITH\". \r\n"
            "Allowable Deviation:  1.00   Data Table C:\\DATA\\NATAL.DAT\r\n" +
                std::string(72, '-') + "\r\n\r\n");
  EXPECT_EQ(
      page_header("\"X\". ", 0.125, "NATAL.DAT").substr(36),
      "Allowable Deviation:  0.13   Data Table NATAL.DAT\r\n" + std::string(72, '-') + "\r\n\r\n");
}

TEST(PicturePrinterLayout, TwoAPictureLineAndANewPageAfter55Lines) {
  PicturePrinter printer("H\r\n");
  EXPECT_EQ(printer.start(), "H\r\n");
  std::string printed = printer.start();
  EXPECT_EQ(printer.add("A"), "A    ");
  EXPECT_EQ(printer.add("B"), "B    \r\n");
  printed += "A    B    \r\n";
  for (int line = 2; line <= 55; ++line) {
    printed += printer.add("C");
    printed += printer.add("D");
  }
  EXPECT_EQ(printed.find('\f'), std::string::npos) << "55 complete lines fit a page";
  EXPECT_EQ(printer.add("E"), "E    ");
  EXPECT_EQ(printer.add("F"), "F    \r\n\fH\r\n");
  // The count starts again on the new page.
  for (int line = 1; line <= 55; ++line) {
    EXPECT_EQ(printer.add("G").find('\f'), std::string::npos);
    EXPECT_EQ(printer.add("H").find('\f'), std::string::npos);
  }
  printer.add("I");
  EXPECT_EQ(printer.add("J"), "J    \r\n\fH\r\n");
  EXPECT_EQ(printer.finish(), "\f");
}

TEST(PictureScreenLayout, TwoColumnsOf23AndTheFortySeventhOnANewPage) {
  ScreenPlace place;
  std::vector<std::pair<int, int>> places;
  std::vector<int> full_after;
  for (int n = 1; n <= 47; ++n) {
    places.emplace_back(place.row, place.column);
    if (place.advance()) full_after.push_back(n);
  }
  EXPECT_EQ(places[0], std::make_pair(2, 10));
  EXPECT_EQ(places[22], std::make_pair(24, 10));
  EXPECT_EQ(places[23], std::make_pair(2, 45));
  EXPECT_EQ(places[45], std::make_pair(24, 45));
  EXPECT_EQ(places[46], std::make_pair(2, 10));
  EXPECT_EQ(full_after, std::vector<int>{46});
}

TEST(OrbCheck, AboveZeroAndAtMostTen) {
  EXPECT_FALSE(orb_is_valid(0));
  EXPECT_FALSE(orb_is_valid(-1));
  EXPECT_FALSE(orb_is_valid(10.5));
  EXPECT_FALSE(orb_is_valid(10.01));
  EXPECT_TRUE(orb_is_valid(10));
  EXPECT_TRUE(orb_is_valid(0.01));
}

TEST(PicturesFileName, AFileNameInTheCurrentDirectory) {
  for (const char* name : {"PICS", "C:PICS", "1", "A1B2C3D4"}) {
    EXPECT_TRUE(pictures_file_name_valid(name)) << name;
  }
  for (const char* name : {"A:", ":", "1:X", "AB:CD", "C:D:E", "..\\X", "A/B"}) {
    EXPECT_FALSE(pictures_file_name_valid(name)) << name;
  }
}

}  // namespace
}  // namespace quor
