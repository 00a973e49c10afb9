// The aspect search: which points of a chart take part, the aspect two
// points form within the orbs, whether it applies or separates, and the
// list of a run with its screen pages and printed report as FIVE shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "angles/orb_table.h"
#include "common/chart_record.h"

namespace quor {

// Which points a search takes: the planets (the Sun to Pluto, the Moon, the
// node, the Ascendant and the Midheaven: placements 1 to 11, 25 and 32), or
// all of them (the asteroids, Chiron, the Uranian points and the Vertex
// too).
enum class AspectPoints { planets, all };
bool is_planet_point(int placement);

// A placement takes part when it is present (above 0), is not one of the
// cusps of houses 2 to 6 (placements 26 to 30) and is one of the points
// searched.
bool takes_part(const ChartRecord& chart, int placement, AspectPoints points = AspectPoints::all);

// The shorter arc between two longitudes, 0 to 180 degrees.
double separation(double a, double b);

// The aspect two longitudes form: the index into kAspects of the closest
// aspect whose orb holds their separation (|separation - angle| <= orb; an
// orb of 0 is not used; on a tie the first in kAspects), or -1.
struct AspectMatch {
  int aspect = -1;
  double orb = 0;  // |separation - angle|
};
AspectMatch match_aspect(double a, double b, const Orbs& orbs);

// 'A' when the orb shrinks as both points move on at their daily motions,
// 'S' when it does not.
char motion_mark(double a, double speed_a, double b, double speed_b, double angle);

struct AspectFound {
  int first = 0;   // placement of chart one
  int second = 0;  // placement of chart one (one chart) or chart two
  int aspect = 0;  // index into kAspects
  double orb = 0;
  char mark = ' ';  // 'A', 'S', or ' ' when either point has no daily motion
};

// Every aspect within one chart (each pair once, the first point before the
// second in placement order), or between two (every point of chart one
// against every point of chart two); tightest orb first, pairs in search
// order among equal orbs. A point has a daily motion when it is a body
// (1 to 24) with a BodyAux not 0.
std::vector<AspectFound> find_aspects(const ChartRecord& one, const Orbs& orbs,
                                      AspectPoints points = AspectPoints::all);
std::vector<AspectFound> find_aspects(const ChartRecord& one, const ChartRecord& two,
                                      const Orbs& orbs, AspectPoints points = AspectPoints::all);

// "Sun Tri Moo  2.15 A": the first point, the aspect, the second point,
// the orb and the mark, 19 characters.
std::string aspect_entry(const AspectFound& found);

// "Aspects For "LABEL"", "Aspects Between "ONE" And "TWO"" (labels without
// their trailing blanks).
std::string aspects_heading(std::string_view label_one);
std::string aspects_heading(std::string_view label_one, std::string_view label_two);
// The heading on a line of `width` characters: the labels alone
// (""ONE" And "TWO"") when the whole heading is longer, cut when even they
// are.
std::string aspects_heading(std::string_view label_one, std::string_view label_two,
                            std::size_t width);

// "Aspects Found: 12", written after the list.
std::string aspects_count_line(int count);

// Screen layout of the list: two columns of 23 rows a page.
inline constexpr int kListFirstRow = 2, kListLastRow = 24;
inline constexpr int kListColumns[2] = {10, 45};
inline constexpr int kEntriesPerPage = 2 * (kListLastRow - kListFirstRow + 1);

// The printed report of the first `listed` aspects (all of them unless the
// list was ended early) and the count of all found: the page heading (the
// heading, the table's file name, a rule, an empty line), the entries two to
// a line, the heading again after every 55 lines, then an empty line, the
// count line and a form feed. Lines end in CR LF.
std::string aspects_report(std::string_view heading, std::string_view table_file,
                           const std::vector<AspectFound>& aspects, std::size_t listed);
inline constexpr int kReportLinesPerPage = 55;

}  // namespace quor
