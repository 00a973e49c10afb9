/*
 * Draws the charts of a demo table through the wheel code and checks the results by geometry
 * rather than against stored pictures. On the SVG side, drawn() renders a chart and read_svg()
 * turns the bytes back into text boxes and straight lines, which tick_angles() and texts_between()
 * then sort by their distance and angle from the wheel's centre. On the PDF side, the pages go
 * through pdfinfo and pdftotext, and the extracted words are searched. The tests that write files
 * or run those tools first create a Session, and they also need rsvg-convert, pdfinfo and
 * pdftotext to be on the path.
 */
#include "wheel/wheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

#include "tests/support/session.h"

namespace quor::wheel {
namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Cuts the table into consecutive records of kRecordLength bytes, with no header skipped. A
// shorter piece left at the end is ignored, since the loop runs only while a whole record still
// fits.
std::vector<ChartRecord> demo_charts() {
  const std::string bytes = file_bytes(QUOR_DEMO_TABLE);
  std::vector<ChartRecord> charts;
  for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
    RecordBytes record;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordLength, record.begin());
    charts.push_back(decode_chart(record));
  }
  return charts;
}

// Aspects of the ten planets found here with a few plain orbs, so each
// chart has lines of several kinds.
std::vector<WheelAspect> some_aspects(const ChartRecord& chart) {
  struct Angle {
    double degrees;
    AspectKind kind;
  };
  constexpr Angle kAngles[] = {{0, AspectKind::conjunction},
                               {60, AspectKind::sextile},
                               {90, AspectKind::square},
                               {120, AspectKind::trine},
                               {180, AspectKind::opposition}};
  std::vector<WheelAspect> aspects;
  for (int a = 1; a <= 10; ++a) {
    for (int b = a + 1; b <= 10; ++b) {
      // The remainder folds the difference into 0 to 180 whichever way round the circle is
      // shorter: 350 and 10 differ by 340, which becomes -20 and then 20.
      const double apart = std::fabs(std::remainder(chart.Placement[a] - chart.Placement[b], 360));
      for (const Angle& angle : kAngles) {
        // The angles lie at least 30 degrees apart and the orb is 6, so a pair yields at most one
        // aspect. A NaN longitude fails the comparison and yields none.
        if (std::fabs(apart - angle.degrees) <= 6) aspects.push_back({a, b, angle.kind});
      }
    }
  }
  return aspects;
}

std::string label_of(const ChartRecord& chart) {
  // Drops the blanks that pad the name. For a name of blanks alone, find_last_not_of gives npos,
  // and npos + 1 wraps to 0, so the label is empty.
  return chart.Name.substr(0, chart.Name.find_last_not_of(' ') + 1);
}

// --- Reading cairo's SVG back --------------------------------------------------------

struct Box {
  // Starts inside out, so the first point added sets all four sides, and a box that was given no
  // point can be told by left > right.
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  void add(double x, double y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  bool empty() const { return left > right; }
  bool overlaps(const Box& other) const {
    // The comparisons are strict, so boxes that merely share an edge do not count as overlapping.
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  double centre_x() const { return (left + right) / 2; }
  double centre_y() const { return (top + bottom) / 2; }
};

struct Line {
  double x1, y1, x2, y2;
  std::string stroke;  // "rgb(80%,10%,10%)"
};

// What the drawing holds: each run of text (the glyphs of one <g>, boxed by
// the points of their outlines) and each straight line of two points.
struct SvgContents {
  std::vector<Box> texts;
  std::vector<Line> lines;
};

std::string attribute(std::string_view element, std::string_view name) {
  // The leading blank makes the name match whole: a search for "d" must not stop at the end of
  // id="...". A missing attribute gives an empty string.
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string_view::npos) return "";
  const std::size_t start = at + key.size();
  return std::string(element.substr(start, element.find('"', start) - start));
}

// Expects path data with blanks between all its parts, as in "M 10 20 L 30 40", which gives 10,
// 20, 30, 40. Single letters are commands and are skipped; any other word has to begin with a
// number, or std::stod throws.
std::vector<double> numbers_of(std::string_view path) {
  std::vector<double> numbers;
  std::istringstream in{std::string(path)};
  for (std::string word; in >> word;) {
    if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]))) continue;
    numbers.push_back(std::stod(word));
  }
  return numbers;
}

