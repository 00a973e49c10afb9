#include "wheel/wheel.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "common/time_texts.h"
#include "lib/characters.h"
#include "lib/files.h"

namespace quor::wheel {

namespace {

// --- What the wheel shows -------------------------------------------------------

// DejaVu Sans carries the planets', the asteroids' and the signs' glyphs.
constexpr const char* kFont = "DejaVu Sans";

// The glyph of each placement; the Uranian points have none and show their
// abbreviation. Index 1 to 32.
constexpr std::array<std::string_view, 33> kPlacementGlyphs = {
    "",
    "\u2609",                              // Sun
    "\u263F",                              // Mercury
    "\u2640",                              // Venus
    "\u2642",                              // Mars
    "\u2643",                              // Jupiter
    "\u2644",                              // Saturn
    "\u2645",                              // Uranus
    "\u2646",                              // Neptune
    "\u2647",                              // Pluto
    "\u263D",                              // Moon
    "\u260A",                              // lunar node
    "\u26B5",                              // Juno
    "\u26B3",                              // Ceres
    "\u26B4",                              // Pallas
    "\u26B6",                              // Vesta
    "\u26B7",                              // Chiron
    "",       "", "", "", "", "", "", "",  // Cupido to Poseidon
    "",       "", "", "", "", "",          // the cusps
    "",       "",                          // Vertex, Midheaven
};

constexpr std::array<std::string_view, 12> kSignGlyphs = {
    "\u2648", "\u2649", "\u264A", "\u264B", "\u264C", "\u264D",
    "\u264E", "\u264F", "\u2650", "\u2651", "\u2652", "\u2653",
};

struct Colour {
  double red, green, blue;
};
constexpr Colour kInk = {0.1, 0.1, 0.15};
constexpr Colour kLines = {0.35, 0.35, 0.4};
constexpr Colour kPaper = {1, 1, 1};
// Fire, earth, air, water, in the signs' order from Aries.
constexpr Colour kElementInk[4] = {
    {0.75, 0.15, 0.1}, {0.2, 0.45, 0.15}, {0.65, 0.5, 0.05}, {0.15, 0.3, 0.7}};
constexpr Colour kElementTint[4] = {
    {1.0, 0.93, 0.91}, {0.93, 0.97, 0.91}, {1.0, 0.98, 0.88}, {0.91, 0.94, 1.0}};

// Hard aspects red, soft ones blue, the minor ones lighter and dashed.
struct AspectStyle {
  Colour colour;
  bool dashed;
};
constexpr AspectStyle kAspectStyles[9] = {
    {{0.55, 0.45, 0.1}, false},  // conjunction
    {{0.8, 0.1, 0.1}, false},    // opposition
    {{0.1, 0.3, 0.8}, false},    // trine
    {{0.8, 0.1, 0.1}, false},    // square
    {{0.1, 0.3, 0.8}, false},    // sextile
    {{0.15, 0.55, 0.2}, true},   // quincunx
    {{0.15, 0.55, 0.2}, true},   // semisextile
    {{0.85, 0.45, 0.05}, true},  // semisquare
    {{0.85, 0.45, 0.05}, true},  // sesquiquadrate
};

// A placement without a glyph shows its abbreviation, smaller.
constexpr double kGlyphSize = 15, kAbbreviationSize = 10, kDegreeSize = 8;
constexpr double kSignSize = 20, kHouseNumberSize = 10, kAxisNameSize = 11;
constexpr double kLabelGap = 3;   // between two labels' boxes
constexpr double kLineGap = 1.5;  // between a label's glyph and its degrees
constexpr double kHouseNumberRadius = 150;
constexpr double kHouseRadius = 165;
constexpr double kSignRadius = 260;
constexpr double kAxisEndRadius = 286, kAxisNameRadius = 298;
constexpr double kConnectorRadius = 222;

constexpr int kAscendant = 25, kFirstCusp = 25, kVertex = 31, kMidheaven = 32;

// --- Angles ---------------------------------------------------------------------

// A stored longitude the wheel can draw: present (above 0) and a number.
bool drawable(float longitude) { return std::isfinite(longitude) && longitude > 0; }

// Into 0 up to 360; the remainder is exact, so a longitude of many turns
// keeps its place.
double reduced(double degrees) {
  const double remainder = std::fmod(degrees, 360.0);
  if (remainder >= 0) return remainder;
  return remainder + 360 < 360 ? remainder + 360 : 0;
}

struct Point {
  double x, y;
};

// The page's point at a radius and an angle (degrees against the clock
// from the right; the page's y runs down).
Point at(double radius, double angle) {
  const double radians = angle * std::numbers::pi / 180;
  return {kCentreX + radius * std::cos(radians), kCentreY - radius * std::sin(radians)};
}

// Where the chart's frame puts 0 Aries: the Ascendant at the left.
struct Frame {
  double ascendant = 0;  // the longitude at the left
  bool has_houses = false;
  double angle(double longitude) const { return reduced(longitude - ascendant + 180); }
};

Frame frame_of(const ChartRecord& chart) {
  Frame frame;
  if (drawable(chart.Placement[kAscendant])) frame.ascendant = reduced(chart.Placement[kAscendant]);
  frame.has_houses = true;
  for (int cusp = kFirstCusp; cusp < kFirstCusp + 6; ++cusp) {
    frame.has_houses = frame.has_houses && drawable(chart.Placement[cusp]);
  }
  return frame;
}

// --- Text -----------------------------------------------------------------------

void set_colour(cairo_t* cr, const Colour& colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

void set_font(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

struct Extents {
  double x_bearing = 0, y_bearing = 0, width = 0, height = 0;
};

Extents measure(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return {extents.x_bearing, extents.y_bearing, extents.width, extents.height};
}

// Text whose ink is centred on a point.
void show_centred(cairo_t* cr, const std::string& text, Point centre) {
  const Extents ink = measure(cr, text);
  cairo_move_to(cr, centre.x - ink.width / 2 - ink.x_bearing,
                centre.y - ink.height / 2 - ink.y_bearing);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);
}

void show_at(cairo_t* cr, const std::string& text, double x, double baseline) {
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);
}

std::string trimmed_text(std::string_view cp437) {
  const std::size_t end = cp437.find_last_not_of(' ');
  return utf8_of_cp437(end == std::string_view::npos ? "" : cp437.substr(0, end + 1));
}

// Whole minutes of an angle, cut. The allowance of a thousandth of a
// minute lets a value typed in whole minutes (12.2, stored as 12.1999998)
// keep its minute.
long long whole_minutes(double degrees) {
  return static_cast<long long>(std::floor(std::fabs(degrees) * 60 + 1e-3));
}

// "12♌34": degrees in the sign, its glyph and minutes, the minutes cut.
std::string degree_text(double longitude) {
  const long long minutes = whole_minutes(longitude) % (360 * 60);
  const int sign = static_cast<int>(minutes / (30 * 60));
  char degrees[8], rest[8];
  std::snprintf(degrees, sizeof degrees, "%02lld", minutes / 60 % 30);
  std::snprintf(rest, sizeof rest, "%02lld", minutes % 60);
  return degrees + std::string(kSignGlyphs[static_cast<std::size_t>(sign)]) + rest;
}

// --- The placements' labels -------------------------------------------------------

struct Label {
  int placement = 0;
  double angle = 0;   // of the exact longitude
  double placed = 0;  // where the label stands
  std::string glyph, degrees;
  Extents glyph_ink, degrees_ink;
  double width = 0, height = 0;
  double reach = 0;  // half the box's diagonal with half the gap
  double glyph_size = kGlyphSize;
};

void measure_label(cairo_t* cr, Label& label, double scale) {
  set_font(cr, label.glyph_size * scale);
  label.glyph_ink = measure(cr, label.glyph);
  set_font(cr, kDegreeSize * scale);
  label.degrees_ink = measure(cr, label.degrees);
  label.width = std::max(label.glyph_ink.width, label.degrees_ink.width);
  label.height = label.glyph_ink.height + kLineGap * scale + label.degrees_ink.height;
  label.reach = std::hypot(label.width, label.height) / 2 + kLabelGap / 2;
}

constexpr double kLabelRadius = (kLabelsOuterRadius + kLabelsInnerRadius) / 2;

// The least angle between the centres of two labels for their boxes to
// keep apart: the circles around the boxes do not meet.
double separation(const Label& a, const Label& b) {
  const double chord = (a.reach + b.reach) / (2 * kLabelRadius);
  return chord >= 1 ? 180 : 2 * std::asin(chord) * 180 / std::numbers::pi;
}

// Spreads the labels (sorted by angle) round the circle so that neighbours
// keep their separation, each as near its longitude as the crowd allows:
// the circle is cut at the widest gap, and labels that press on each other
// are moved as one group, centred on where its members want to be.
void spread(std::vector<Label>& labels) {
  const std::size_t count = labels.size();
  if (count < 2) {
    for (Label& label : labels) label.placed = label.angle;
    return;
  }
  std::size_t start = 0;
  double widest = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t before = (i + count - 1) % count;
    const double gap = reduced(labels[i].angle - labels[before].angle);
    if (gap > widest) widest = gap, start = i;
  }
  std::vector<Label*> order;
  std::vector<double> wanted;
  for (std::size_t k = 0; k < count; ++k) {
    Label* label = &labels[(start + k) % count];
    order.push_back(label);
    double angle = label->angle;
    while (!wanted.empty() && angle < wanted.back()) angle += 360;
    wanted.push_back(angle);
  }
  // offset[k]: from the first label of its group; groups[g]: its first label
  // and where that one stands.
  std::vector<double> offset(count, 0);
  struct Group {
    std::size_t first, last;
    double position;
  };
  std::vector<Group> groups;
  const auto centre = [&](const Group& group) {
    double sum = 0;
    for (std::size_t k = group.first; k <= group.last; ++k) sum += wanted[k] - offset[k];
    return sum / static_cast<double>(group.last - group.first + 1);
  };
  for (std::size_t k = 0; k < count; ++k) {
    groups.push_back({k, k, wanted[k]});
    while (groups.size() > 1) {
      Group& last = groups.back();
      Group& previous = groups[groups.size() - 2];
      const double needed = separation(*order[previous.last], *order[last.first]);
      const double previous_end = previous.position + offset[previous.last];
      if (previous_end + needed <= last.position) break;
      const double shift = offset[previous.last] + needed;
      for (std::size_t i = last.first; i <= last.last; ++i) offset[i] += shift;
      previous.last = last.last;
      groups.pop_back();
      groups.back().position = centre(groups.back());
    }
  }
  // The first and the last label meet across the cut: then all of them
  // form one group round the circle.
  const double first = groups.front().position + offset[groups.front().first];
  const double last = groups.back().position + offset[groups.back().last];
  if (first + 360 - last < separation(*order.back(), *order.front())) {
    for (std::size_t k = 1; k < count; ++k) {
      offset[k] = offset[k - 1] + separation(*order[k - 1], *order[k]);
    }
    groups = {{0, count - 1, 0}};
    groups.front().position = centre(groups.front());
  }
  for (const Group& group : groups) {
    for (std::size_t k = group.first; k <= group.last; ++k) {
      order[k]->placed = reduced(group.position + offset[k]);
    }
  }
}

// The labels of the present placements, measured and spread. Where they do
// not fit round the circle, or a box would leave the labels' ring, all are
// drawn smaller.
std::vector<Label> lay_out_labels(cairo_t* cr, const ChartRecord& chart, const Frame& frame,
                                  double& scale) {
  std::vector<Label> labels;
  for (int placement = 1; placement <= kPlacementCount; ++placement) {
    if (!has_label(placement) || !drawable(chart.Placement[placement])) continue;
    Label label;
    label.placement = placement;
    const double longitude = reduced(chart.Placement[placement]);
    label.angle = frame.angle(longitude);
    if (kPlacementGlyphs[placement].empty()) {
      label.glyph = std::string(kPlacementNames[placement]);
      label.glyph_size = kAbbreviationSize;
    } else {
      label.glyph = std::string(kPlacementGlyphs[placement]);
    }
    label.degrees = degree_text(longitude);
    const bool retrograde = placement <= kBodyCount &&
                            static_cast<std::size_t>(placement) <= chart.RetroFlag.size() &&
                            chart.RetroFlag[static_cast<std::size_t>(placement - 1)] == 'R';
    if (retrograde) label.degrees += " R";
    labels.push_back(std::move(label));
  }
  std::sort(labels.begin(), labels.end(),
            [](const Label& a, const Label& b) { return a.angle < b.angle; });
  constexpr double kRingHalfWidth = (kLabelsOuterRadius - kLabelsInnerRadius) / 2;
  for (scale = 1; scale > 0.2; scale *= 0.9) {
    double around = 0, reach = 0;
    for (Label& label : labels) measure_label(cr, label, scale);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      reach = std::max(reach, labels[i].reach);
      if (labels.size() > 1) around += separation(labels[i], labels[(i + 1) % labels.size()]);
    }
    if (around <= 360 && reach <= kRingHalfWidth) break;
  }
  spread(labels);
  return labels;
}

