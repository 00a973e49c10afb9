// MARKON: one chart in the square house grid, first in its own houses, then
// recast in equal houses from a chosen significator.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/chart_record.h"
#include "housegrid/house_grid.h"

namespace quor {

inline constexpr int kSignificators = 40;  // indices 0 to 39
inline constexpr int kNatal = 0, kZeroAries = 38, kEntered = 39;

struct Significator {
  std::string_view short_label;  // the menu and the report
  std::string_view long_label;   // the display's top line
};
extern const std::array<Significator, kSignificators> kSignificatorLabels;

// The longitude of each significator in the chart; 0 where the point is
// absent, which makes it unavailable.
using SignificatorValues = std::array<float, kSignificators>;
SignificatorValues significator_values(const ChartRecord& chart);

// Placements 1 to 32 present, plus 7.
int significator_count(const ChartRecord& chart);

// The houses under significator S: the chart's own cusps for the natal
// chart, else equal houses from the significator's longitude.
HouseCusps significator_cusps(const ChartRecord& chart, const SignificatorValues& values,
                              int significator);

// The significator a menu key picks (digits, the codes 58 to 64, the letters
// in either case), whether or not it is available; nothing for any other key.
std::optional<int> significator_of_key(unsigned char code);

// A typed value as the significator takes it: nothing for an empty entry or
// one outside 0 to 360; 360 is the same point as 0.
std::optional<float> entered_significator(std::string_view text);

// The program from its start-up; it ends by handing over to the menu.
void run_markon();

}  // namespace quor
