#include "one/house_search.h"

#include "lib/picture.h"

namespace quor {

namespace {

constexpr int kFirstCuspPlacement = 25;  // Ascendant; 26 to 30 are cusps 2 to 6
constexpr int kVertex = 31;

int next_house(int house) { return house == 12 ? 1 : house + 1; }

}  // namespace

HouseCusps house_cusps(const ChartRecord& chart) {
  HouseCusps cusps{};
  for (int house = 1; house <= 6; ++house) {
    cusps[house] = chart.Placement[kFirstCuspPlacement - 1 + house];
    cusps[house + 6] = reduce360(cusps[house] + 180.0f);
  }
  return cusps;
}

bool has_house_cusps(const ChartRecord& chart) {
  for (int house = 1; house <= 6; ++house) {
    if (chart.Placement[kFirstCuspPlacement - 1 + house] > 0) return true;
  }
  return false;
}

bool placed_in_houses(int placement) {
  return (placement >= 1 && placement <= kBodyCount) || placement == kVertex;
}

int house_of(float longitude, const HouseCusps& cusps) {
  if (longitude == 0) return 0;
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
