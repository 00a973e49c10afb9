// The houses of a chart: its twelve cusps, and the house a placement stands
// in among them. The house-grid programs place their charts the same way.
#pragma once

#include <array>

#include "common/chart_record.h"

namespace quor {

// Cusps 1 to 12 (index 0 unused): 1 to 6 are placements 25 to 30 of the
// chart, 7 to 12 the points opposite them, reduced into 0 up to 360.
using HouseCusps = std::array<float, 13>;
HouseCusps house_cusps(const ChartRecord& chart);

// False when none of the cusps 1 to 6 is present (all stored as 0 or less):
// the chart was cast without houses.
bool has_house_cusps(const ChartRecord& chart);

// The bodies (placements 1 to 24) and the Vertex (31) are placed in houses;
// the cusps themselves and the Midheaven never are.
bool placed_in_houses(int placement);

// The house 1 to 12 of a longitude, or 0 when it is not placed: a longitude
// of exactly 0 counts as absent, and cusps that are all equal make no
// houses (only a longitude right on them falls in house 1). A longitude on a cusp between two houses that do not hold 0
// degrees goes to the house tested first (the lower-numbered); one before
// the first cusp after 0 degrees or after the last one before it goes to
// the house that holds 0 degrees.
int house_of(float longitude, const HouseCusps& cusps);

}  // namespace quor
