// The aspect search: the facts it must give, and its results against an
// independent computation from the rules over random charts.
#include "angles/angle_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

namespace quor {
namespace {

constexpr int kSun = 1, kMercury = 2, kMars = 4, kMoon = 10, kAscendant = 25, kMidheaven = 32;
constexpr int kConjunction = 0, kOpposition = 1, kTrine = 2, kSquare = 3, kQuincunx = 5,
              kSemisextile = 6, kSemisquare = 7;

Orbs default_orbs() { return orb_values(default_orb_texts()); }
Orbs all_orbs(double orb) {
  Orbs orbs;
  orbs.fill(orb);
  return orbs;
}

struct Placed {
  int placement;
  double longitude;
  double speed = 0;
};
ChartRecord chart_with(std::initializer_list<Placed> placed) {
  ChartRecord chart = blank_chart();
  for (const Placed& p : placed) {
    chart.Placement[p.placement] = static_cast<float>(p.longitude);
    if (p.placement <= kBodyCount) chart.BodyAux[p.placement] = static_cast<float>(p.speed);
  }
  return chart;
}

// --- Facts -------------------------------------------------------------------

TEST(AspectSearchTest, FactsOfTheAngleAndOrbTest) {
  struct Case {
    double a, b;
    Orbs orbs;
    int aspect;  // -1: none
    double orb;
  };
  Orbs trine_unused = default_orbs();
  trine_unused[kTrine] = 0;
  const Case kCases[] = {
      {10, 130, default_orbs(), kTrine, 0},
      // A conjunction of 20 and a semisextile of 10: neither within its orb.
      {350, 10, default_orbs(), -1, 0},
      {10, 10.5, default_orbs(), kConjunction, 0.5},
      {359.75, 0.25, default_orbs(), kConjunction, 0.5},
      {100, 279.5, default_orbs(), kOpposition, 0.5},
      {279.5, 100, default_orbs(), kOpposition, 0.5},
      // The orb's edge belongs to it.
      {10, 138, default_orbs(), kTrine, 8},
      {10, 138.5, default_orbs(), -1, 0},
      // Overlapping orbs: the closest aspect; on a tie the first of the table.
      {0, 37, all_orbs(15), kSemisextile, 7},
      {0, 40, all_orbs(15), kSemisquare, 5},
      {0, 37.5, all_orbs(15), kSemisextile, 7.5},
      {0, 142.5, all_orbs(15), kQuincunx, 7.5},
      // An orb of 0 takes its aspect out.
      {10, 130, trine_unused, -1, 0},
      {10, 100, all_orbs(0), -1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.a << " and " << c.b);
    const AspectMatch match = match_aspect(c.a, c.b, c.orbs);
    EXPECT_EQ(match.aspect, c.aspect);
    if (c.aspect >= 0) {
      EXPECT_DOUBLE_EQ(match.orb, c.orb);
    }
  }
}

TEST(AspectSearchTest, SeparationIsTheShorterArc) {
  EXPECT_DOUBLE_EQ(separation(10, 350), 20);
  EXPECT_DOUBLE_EQ(separation(350, 10), 20);
  EXPECT_DOUBLE_EQ(separation(0.5, 180.5), 180);
  EXPECT_DOUBLE_EQ(separation(90, 90), 0);
  EXPECT_DOUBLE_EQ(separation(370, 10), 0);  // a stored value past a whole turn
}

TEST(AspectSearchTest, AbsentPlacementsAndCuspsTwoToSixNeverTakePart) {
  // Every placement at 100 would conjoin every other; only the present
  // points other than the cusps of houses 2 to 6 may.
  ChartRecord one = chart_with({{kSun, 100}, {kMoon, 100.5}, {kMercury, 0}, {3, -5}});
  for (int cusp = 26; cusp <= 30; ++cusp) one.Placement[cusp] = 100;
  const std::vector<AspectFound> within = find_aspects(one, default_orbs());
  ASSERT_EQ(within.size(), 1u);
  EXPECT_EQ(within[0].first, kSun);
  EXPECT_EQ(within[0].second, kMoon);

  ChartRecord two = one;
  const std::vector<AspectFound> between = find_aspects(one, two, default_orbs());
  // Sun and Moon of chart one against Sun and Moon of chart two.
  ASSERT_EQ(between.size(), 4u);
  for (const AspectFound& found : between) {
    EXPECT_TRUE(found.first == kSun || found.first == kMoon);
    EXPECT_TRUE(found.second == kSun || found.second == kMoon);
  }
  for (int k = 26; k <= 30; ++k) EXPECT_FALSE(takes_part(one, k));
  EXPECT_TRUE(takes_part(one, kSun));
  EXPECT_FALSE(takes_part(one, kMercury));
  EXPECT_FALSE(takes_part(one, 3));
}

// The orb after a moment of motion, computed from the positions then.
char stepped_mark(double a, double va, double b, double vb, double angle) {
  auto off = [&](double t) {
    double apart = std::fabs(std::fmod(a + va * t - (b + vb * t), 360.0));
    if (apart > 180) apart = 360 - apart;
    return std::fabs(apart - angle);
  };
  return off(1e-6) < off(0) ? 'A' : 'S';
}

TEST(AspectSearchTest, ApplyingWhileTheFasterBodyIsBehindSeparatingPast) {
  struct Case {
    double a, va, b, vb;
    int aspect;
    char mark;
  };
  constexpr Case kCases[] = {
      {105, 1, 100, 13, kConjunction, 'A'},  // the Moon behind the Sun catches up
      {105, 1, 110, 13, kConjunction, 'S'},  // and then is past it
      {359, 1, 356, 13, kConjunction, 'A'},  // behind across 0 Aries
      {1, 1, 4, 13, kConjunction, 'S'},      // past across 0 Aries
      {10, 1, 15, -1, kConjunction, 'A'},    // retrograde towards the Sun
      {10, 1, 127, 0.5, kTrine, 'S'},        // the trine behind, falling away
      {10, 1, 133, 0.5, kTrine, 'A'},        // the trine ahead, closing
      {10, 1, 191, 0.5, kOpposition, 'A'},   // 179 apart, widening to 180
      {10, 1, 187, 0.5, kOpposition, 'S'},   // 177 apart, narrowing
      {10, 1, 10, 13, kConjunction, 'S'},    // exact: the orb can only grow
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.a << " at " << c.va << " and " << c.b << " at " << c.vb);
    const double angle = kAspects[c.aspect].angle;
    EXPECT_EQ(match_aspect(c.a, c.b, default_orbs()).aspect, c.aspect);
    EXPECT_EQ(motion_mark(c.a, c.va, c.b, c.vb, angle), c.mark);
    if (c.a != c.b) {
      EXPECT_EQ(stepped_mark(c.a, c.va, c.b, c.vb, angle), c.mark);
    }
  }
}

TEST(AspectSearchTest, NoMarkWithoutADailyMotionOnBothSides) {
  const ChartRecord chart = chart_with(
      {{kSun, 100, 1}, {kMoon, 102, 0}, {kMars, 162, 0.5}, {kAscendant, 190}, {kMidheaven, 0}});
  const std::vector<AspectFound> found = find_aspects(chart, default_orbs());
  // Sun Con Moo (the Moon has no motion), Sun Sex Mar (both move: closing),
  // Sun Squ Asc (a point), and more of the Moon, Mars and Ascendant.
  ASSERT_EQ(found.size(), 6u);
  for (const AspectFound& f : found) {
    const bool both_move = f.first == kSun && f.second == kMars;
    EXPECT_EQ(f.mark, both_move ? 'A' : ' ') << f.first << " " << f.second;
  }
}

// --- Against an independent computation ----------------------------------

struct Expected {
  int first, second, aspect;
  double orb;
  char mark;
};

double arc_between(double a, double b) {
  double best = 360;
  for (int turns = -1; turns <= 1; ++turns) best = std::min(best, std::fabs(a - b + 360 * turns));
  return best;
}

// The planets: the Sun to Pluto, the Moon and the node (1 to 11), the
// Ascendant (25) and the Midheaven (32).
std::vector<Expected> expected_aspects(const ChartRecord& one, const ChartRecord& two,
                                       bool within_one, const Orbs& orbs,
                                       bool planets_only = false) {
  auto present = [planets_only](const ChartRecord& chart, int k) {
    if (planets_only && k > 11 && k != 25 && k != 32) return false;
    return chart.Placement[k] > 0 && (k < 26 || k > 30);
  };
  std::vector<std::tuple<double, int, Expected>> found;
  int order = 0;
  for (int i = 1; i <= 32; ++i) {
    for (int j = within_one ? i + 1 : 1; j <= 32; ++j) {
      if (!present(one, i) || !present(two, j)) continue;
      const double a = one.Placement[i], b = two.Placement[j];
      const double apart = arc_between(a, b);
      int best = -1;
      double best_off = 1e9;
      for (int k = 0; k < 9; ++k) {
        const double off = std::fabs(apart - kAspects[k].angle);
        if (orbs[k] > 0 && off <= orbs[k] && off < best_off) {
          best = k;
          best_off = off;
        }
      }
      if (best < 0) continue;
      const double va = i <= 24 ? one.BodyAux[i] : 0, vb = j <= 24 ? two.BodyAux[j] : 0;
      const char mark = va != 0 && vb != 0 ? stepped_mark(a, va, b, vb, kAspects[best].angle) : ' ';
      found.push_back({best_off, order++, {i, j, best, best_off, mark}});
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
  });
  std::vector<Expected> result;
  for (const auto& f : found) result.push_back(std::get<2>(f));
  return result;
}

ChartRecord random_chart(std::mt19937& random) {
  std::uniform_real_distribution<float> longitude(0.001f, 359.999f), speed(-1.5f, 14.0f),
      chance(0, 1);
  ChartRecord chart = blank_chart();
  for (int k = 1; k <= kPlacementCount; ++k) {
    chart.Placement[k] = chance(random) < 0.15f ? 0.0f : longitude(random);
    if (k <= kBodyCount) chart.BodyAux[k] = chance(random) < 0.2f ? 0.0f : speed(random);
  }
  return chart;
}

Orbs random_orbs(std::mt19937& random) {
  std::uniform_int_distribution<int> hundredths(0, 1500);
  std::uniform_real_distribution<float> chance(0, 1);
  Orbs orbs;
  for (double& orb : orbs) orb = chance(random) < 0.15f ? 0 : hundredths(random) / 100.0;
  return orbs;
}

void expect_same(const std::vector<AspectFound>& found, const std::vector<Expected>& expected) {
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].first, expected[i].first);
    EXPECT_EQ(found[i].second, expected[i].second);
    EXPECT_EQ(found[i].aspect, expected[i].aspect);
    EXPECT_DOUBLE_EQ(found[i].orb, expected[i].orb);
    EXPECT_EQ(found[i].mark, expected[i].mark);
  }
}

