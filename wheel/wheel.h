// The chart wheel: one chart drawn as a picture, written as an SVG and a
// PDF file. The zodiac ring with its signs, the Ascendant at the left, the
// house cusps and the Midheaven, each placement at its longitude with its
// glyph, degree and sign, and the aspects inside.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/chart_record.h"

namespace quor::wheel {

// The aspects as the orb table orders them, so an index into that table
// is the kind.
enum class AspectKind : int {
  conjunction,
  opposition,
  trine,
  square,
  sextile,
  quincunx,
  semisextile,
  semisquare,
  sesquiquadrate,
};

// One aspect line: two placements (1 to 32) of the chart and their aspect.
// A line whose placement is not present in the chart is not drawn.
struct WheelAspect {
  int first = 0;
  int second = 0;
  AspectKind kind = AspectKind::conjunction;
};

// The page, in points, and the wheel's circles around its centre. On the
// page a longitude stands at the angle (longitude - Ascendant + 180)
// degrees, counted against the clock from the right, so the Ascendant is
// at the left and the houses run down from it; a chart without an
// Ascendant has 0 Aries at the left.
inline constexpr double kPageWidth = 640, kPageHeight = 760;
inline constexpr double kCentreX = 320, kCentreY = 430;
inline constexpr double kOuterRadius = 280;   // the zodiac ring's outside
inline constexpr double kZodiacRadius = 240;  // its inside
// Each placement's tick at its exact longitude, just inside the ring.
inline constexpr double kTickOuterRadius = 240, kTickInnerRadius = 228;
// The placements' labels stand between these circles.
inline constexpr double kLabelsOuterRadius = 220, kLabelsInnerRadius = 168;
inline constexpr double kAspectRadius = 135;  // the aspect lines' circle

// The placements that get a tick and a label: the 24 bodies and the
// Vertex, where present (above 0). The Ascendant and the Midheaven are
// drawn as the axes, the other cusps as lines.
bool has_label(int placement);

// A drawing in the bytes of its file, or the reason it failed.
struct WheelDrawing {
  std::string bytes;
  std::string reason;  // empty when drawn
};
WheelDrawing draw_wheel_svg(const ChartRecord& chart, std::span<const WheelAspect> aspects);
WheelDrawing draw_wheel_pdf(const ChartRecord& chart, std::span<const WheelAspect> aspects);

// "DEMO-9": the table's name (blanks and any directory or drive left out,
// in capitals) and the chart's number.
std::string wheel_file_stem(std::string_view table_name, long long chart_number);

// Writes stem + ".SVG" and stem + ".PDF" (DOS names), each replacing a
// file of its name whole or not at all. The reason names the file that
// could not be written; a PDF that fails leaves the SVG written.
struct WheelFiles {
  std::string svg;  // the names written to
  std::string pdf;
  std::string reason;  // empty when both were written
};
WheelFiles write_wheel_files(const ChartRecord& chart, std::span<const WheelAspect> aspects,
                             std::string_view stem);

}  // namespace quor::wheel