// Walks the tags in file order with a little state: glyph outlines are collected from the symbols
// first, then each <use> inside a filled group looks its outline up by id. This relies on the
// symbols standing before the text that uses them.
SvgContents read_svg(const std::string& svg) {
  SvgContents contents;
  std::map<std::string, Box> glyphs;  // by symbol id, in glyph space
  std::size_t at = 0;
  const auto next_element = [&](std::size_t from) { return svg.find('<', from); };
  const std::size_t defs_end = svg.find("</defs>");
  Box run;
  bool in_run = false;
  for (at = next_element(0); at != std::string::npos; at = next_element(at + 1)) {
    const std::size_t end = svg.find('>', at);
    const std::string_view element(svg.data() + at, end - at + 1);
    if (element.starts_with("<symbol")) {
      const std::size_t path = svg.find("<path", at);
      const std::size_t path_end = svg.find('>', path);
      const std::vector<double> points =
          numbers_of(attribute(std::string_view(svg.data() + path, path_end - path + 1), "d"));
      Box box;
      // Curve control points are counted along with end points, so the box may be somewhat larger
      // than the visible glyph but does not cut any of it off.
      for (std::size_t i = 0; i + 1 < points.size(); i += 2) box.add(points[i], points[i + 1]);
      glyphs[attribute(element, "id")] = box;
    } else if (element.starts_with("<g style=\"fill:")) {
      run = Box{};
      in_run = true;
    } else if (element.starts_with("<use") && in_run) {
      // The substr drops the "#" in front of the id. An id not seen before gets a new empty Box
      // from the map and is then passed over like a blank.
      const Box& glyph = glyphs[attribute(element, "xlink:href").substr(1)];
      if (glyph.empty()) continue;  // a blank
      const double x = std::stod(attribute(element, "x")), y = std::stod(attribute(element, "y"));
      // A symbol's outline is relative to the glyph's origin, so the position given in <use>
      // shifts it onto the page.
      run.add(x + glyph.left, y + glyph.top);
      run.add(x + glyph.right, y + glyph.bottom);
    } else if (element.starts_with("</g>") && in_run) {
      // A group that held only blanks, or no glyphs, leaves the run empty and adds no text, so the
      // counts in the tests cover visible text only.
      if (!run.empty()) contents.texts.push_back(run);
      // Paths up to the end of <defs> are glyph outlines and other definitions, not lines on the
      // page, so only later ones are considered.
      in_run = false;
    } else if (element.starts_with("<path") && defs_end != std::string::npos && at > defs_end) {
      const std::vector<double> points = numbers_of(attribute(element, "d"));
      const std::string d = attribute(element, "d");
      // Two points make four numbers, as in "M 10 20 L 30 40". Circles, arcs and longer outlines
      // are left out here.
      if (points.size() != 4 || d.find('C') != std::string::npos) continue;
      const std::string style = attribute(element, "style");
      // The semicolon and colon keep stroke-width and its like from matching. The 8 used below is
      // the length of ";stroke:", so the colour runs from there to the next semicolon.
      const std::size_t stroke = style.find(";stroke:");
      const std::string colour =
          stroke == std::string::npos
              ? ""
              : style.substr(stroke + 8, style.find(';', stroke + 8) - stroke - 8);
      contents.lines.push_back({points[0], points[1], points[2], points[3], colour});
    }
  }
  return contents;
}

