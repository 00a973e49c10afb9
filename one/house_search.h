// The houses of a chart: its twelve cusps, and the house a longitude stands
// in among them. The house-grid programs place their charts this way; where
// their grid is part of the build, its house search is the one used here.
#pragma once

#if __has_include("housegrid/house_grid.h")
#include "housegrid/house_grid.h"
#else

#include <array>

#include "common/chart_record.h"

namespace quor {

// Cusps 1 to 12 (index 0 unused): 1 to 6 are placements 25 to 30 of the
// chart, 7 to 12 the points opposite them, reduced into 0 up to 360.
using HouseCusps = std::array<float, 13>;
HouseCusps chart_cusps(const ChartRecord& chart);

// The house (1 to 12) a longitude falls in among the cusps: the first house
// whose interval from its cusp up to the next one holds it (both ends count,
// so a longitude on a cusp goes to the house tested first); failing that the
// house holding 0 degrees (the one whose cusp is above the next); 0 when
// neither exists (all cusps equal).
int house_search(const HouseCusps& cusps, float longitude);

// Only the bodies and the Vertex are placed into houses; the cusps and the
// Midheaven never are.
constexpr bool is_placed_point(int placement) {
  return (placement >= 1 && placement <= kBodyCount) || placement == 31;
}

}  // namespace quor

#endif
