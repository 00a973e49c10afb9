#include "one/house_search.h"

#include "lib/picture.h"

namespace quor {

namespace {

constexpr int kFirstCuspPlacement = 25;  // Ascendant; 26 to 30 are cusps 2 to 6

int next_house(int house) { return house == 12 ? 1 : house + 1; }

}  // namespace

HouseCusps chart_cusps(const ChartRecord& chart) {
  HouseCusps cusps{};
  for (int house = 1; house <= 6; ++house) {
    cusps[house] = chart.Placement[kFirstCuspPlacement - 1 + house];
    cusps[house + 6] = reduce360(cusps[house] + 180.0f);
  }
  return cusps;
}

int house_search(const HouseCusps& cusps, float longitude) {
  for (int house = 1; house <= 12; ++house) {
    const float from = cusps[house];
    const float to = cusps[next_house(house)];
    if (from <= to && from <= longitude && longitude <= to) return house;
  }
  // Outside every interval that runs upwards: the house whose cusps wrap
  // through 0 degrees.
  for (int house = 1; house <= 12; ++house) {
    if (cusps[next_house(house)] < cusps[house]) return house;
  }
  return 0;
}

}  // namespace quor