double radius_of(double x, double y) { return std::hypot(x - kCentreX, y - kCentreY); }
// The page angle of a point, degrees against the clock from the right.
double angle_of(double x, double y) {
  // Page y grows downwards, so it is subtracted from the centre's to make angles grow against the
  // clock. atan2 gives -180 to 180, and the negative half is moved up: a point straight below the
  // centre is -90, hence 270.
  const double degrees = std::atan2(kCentreY - y, x - kCentreX) * 180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}
// The shorter way round between two angles, 0 to 180, so that 359.95 and 0.05 are 0.1 apart and
// not 359.9.
double apart(double a, double b) { return std::fabs(std::remainder(a - b, 360)); }

// The placement ticks: straight lines from the tick circle's outside to
// its inside.
std::vector<double> tick_angles(const SvgContents& svg) {
  std::vector<double> angles;
  for (const Line& line : svg.lines) {
    const double r1 = radius_of(line.x1, line.y1), r2 = radius_of(line.x2, line.y2);
    // The order of the ends matters: a line drawn from the inner circle outwards would not be
    // counted as a tick.
    if (std::fabs(r1 - kTickOuterRadius) < 0.05 && std::fabs(r2 - kTickInnerRadius) < 0.05) {
      angles.push_back(angle_of(line.x1, line.y1));
      EXPECT_LT(apart(angle_of(line.x1, line.y1), angle_of(line.x2, line.y2)), 0.1);
    }
  }
  return angles;
}

// Picks texts by where the centre of their box falls, so a text may reach over the ring's edge and
// still be found.
std::vector<Box> texts_between(const SvgContents& svg, double inner, double outer) {
  std::vector<Box> found;
  for (const Box& box : svg.texts) {
    const double r = radius_of(box.centre_x(), box.centre_y());
    if (r > inner && r < outer) found.push_back(box);
  }
  return found;
}

std::vector<int> labelled_placements(const ChartRecord& chart) {
  std::vector<int> placements;
  for (int p = 1; p <= kPlacementCount; ++p) {
    // A longitude of zero or less means the placement is absent from the chart, and a NaN fails
    // the comparison too. Such placements are expected to have neither tick nor label.
    if (has_label(p) && chart.Placement[p] > 0) placements.push_back(p);
  }
  return placements;
}

SvgContents drawn(const ChartRecord& chart, std::span<const WheelAspect> aspects = {}) {
  const WheelDrawing drawing = draw_wheel_svg(chart, aspects);
  // Does not stop the test, so after a failed drawing the caller goes on with whatever read_svg
  // finds in the bytes.
  EXPECT_EQ(drawing.reason, "");
  return read_svg(drawing.bytes);
}

// Each placement's tick at (longitude - Ascendant + 180) degrees, matched
// one to one within a tenth of a degree.
void expect_ticks_at_longitudes(const ChartRecord& chart, double reference) {
  std::vector<double> ticks = tick_angles(drawn(chart));
  const std::vector<int> placements = labelled_placements(chart);
  ASSERT_EQ(ticks.size(), placements.size()) << label_of(chart);
  for (int p : placements) {
    // The 180 puts the reference at the left of the wheel, and the 720 keeps the sum positive for
    // fmod. Longitude 10 with reference 280 gives 630, hence 270.
    const double wanted = std::fmod(chart.Placement[p] - reference + 180 + 720, 360);
    const auto nearest = std::min_element(ticks.begin(), ticks.end(), [&](double a, double b) {
      return apart(a, wanted) < apart(b, wanted);
    });
    EXPECT_LT(apart(*nearest, wanted), 0.1) << label_of(chart) << " placement " << p;
    // A tick once matched is taken out, so two placements close together cannot both claim it. The
    // equal counts asserted above mean there is still a tick left for each placement in the loop.
    ticks.erase(nearest);
  }
}