TEST(AspectSearchTest, RandomChartsMatchTheRules) {
  std::mt19937 random(20261220);
  std::size_t total = 0;
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const ChartRecord one = random_chart(random), two = random_chart(random);
    const Orbs orbs = trial % 4 == 0 ? default_orbs() : random_orbs(random);
    const std::vector<AspectFound> within = find_aspects(one, orbs);
    expect_same(within, expected_aspects(one, one, true, orbs));
    const std::vector<AspectFound> between = find_aspects(one, two, orbs);
    expect_same(between, expected_aspects(one, two, false, orbs));
    expect_same(find_aspects(one, orbs, AspectPoints::planets),
                expected_aspects(one, one, true, orbs, true));
    expect_same(find_aspects(one, two, orbs, AspectPoints::planets),
                expected_aspects(one, two, false, orbs, true));
    total += within.size() + between.size();
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(total, 10000u);  // the trials reach well into the lists
}

// --- Texts -----------------------------------------------------------------

TEST(AspectTextTest, EntriesHeadingsAndCount) {
  EXPECT_EQ(aspect_entry({kSun, kMoon, kTrine, 2.15, 'A'}), "Sun Tri Moo  2.15 A");
  EXPECT_EQ(aspect_entry({kMars, kMidheaven, kConjunction, 12.5, 'S'}), "Mar Con M.C 12.50 S");
  EXPECT_EQ(aspect_entry({kMercury, kAscendant, kSquare, 0.004, ' '}), "Mer Squ Asc  0.00  ");
  EXPECT_EQ(aspects_heading("JOHN SMITH                    "), "Aspects For \"JOHN SMITH\"");
  EXPECT_EQ(aspects_heading("JOHN SMITH   ", "MARY JONES"),
            "Aspects Between \"JOHN SMITH\" And \"MARY JONES\"");
  // Where the whole heading does not fit, the labels alone.
  const std::string thirty_a(30, 'A'), thirty_b(30, 'B');
  EXPECT_EQ(aspects_heading("JOHN SMITH", "MARY JONES", 75),
            "Aspects Between \"JOHN SMITH\" And \"MARY JONES\"");
  EXPECT_EQ(aspects_heading(thirty_a, thirty_b, 75),
            "\"" + thirty_a + "\" And \"" + thirty_b + "\"");
  EXPECT_EQ(aspects_heading(thirty_a, thirty_b, 20).size(), 20u);
  EXPECT_EQ(aspects_count_line(12), "Aspects Found: 12");
  EXPECT_EQ(aspects_count_line(0), "Aspects Found: 0");
}