void draw_label(cairo_t* cr, const Label& label, double scale) {
  const Point centre = at(kLabelRadius, label.placed);
  const double top = centre.y - label.height / 2;
  set_colour(cr, kInk);
  set_font(cr, label.glyph_size * scale);
  show_at(cr, label.glyph, centre.x - label.glyph_ink.width / 2 - label.glyph_ink.x_bearing,
          top - label.glyph_ink.y_bearing);
  set_font(cr, kDegreeSize * scale);
  const double degrees_top = top + label.glyph_ink.height + kLineGap * scale;
  show_at(cr, label.degrees, centre.x - label.degrees_ink.width / 2 - label.degrees_ink.x_bearing,
          degrees_top - label.degrees_ink.y_bearing);
}

// The tick at the exact longitude, and a thin line from it towards its
// label where the label had to move.
void draw_tick(cairo_t* cr, const Label& label) {
  set_colour(cr, kInk);
  cairo_set_line_width(cr, 1.2);
  const Point outer = at(kTickOuterRadius, label.angle);
  const Point inner = at(kTickInnerRadius, label.angle);
  cairo_move_to(cr, outer.x, outer.y);
  cairo_line_to(cr, inner.x, inner.y);
  cairo_stroke(cr);
  set_colour(cr, kLines);
  cairo_set_line_width(cr, 0.5);
  const Point towards = at(kConnectorRadius, label.placed);
  cairo_move_to(cr, inner.x, inner.y);
  cairo_line_to(cr, towards.x, towards.y);
  cairo_stroke(cr);
}