void expect_labels_apart(const ChartRecord& chart) {
  const SvgContents svg = drawn(chart);
  const std::vector<Box> labels = texts_between(svg, kLabelsInnerRadius, kLabelsOuterRadius);
  // A glyph (or abbreviation) and a line of degrees for each placement.
  ASSERT_EQ(labels.size(), 2 * labelled_placements(chart).size()) << label_of(chart);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      ASSERT_FALSE(labels[i].overlaps(labels[j]))
          << label_of(chart) << ": texts " << i << ", " << j;
    }
  }
  for (const Box& box : labels) {
    // Tests all four corners, since the one nearest the centre depends on where around the wheel
    // the label stands. The inner edge has a slack of 2; the outer one has none, so labels stay
    // clear of the ticks.
    for (double x : {box.left, box.right}) {
      for (double y : {box.top, box.bottom}) {
        EXPECT_GT(radius_of(x, y), kLabelsInnerRadius - 2) << label_of(chart);
        EXPECT_LT(radius_of(x, y), kTickInnerRadius) << label_of(chart);
      }
    }
  }
}

// Works on a copy, so the caller's chart keeps its cusps. Index 25 is the Ascendant, which means
// the wheel loses its reference point along with the houses.
ChartRecord without_cusps(ChartRecord chart) {
  for (int cusp = 25; cusp <= 30; ++cusp) chart.Placement[cusp] = 0;
  return chart;
}

// Eight bodies within ten degrees, the rest where the first chart has them.
ChartRecord crowded_chart() {
  ChartRecord chart = demo_charts().at(0);
  // Longitudes run from 100 to 108.75 in steps of 1.25.
  for (int body = 1; body <= 8; ++body) chart.Placement[body] = 100.0f + 1.25f * (body - 1);
  return chart;
}

// --- The tests ---------------------------------------------------------------------

TEST(WheelTest, DemoChartsRenderAndReadBack) {
  // The drawings, the helper files and the shell commands all use bare file names, so the session
  // has to exist before the first file is written.
  testing::Session session;
  const std::vector<ChartRecord> charts = demo_charts();
  ASSERT_EQ(charts.size(), 16u);
  for (std::size_t number = 1; number <= charts.size(); ++number) {
    const ChartRecord& chart = charts[number - 1];
    const std::string stem = "DEMO-" + std::to_string(number);
    const std::vector<WheelAspect> aspects = some_aspects(chart);
    const WheelFiles files = write_wheel_files(chart, aspects, stem);
    ASSERT_EQ(files.reason, "") << stem;
    EXPECT_EQ(files.svg, stem + ".SVG");
    EXPECT_EQ(files.pdf, stem + ".PDF");
    const std::string svg = session.read_file(files.svg);
    EXPECT_TRUE(svg.starts_with("<?xml")) << stem;
    // An independent renderer parses the XML and draws it.
    const std::string render = "rsvg-convert " + files.svg + " -o " + stem + ".PNG 2>&1";
    EXPECT_EQ(std::system(render.c_str()), 0) << stem;
    EXPECT_TRUE(session.read_file(stem + ".PNG").starts_with("\x89PNG")) << stem;
    const std::string info = "pdfinfo " + files.pdf + " > info.txt 2>&1";
    EXPECT_EQ(std::system(info.c_str()), 0) << stem;
    const std::string info_text = session.read_file("info.txt");
    const std::size_t pages = info_text.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info_text;
    // Skips "Pages:" and the blanks after it, then takes two characters. Including the line end
    // tells one page from 10 or 12.
    EXPECT_EQ(info_text.substr(info_text.find_first_not_of(' ', pages + 6), 2), "1\n");
    const std::string text = "pdftotext " + files.pdf + " text.txt 2>&1";
    // Stops the test on failure, because text.txt is reused for each chart and could still hold
    // the words of the previous one.
    ASSERT_EQ(std::system(text.c_str()), 0) << stem;
    EXPECT_NE(session.read_file("text.txt").find(label_of(chart)), std::string::npos) << stem;
  }
}