std::vector<AspectFound> numbered_aspects(int count) {
  std::vector<AspectFound> aspects;
  for (int i = 0; i < count; ++i) aspects.push_back({kSun, kMoon, kTrine, i / 100.0, 'S'});
  return aspects;
}

TEST(AspectReportTest, PrintedBytes) {
  const std::vector<AspectFound> aspects = {
      {kSun, kMoon, kTrine, 2.15, 'A'},
      {kMercury, kAscendant, kSquare, 0.5, ' '},
      {kMars, kMidheaven, kConjunction, 12.5, 'S'},
  };
  const std::string rule(72, '-');
  EXPECT_EQ(aspects_report("Aspects For \"JOHN SMITH\"", "C:\\DATA\\NATAL.DAT", aspects, 3),
            "Aspects For \"JOHN SMITH\"\r\n"
            "From Data Table: C:\\DATA\\NATAL.DAT\r\n" +
                rule +
                "\r\n"
                "\r\n"
                "Sun Tri Moo  2.15 A    Mer Squ Asc  0.50\r\n"
                "Mar Con M.C 12.50 S\r\n"
                "\r\n"
                "Aspects Found: 3\r\n"
                "\f");
  // A list ended early prints what was listed, and the count of all found.
  EXPECT_EQ(aspects_report("H", "T.DAT", aspects, 1),
            "H\r\nFrom Data Table: T.DAT\r\n" + rule +
                "\r\n\r\nSun Tri Moo  2.15 A\r\n\r\nAspects Found: 3\r\n\f");
  EXPECT_EQ(aspects_report("H", "T.DAT", {}, 0),
            "H\r\nFrom Data Table: T.DAT\r\n" + rule + "\r\n\r\n\r\nAspects Found: 0\r\n\f");
}

TEST(AspectReportTest, PageHeadingAgainAfterEvery55Lines) {
  auto count = [](const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  // 110 aspects fill 55 lines exactly: one page.
  const std::string one_page = aspects_report("HEAD", "T.DAT", numbered_aspects(110), 110);
  EXPECT_EQ(count(one_page, "HEAD\r\n"), 1u);
  EXPECT_EQ(count(one_page, "\f"), 1u);
  // The 56th line starts a second page with the heading.
  const std::string two_pages = aspects_report("HEAD", "T.DAT", numbered_aspects(111), 111);
  EXPECT_EQ(count(two_pages, "HEAD\r\n"), 2u);
  EXPECT_EQ(count(two_pages, "\f"), 2u);
  const std::size_t feed = two_pages.find('\f');
  const std::string first_page = two_pages.substr(0, feed);
  EXPECT_EQ(count(first_page, "\r\n"), 4u + 55u);
  EXPECT_EQ(two_pages.substr(feed + 1, 6), "HEAD\r\n");
  EXPECT_EQ(count(two_pages, "Aspects Found: 111\r\n"), 1u);
}

}  // namespace
}  // namespace quor