// --- The rings, houses, axes and aspects --------------------------------------------

void draw_circle(cairo_t* cr, double radius) {
  cairo_new_path(cr);
  cairo_arc(cr, kCentreX, kCentreY, radius, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
}

void draw_radial(cairo_t* cr, double angle, double from, double to) {
  const Point a = at(from, angle), b = at(to, angle);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
}

void draw_zodiac(cairo_t* cr, const Frame& frame) {
  for (int sign = 0; sign < 12; ++sign) {
    // The sign's sector, from its first degree on against the clock.
    const double start = frame.angle(30.0 * sign) * std::numbers::pi / 180;
    const double end = start + std::numbers::pi / 6;
    cairo_new_path(cr);
    cairo_arc_negative(cr, kCentreX, kCentreY, kOuterRadius, -start, -end);
    cairo_arc(cr, kCentreX, kCentreY, kZodiacRadius, -end, -start);
    cairo_close_path(cr);
    set_colour(cr, kElementTint[sign % 4]);
    cairo_fill(cr);
    set_colour(cr, kElementInk[sign % 4]);
    set_font(cr, kSignSize);
    show_centred(cr, std::string(kSignGlyphs[static_cast<std::size_t>(sign)]),
                 at(kSignRadius, frame.angle(30.0 * sign + 15)));
  }
  set_colour(cr, kLines);
  cairo_set_line_width(cr, 1);
  draw_circle(cr, kOuterRadius);
  draw_circle(cr, kZodiacRadius);
  for (int degree = 0; degree < 360; degree += 5) {
    const double angle = frame.angle(degree);
    if (degree % 30 == 0) {
      cairo_set_line_width(cr, 1);
      draw_radial(cr, angle, kZodiacRadius, kOuterRadius);
    } else {
      cairo_set_line_width(cr, 0.5);
      draw_radial(cr, angle, kZodiacRadius, kZodiacRadius + (degree % 10 == 0 ? 7 : 4));
    }
  }
}

// Cusps 1 to 6 as stored, 7 to 12 opposite them.
std::array<double, 12> cusps_of(const ChartRecord& chart) {
  std::array<double, 12> cusps{};
  for (int house = 0; house < 6; ++house) {
    cusps[static_cast<std::size_t>(house)] = reduced(chart.Placement[kFirstCusp + house]);
    cusps[static_cast<std::size_t>(house + 6)] =
        reduced(cusps[static_cast<std::size_t>(house)] + 180);
  }
  return cusps;
}

void draw_houses(cairo_t* cr, const ChartRecord& chart, const Frame& frame) {
  set_colour(cr, kLines);
  cairo_set_line_width(cr, 0.75);
  draw_circle(cr, kHouseRadius);
  draw_circle(cr, kAspectRadius);
  if (!frame.has_houses) return;
  const std::array<double, 12> cusps = cusps_of(chart);
  set_font(cr, kHouseNumberSize);
  for (std::size_t house = 0; house < 12; ++house) {
    const double angle = frame.angle(cusps[house]);
    set_colour(cr, kLines);
    draw_radial(cr, angle, kAspectRadius, kZodiacRadius);
    // The number in the middle of the house, on the arc to the next cusp.
    const double width = reduced(cusps[(house + 1) % 12] - cusps[house]);
    set_colour(cr, kInk);
    show_centred(cr, std::to_string(house + 1),
                 at(kHouseNumberRadius, frame.angle(cusps[house] + width / 2)));
  }
}

// The Ascendant's and the Midheaven's axes, named at both ends.
void draw_axes(cairo_t* cr, const ChartRecord& chart, const Frame& frame) {
  struct Axis {
    int placement;
    const char* name;
    const char* opposite;
  };
  constexpr Axis kAxes[] = {{kAscendant, "AC", "DC"}, {kMidheaven, "MC", "IC"}};
  for (const Axis& axis : kAxes) {
    if (!drawable(chart.Placement[axis.placement])) continue;
    const double angle = frame.angle(reduced(chart.Placement[axis.placement]));
    set_colour(cr, kInk);
    cairo_set_line_width(cr, 2);
    draw_radial(cr, angle, kAspectRadius, kAxisEndRadius);
    cairo_set_line_width(cr, 1);
    draw_radial(cr, angle + 180, kAspectRadius, kAxisEndRadius);
    set_font(cr, kAxisNameSize, true);
    show_centred(cr, axis.name, at(kAxisNameRadius, angle));
    set_font(cr, kAxisNameSize);
    show_centred(cr, axis.opposite, at(kAxisNameRadius, angle + 180));
  }
}

void draw_aspects(cairo_t* cr, const ChartRecord& chart, const Frame& frame,
                  std::span<const WheelAspect> aspects) {
  const auto present = [&chart](int placement) {
    return placement >= 1 && placement <= kPlacementCount && drawable(chart.Placement[placement]);
  };
  cairo_set_line_width(cr, 0.9);
  for (const WheelAspect& aspect : aspects) {
    const int kind = static_cast<int>(aspect.kind);
    if (kind < 0 || kind >= 9 || !present(aspect.first) || !present(aspect.second)) continue;
    const AspectStyle& style = kAspectStyles[kind];
    const double dash[] = {4, 3};
    cairo_set_dash(cr, dash, style.dashed ? 2 : 0, 0);
    set_colour(cr, style.colour);
    const Point a = at(kAspectRadius, frame.angle(reduced(chart.Placement[aspect.first])));
    const Point b = at(kAspectRadius, frame.angle(reduced(chart.Placement[aspect.second])));
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
}

// --- The heading ------------------------------------------------------------------

std::string number_text(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A stored DDD.MM as the atlas writes places: "51.30 N", "0.07 W".
std::string place_text(const ChartRecord& chart) {
  const auto coordinate = [](float value, const char* positive, const char* negative) {
    if (!std::isfinite(value)) return std::string("?");
    return number_text("%.2f", std::fabs(value)) + " " + (value < 0 ? negative : positive);
  };
  return coordinate(chart.Latitude, "N", "S") + ", " + coordinate(chart.Longitude, "W", "E");
}

std::string zodiac_text(const ChartRecord& chart) {
  if (chart.Aux2 == 0) return "Tropical";
  if (!std::isfinite(chart.Aux2)) return "Sidereal";
  const long long minutes = whole_minutes(chart.Aux2);
  char text[64];
  std::snprintf(text, sizeof text, "Sidereal, Ayanamsa %lld\u00B0%02lld'", minutes / 60,
                minutes % 60);
  return text;
}

void draw_heading(cairo_t* cr, const ChartRecord& chart, const Frame& frame) {
  constexpr double kLeft = 24;
  set_colour(cr, kInk);
  set_font(cr, 17, true);
  show_at(cr, trimmed_text(chart.Name), kLeft, 38);
  set_font(cr, 11);
  char date[160];
  std::snprintf(date, sizeof date, "Date: %02d/%02d/%04d   Time: %s   Zone: %s", chart.Month,
                chart.Day, chart.Year,
                stored_time_text(chart.Time).value_or(number_text("%.2f", chart.Time)).c_str(),
                stored_zone_text(chart.Zone).value_or(number_text("%.2f", chart.Zone)).c_str());
  show_at(cr, date, kLeft, 60);
  show_at(cr, "Place: " + place_text(chart), kLeft, 78);
  const std::string houses = frame.has_houses ? "Houses: " + trimmed_text(chart.HouseSystem)
                                              : std::string("No House Cusps In This Chart");
  show_at(cr, houses + "   Zodiac: " + zodiac_text(chart), kLeft, 96);
}

// --- The one drawing routine, for every surface ----------------------------------------

void draw_wheel(cairo_t* cr, const ChartRecord& chart, std::span<const WheelAspect> aspects) {
  const Frame frame = frame_of(chart);
  set_colour(cr, kPaper);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  draw_heading(cr, chart, frame);
  draw_zodiac(cr, frame);
  draw_houses(cr, chart, frame);
  draw_aspects(cr, chart, frame, aspects);
  draw_axes(cr, chart, frame);
  double scale = 1;
  const std::vector<Label> labels = lay_out_labels(cr, chart, frame, scale);
  for (const Label& label : labels) draw_tick(cr, label);
  for (const Label& label : labels) draw_label(cr, label, scale);
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string failure_text(cairo_status_t status) {
  return std::string("The wheel could not be drawn: ") + cairo_status_to_string(status);
}

// Draws on the surface, finishes it (the bytes are complete only then) and
// reports the first failure of the drawing or the surface.
WheelDrawing finish(cairo_surface_t* surface, std::string& bytes, const ChartRecord& chart,
                    std::span<const WheelAspect> aspects) {
  WheelDrawing drawing;
  cairo_t* cr = cairo_create(surface);
  draw_wheel(cr, chart, aspects);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    drawing.reason = failure_text(status);
  } else {
    drawing.bytes = std::move(bytes);
  }
  return drawing;
}

}  // namespace

bool has_label(int placement) {
  return (placement >= 1 && placement <= kBodyCount) || placement == kVertex;
}

WheelDrawing draw_wheel_svg(const ChartRecord& chart, std::span<const WheelAspect> aspects) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(append_bytes, &bytes, kPageWidth, kPageHeight);
  return finish(surface, bytes, chart, aspects);
}

WheelDrawing draw_wheel_pdf(const ChartRecord& chart, std::span<const WheelAspect> aspects) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_bytes, &bytes, kPageWidth, kPageHeight);
  const std::string title = trimmed_text(chart.Name);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Quor-5.0");
  return finish(surface, bytes, chart, aspects);
}

std::string wheel_file_stem(std::string_view table_name, long long chart_number) {
  const std::size_t cut = table_name.find_last_of("/\\:");
  if (cut != std::string_view::npos) table_name.remove_prefix(cut + 1);
  std::string stem;
  for (const char c : table_name) {
    if (c == ' ') continue;
    stem += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return stem + "-" + std::to_string(chart_number);
}

WheelFiles write_wheel_files(const ChartRecord& chart, std::span<const WheelAspect> aspects,
                             std::string_view stem) {
  WheelFiles files;
  files.svg = std::string(stem) + ".SVG";
  files.pdf = std::string(stem) + ".PDF";
  const WheelDrawing svg = draw_wheel_svg(chart, aspects);
  if (!svg.reason.empty()) {
    files.reason = svg.reason;
    return files;
  }
  files.reason = write_file_atomically(files.svg, svg.bytes);
  if (!files.reason.empty()) return files;
  const WheelDrawing pdf = draw_wheel_pdf(chart, aspects);
  files.reason = pdf.reason.empty() ? write_file_atomically(files.pdf, pdf.bytes) : pdf.reason;
  return files;
}

}  // namespace quor::wheel