TEST(WheelTest, EachTickStandsAtItsLongitudeFromTheAscendant) {
  for (const ChartRecord& chart : demo_charts()) {
    expect_ticks_at_longitudes(chart, chart.Placement[25]);
  }
  // Neighbours 1.25 degrees apart are well beyond the 0.1 tolerance, so a tick moved aside to make
  // room for its label would be noticed.
  expect_ticks_at_longitudes(crowded_chart(), crowded_chart().Placement[25]);
}

TEST(WheelTest, AChartWithoutCuspsHasAriesAtTheLeftAndNoHouses) {
  const ChartRecord plain = demo_charts().at(3);
  const ChartRecord chart = without_cusps(plain);
  // With no Ascendant the reference is 0, so longitude 0, the start of Aries, falls at 180, the
  // left of the wheel.
  expect_ticks_at_longitudes(chart, 0);
  // The house numbers stand in their ring only where there are houses.
  EXPECT_EQ(texts_between(drawn(plain), kAspectRadius, 165).size(), 12u);
  EXPECT_EQ(texts_between(drawn(chart), kAspectRadius, 165).size(), 0u);
  // The sign ring begins at the left: Aries's glyph 15 degrees below it.
  const std::vector<Box> signs = texts_between(drawn(chart), kZodiacRadius, kOuterRadius);
  ASSERT_EQ(signs.size(), 12u);
  // The middle of Aries is longitude 15, and 15 + 180 is 195. The tolerance is wider than for
  // ticks because the centre of a glyph's box need not be the point it was placed by. Only the
  // position is checked, not which sign's glyph stands there.
  EXPECT_TRUE(std::any_of(signs.begin(), signs.end(), [](const Box& box) {
    return apart(angle_of(box.centre_x(), box.centre_y()), 195) < 1.5;
  }));
  // The Ascendant alone (cusps switched off): at the left, still no houses.
  ChartRecord ascendant_only = chart;
  // Cusps 26 to 30 stay zero, so the wheel is turned by the Ascendant while the houses remain
  // absent.
  ascendant_only.Placement[25] = plain.Placement[25];
  expect_ticks_at_longitudes(ascendant_only, plain.Placement[25]);
  EXPECT_EQ(texts_between(drawn(ascendant_only), kAspectRadius, 165).size(), 0u);
}

TEST(WheelTest, LabelsNeverOverlap) {
  for (const ChartRecord& chart : demo_charts()) expect_labels_apart(chart);
  expect_labels_apart(crowded_chart());
  // Every label of the chart in one sign.
  ChartRecord packed = demo_charts().at(0);
  for (int p = 1; p <= kPlacementCount; ++p) {
    // This also fills placements the demo chart leaves at zero, so every placement that has_label
    // accepts must find room at once.
    if (has_label(p)) packed.Placement[p] = 200.0f + 0.25f * static_cast<float>(p);
  }
  expect_labels_apart(packed);
}

