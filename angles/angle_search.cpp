/*
 * Compares the longitudes of chart points pair by pair, keeps the pairs that form an aspect within
 * its orb, and turns the result into text for screen and printer. Both searches filter points with
 * takes_part, hand each remaining pair to add_if_aspect, which matches the aspect and marks its
 * motion, and finish by sorting on the orb. The text functions work from the AspectFound entries
 * alone and need no chart. The report takes the number of entries listed on the screen to know
 * where to stop.
 */
#include "angles/angle_search.h"

#include <algorithm>
#include <cmath>

#include "common/lookup.h"
#include "lib/picture.h"

namespace quor {

namespace {

constexpr int kFirstHouseCusp = 26, kLastHouseCusp = 30;  // houses 2 to 6
constexpr int kLastPlanetPoint = 11;                      // the node
constexpr int kAscendant = 25, kMidheaven = 32;
constexpr std::string_view kEntryPicture = "\\ \\ \\ \\ \\ \\ ##.## !";
constexpr std::string_view kEntryGap = "    ";
constexpr std::string_view kReportTableLead = "From Data Table: ";
constexpr std::size_t kReportRuleWidth = 72;
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = 12;

// Daily motion in longitude of a placement: bodies carry it in BodyAux
// (0 when the calculation left it out), points carry none.
double daily_motion(const ChartRecord& chart, int placement) {
  // The range test must come first: only placements up to kBodyCount may index BodyAux, while a
  // search runs on to kPlacementCount.
  return placement <= kBodyCount ? chart.BodyAux[placement] : 0.0;
}

void add_if_aspect(std::vector<AspectFound>& found, const ChartRecord& one, int first,
                   const ChartRecord& two, int second, const Orbs& orbs) {
  const double a = one.Placement[first], b = two.Placement[second];
  const AspectMatch match = match_aspect(a, b, orbs);
  if (match.aspect < 0) return;
  const double speed_a = daily_motion(one, first), speed_b = daily_motion(two, second);
  // A motion of 0 stands for "not known", so one such point is enough to leave the mark blank;
  // motion_mark would otherwise take it for a point standing still.
  const char mark = speed_a != 0 && speed_b != 0
                        ? motion_mark(a, speed_a, b, speed_b, kAspects[match.aspect].angle)
                        : ' ';
  found.push_back({first, second, match.aspect, match.orb, mark});
}

// The sort has to be stable, because pairs with equal orbs are to stay in the order the search met
// them.
void sort_by_orb(std::vector<AspectFound>& found) {
  std::stable_sort(found.begin(), found.end(),
                   [](const AspectFound& x, const AspectFound& y) { return x.orb < y.orb; });
}

std::string quoted(std::string_view label) { return "\"" + std::string(label) + "\""; }

void add_page_heading(std::string& report, std::string_view heading, std::string_view table_file) {
  report += heading;
  report += kLineEnd;
  report += kReportTableLead;
  report += table_file;
  report += kLineEnd;
  report += std::string(kReportRuleWidth, '-');
  report += kLineEnd;
  report += kLineEnd;
}

}  // namespace

bool is_planet_point(int placement) {
  return (placement >= 1 && placement <= kLastPlanetPoint) || placement == kAscendant ||
         placement == kMidheaven;
}

bool takes_part(const ChartRecord& chart, int placement, AspectPoints points) {
  if (placement >= kFirstHouseCusp && placement <= kLastHouseCusp) return false;
  if (points == AspectPoints::planets && !is_planet_point(placement)) return false;
  return chart.Placement[placement] > 0;
}

// The reduced arc runs one way round the circle and may be the longer one: from 10 to 350 it is
// 340, which becomes 20, the same as from 350 to 10.
double separation(double a, double b) {
  const double arc = reduce360(b - a);
  return arc > 180 ? 360 - arc : arc;
}

AspectMatch match_aspect(double a, double b, const Orbs& orbs) {
  const double apart = separation(a, b);
  AspectMatch best;
  for (int i = 0; i < kAspectCount; ++i) {
    // Written as a negated test so that an orb that is not a number is skipped along with 0.
    if (!(orbs[i] > 0)) continue;
    const double off = std::fabs(apart - kAspects[i].angle);
    // The strict comparison keeps the earlier aspect on a tie. With orbs of 8 for both, a
    // separation of 52.5 is 7.5 from the sextile and from the semisquare, and the sextile wins
    // because it stands first in kAspects.
    if (off <= orbs[i] && (best.aspect < 0 || off < best.orb)) best = {i, off};
  }
  return best;
}

char motion_mark(double a, double speed_a, double b, double speed_b, double angle) {
  // The arc from a to b grows at the difference of the motions; the
  // separation follows it on the near side and runs against it past 180.
  const double arc = reduce360(b - a);
  const double arc_rate = speed_b - speed_a;
  double separation_rate;
  // At 0 the shorter arc can only open and at 180 it can only close, whichever point is faster, so
  // the sign is fixed here and not taken from the difference of the motions.
  if (arc == 0) {
    separation_rate = std::fabs(arc_rate);
  } else if (arc == 180) {
    separation_rate = -std::fabs(arc_rate);
  } else {
    separation_rate = arc < 180 ? arc_rate : -arc_rate;
  }
  // Signed distance from the exact angle: beyond it the orb follows the separation, short of it
  // the orb runs the other way. With a at 0 moving 1 and b at 118 moving 13, a trine is 2 short,
  // the arc grows by 12, the orb changes by -12 and the mark is 'A'.
  const double off = (arc > 180 ? 360 - arc : arc) - angle;
  // Exact, the orb can only grow.
  const double orb_rate = off > 0   ? separation_rate
                          : off < 0 ? -separation_rate
                                    : std::fabs(separation_rate);
  // Equal motions give a rate of 0: the orb does not shrink, so the mark is 'S'.
  return orb_rate < 0 ? 'A' : 'S';
}

std::vector<AspectFound> find_aspects(const ChartRecord& one, const Orbs& orbs,
                                      AspectPoints points) {
  std::vector<AspectFound> found;
  for (int first = 1; first <= kPlacementCount; ++first) {
    if (!takes_part(one, first, points)) continue;
    for (int second = first + 1; second <= kPlacementCount; ++second) {
      if (takes_part(one, second, points)) add_if_aspect(found, one, first, one, second, orbs);
    }
  }
  sort_by_orb(found);
  return found;
}

std::vector<AspectFound> find_aspects(const ChartRecord& one, const ChartRecord& two,
                                      const Orbs& orbs, AspectPoints points) {
  std::vector<AspectFound> found;
  for (int first = 1; first <= kPlacementCount; ++first) {
    if (!takes_part(one, first, points)) continue;
    // Starts at 1, not after first, since the two placements belong to different charts: a point
    // also meets its own counterpart, and each mixed pair is tried both ways round.
    for (int second = 1; second <= kPlacementCount; ++second) {
      if (takes_part(two, second, points)) add_if_aspect(found, one, first, two, second, orbs);
    }
  }
  sort_by_orb(found);
  return found;
}

std::string aspect_entry(const AspectFound& found) {
  // The mark needs a terminating zero because the string_view below finds its length by it; the
  // array lives until print_using has returned.
  const char mark[2] = {found.mark, '\0'};
  return print_using(kEntryPicture,
                     {kPlacementNames[found.first], kAspects[found.aspect].abbreviation,
                      kPlacementNames[found.second], found.orb, std::string_view(mark)});
}

std::string aspects_heading(std::string_view label_one) {
  return "Aspects For " + quoted(remove_trailing_blanks(label_one));
}

std::string aspects_heading(std::string_view label_one, std::string_view label_two) {
  return "Aspects Between " + quoted(remove_trailing_blanks(label_one)) + " And " +
         quoted(remove_trailing_blanks(label_two));
}

std::string aspects_heading(std::string_view label_one, std::string_view label_two,
                            std::size_t width) {
  std::string heading = aspects_heading(label_one, label_two);
  // Dropping the leading words comes before cutting, so the second label survives as far as the
  // width allows.
  if (heading.size() > width) {
    heading = quoted(remove_trailing_blanks(label_one)) + " And " +
              quoted(remove_trailing_blanks(label_two));
  }
  return heading.substr(0, width);
}

std::string aspects_count_line(int count) { return "Aspects Found:" + number_text(count); }

std::string aspects_report(std::string_view heading, std::string_view table_file,
                           const std::vector<AspectFound>& aspects, std::size_t listed) {
  // Keeps the indexing below within the vector when the caller passes a larger number.
  listed = std::min(listed, aspects.size());
  std::string report;
  add_page_heading(report, heading, table_file);
  int lines_on_page = 0;
  for (std::size_t i = 0; i < listed; i += 2) {
    // Tested before a line is written, so a list that exactly fills a page starts no empty one:
    // 110 entries make 55 lines, and only entry 111 brings the form feed and a new heading.
    if (lines_on_page == kReportLinesPerPage) {
      report += kFormFeed;
      add_page_heading(report, heading, table_file);
      lines_on_page = 0;
    }
    std::string line = aspect_entry(aspects[i]);
    // With an odd number listed, the last entry stands alone on its line.
    if (i + 1 < listed) line += std::string(kEntryGap) + aspect_entry(aspects[i + 1]);
    report += remove_trailing_blanks(line);
    report += kLineEnd;
    ++lines_on_page;
  }
  report += kLineEnd;
  report += aspects_count_line(static_cast<int>(aspects.size()));
  report += kLineEnd;
  report += kFormFeed;
  return report;
}

}  // namespace quor