TEST(WheelTest, GlyphsDegreesAndRetrogradesInTheText) {
  // LONDON NOON 1 JAN 1950: Sun 280.51437 (10 Capricorn 30), Saturn
  // 169.43555 retrograde (19 Virgo 26), Cupido 175.17435 (25 Virgo 10).
  const ChartRecord chart = demo_charts().at(0);
  const WheelDrawing pdf = draw_wheel_pdf(chart, {});
  ASSERT_EQ(pdf.reason, "");
  testing::Session session;
  session.write_file("ONE.PDF", pdf.bytes);
  ASSERT_EQ(std::system("pdftotext ONE.PDF text.txt"), 0);
  const std::string text = session.read_file("text.txt");
  for (std::string_view wanted : {"\u2609",
                                  "10\u2651"
                                  "30",
                                  "\u2644",
                                  "19\u264D"
                                  "26 R",
                                  "Cup",
                                  "25\u264D"
                                  "10",
                                  "Date: 01/01/1950", "Time: 12:00:00", "Zone: 0h00m",
                                  "Place: 51.30 N, 0.07 W", "Houses: Placidus",
                                  "Zodiac: Tropical", "AC", "MC"}) {
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
  }
  ChartRecord sidereal = without_cusps(chart);
  // 0.2 of a degree is 12 minutes. Binary floating point holds 23.2 only nearly, and the text must
  // still say 12 and not 11.
  sidereal.Aux2 = 23.2;
  session.write_file("TWO.PDF", draw_wheel_pdf(sidereal, {}).bytes);
  ASSERT_EQ(std::system("pdftotext TWO.PDF text.txt"), 0);
  const std::string sidereal_text = session.read_file("text.txt");
  EXPECT_NE(sidereal_text.find("Zodiac: Sidereal, Ayanamsa 23\u00B012'"), std::string::npos)
      << sidereal_text;
  EXPECT_NE(sidereal_text.find("No House Cusps"), std::string::npos) << sidereal_text;

  // The time as the clock showed it and the zone in words, as ONE shows
  // them: 9:15:45 is stored as 9.2625 hours; 5.5 hours East as -5.5.
  ChartRecord india = chart;
  // 0.2625 of an hour is 15.75 minutes, and 0.75 of a minute is 45 seconds. The float is only
  // close to 9.2625, yet the seconds must come out exact.
  india.Time = 9.2625F;
  india.Zone = -5.5F;
  session.write_file("THREE.PDF", draw_wheel_pdf(india, {}).bytes);
  ASSERT_EQ(std::system("pdftotext THREE.PDF text.txt"), 0);
  const std::string india_text = session.read_file("text.txt");
  EXPECT_NE(india_text.find("Time: 9:15:45"), std::string::npos) << india_text;
  EXPECT_NE(india_text.find("Zone: 5h30m East"), std::string::npos) << india_text;
}

TEST(WheelTest, AspectLinesJoinTheirPlacementsColouredByKind) {
  const ChartRecord chart = demo_charts().at(0);
  const WheelAspect aspects[] = {
      {1, 10, AspectKind::opposition}, {2, 4, AspectKind::trine},       {3, 5, AspectKind::square},
      {1, 0, AspectKind::trine},       {1, 26 + 40, AspectKind::trine},  // no such placement
  };
  std::vector<Line> drawn_aspects;
  for (const Line& line : drawn(chart, aspects).lines) {
    // Both ends must lie on the aspect circle, which separates aspect lines from the wheel's other
    // straight lines.
    if (std::fabs(radius_of(line.x1, line.y1) - kAspectRadius) < 0.05 &&
        std::fabs(radius_of(line.x2, line.y2) - kAspectRadius) < 0.05) {
      drawn_aspects.push_back(line);
    }
  }
  // Five aspects go in and three lines come out: placements 0 and 66 do not exist, and their
  // aspects must be dropped without spoiling the drawing.
  ASSERT_EQ(drawn_aspects.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The 540 is the half turn to the left plus a full turn to keep fmod's argument positive.
    // Comparing by index also requires the lines to appear in the order given, each running from
    // its first placement to its second.
    const double from =
        std::fmod(chart.Placement[aspects[i].first] - chart.Placement[25] + 540, 360);
    const double to =
        std::fmod(chart.Placement[aspects[i].second] - chart.Placement[25] + 540, 360);
    EXPECT_LT(apart(angle_of(drawn_aspects[i].x1, drawn_aspects[i].y1), from), 0.1);
    EXPECT_LT(apart(angle_of(drawn_aspects[i].x2, drawn_aspects[i].y2), to), 0.1);
  }
  EXPECT_EQ(drawn_aspects[0].stroke, drawn_aspects[2].stroke);  // opposition, square
  EXPECT_NE(drawn_aspects[0].stroke, drawn_aspects[1].stroke);  // opposition, trine
}

// A corrupt record draws what it can: no number that is not one reaches
// the file, and longitudes of several turns stand where their remainder
// does.
TEST(WheelTest, OddLongitudesDrawWithoutHarm) {
  ChartRecord chart = demo_charts().at(0);
  chart.Placement[1] = std::nanf("");
  chart.Placement[2] = std::numeric_limits<float>::infinity();
  chart.Placement[3] = -5;
  chart.Placement[4] = 720.5f;
  // Finite but close to the largest float. Subtracting 360 again and again would not change it, so
  // only a true remainder brings it into the circle.
  chart.Placement[5] = 3e38f;
  chart.Placement[25] = std::nanf("");
  chart.Time = std::numeric_limits<float>::infinity();
  chart.Aux2 = std::nan("");
  // Control characters and bytes above ASCII, padded with blanks to 30 characters.
  chart.Name = std::string("\x01\x02\xFF\xE1\x81", 5) + std::string(25, ' ');
  const WheelDrawing svg = draw_wheel_svg(chart, some_aspects(chart));
  ASSERT_EQ(svg.reason, "");
  // Printed as text, such values read "nan" or "inf", so a search of the whole file finds one in
  // any coordinate.
  EXPECT_EQ(svg.bytes.find("nan"), std::string::npos);
  EXPECT_EQ(svg.bytes.find("inf"), std::string::npos);
  const std::vector<double> ticks = tick_angles(read_svg(svg.bytes));
  EXPECT_TRUE(
      std::any_of(ticks.begin(), ticks.end(), [](double a) { return apart(a, 180.5) < 0.1; }));
  EXPECT_EQ(draw_wheel_pdf(chart, {}).reason, "");
}

TEST(WheelTest, FilesReplaceTheirNamesWholeOrReportWhy) {
  testing::Session session;
  const ChartRecord chart = demo_charts().at(8);
  session.write_file("DEMO-9.SVG", "an old drawing");
  WheelFiles files = write_wheel_files(chart, {}, "DEMO-9");
  ASSERT_EQ(files.reason, "");
  EXPECT_TRUE(session.read_file("DEMO-9.SVG").starts_with("<?xml"));
  EXPECT_TRUE(session.read_file("DEMO-9.PDF").starts_with("%PDF"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(session.directory())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Compares the whole directory, so a temporary file left behind by the writing would fail the
  // test as well.
  EXPECT_EQ(names, (std::vector<std::string>{"DEMO-9.PDF", "DEMO-9.SVG"}));

  // A directory that already bears the target's name makes the write fail. The SVG is written
  // before the PDF, so here it is complete and stays.
  std::filesystem::create_directory(session.directory() / "DEMO-10.PDF");
  files = write_wheel_files(chart, {}, "DEMO-10");
  EXPECT_EQ(files.reason, "Cannot write DEMO-10.PDF: Is a directory");
  EXPECT_TRUE(session.read_file("DEMO-10.SVG").starts_with("<?xml"));
  std::filesystem::create_directory(session.directory() / "DEMO-11.SVG");
  files = write_wheel_files(chart, {}, "DEMO-11");
  EXPECT_EQ(files.reason, "Cannot write DEMO-11.SVG: Is a directory");
  // Once the SVG has failed, the PDF is not written at all.
  EXPECT_FALSE(session.has_file("DEMO-11.PDF"));
}

TEST(WheelTest, FileStemsAreTheTableAndChart) {
  struct Case {
    std::string_view table;
    long long number;
    std::string_view stem;
  };
  // The stem keeps what follows the last slash, backslash or drive colon, in capitals and without
  // blanks, then adds a hyphen and the chart number. 40000 shows that numbers beyond a signed
  // 16-bit range are kept whole.
  const Case cases[] = {
      {"DEMO", 9, "DEMO-9"},     {"demo", 12, "DEMO-12"}, {"C:\\DATA\\NATAL", 3, "NATAL-3"},
      {"C:NATAL", 2, "NATAL-2"}, {"../up", 1, "UP-1"},    {"MY TABLE", 40000, "MYTABLE-40000"},
  };
  for (const Case& c : cases) EXPECT_EQ(wheel_file_stem(c.table, c.number), c.stem) << c.table;
}

}  // namespace
}  // namespace quor::wheel
