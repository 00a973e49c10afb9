/*
 * Casts the progressed chart of a stored birth. The target date becomes a UT moment, and its
 * distance from the birth in days, divided by the tropical year, gives the days to go forward from
 * the birth. The bodies are calculated first, because the progressed Sun yields the arc that moves
 * the natal Midheaven, and the houses are then rebuilt from that Midheaven. A refusal returns
 * early with the dates already filled in.
 */
#include "calculation/progression.h"

#include <cmath>

#include "calculation/chart.h"
#include "calculation/returns.h"
#include "calculation/time_zone.h"

namespace quor::calculation {

namespace {

// The Julian day of 1 January 1970, 00:00 UT, from which civil_seconds counts.
constexpr double kUnixEpoch = 2440587.5;
constexpr int kFirstAsteroid = 12, kLastAsteroid = 16, kFirstUranian = 17;

// Brings an angle into 0 up to 360, negative ones too: -30 has the floor -1 and becomes 330.
double reduced(double degrees) { return degrees - 360 * std::floor(degrees / 360); }
// The shorter way round, from -180 up to 180: 350 becomes -10, and exactly 180 becomes -180.
double signed_arc(double degrees) { return degrees - 360 * std::floor(degrees / 360 + 0.5); }

Progression::Refusal refusal_of(Outcome outcome) {
  switch (outcome) {
    case Outcome::calculated:
      return Progression::Refusal::none;
    case Outcome::ephemeris_missing:
      return Progression::Refusal::ephemeris_missing;
    case Outcome::outside_ephemeris:
      return Progression::Refusal::outside_ephemeris;
    case Outcome::essential_failed:
      break;
  }
  return Progression::Refusal::no_sun;
}

// A stored 0 marks an absent placement, so one at exactly 0 degrees counts as absent too.
bool has(const ChartRecord& chart, int placement) { return chart.Placement[placement] > 0; }

// The natal Midheaven: recalculated with the natal houses when a
// calculation wrote the chart, else the stored one.
double natal_midheaven(const ChartRecord& natal, double birth, bool sidereal) {
  if (written_by_calculation(natal) || !has(natal, kMidheaven)) {
    ChartRequest request;
    request.julian_day = birth;
    // The record counts longitude positive to the West, the request positive to the East.
    request.east_longitude = -decimal_degrees(natal.Longitude);
    request.latitude = decimal_degrees(natal.Latitude);
    request.house_system = kMeridianHouses;  // the angles do not depend on the system
    request.sidereal = sidereal;
    request.asteroids = request.uranians = request.cusps = false;
    const ChartPositions positions = calculate_positions(request);
    // If the recalculation gives no Midheaven, the stored placement is used after all.
    if (positions.calculated[kMidheaven]) return positions.placement[kMidheaven];
  }
  return natal.Placement[kMidheaven];
}

}  // namespace

Progression progress(const ChartRecord& natal, int year, int month, int day) {
  Progression progression;
  const NatalLongitude sun = natal_longitude(natal, kSun);
  progression.birth_julian_day = sun.julian_day;
  // The birth's clock time on the target date, in the natal zone.
  const double clock = std::fmod(static_cast<double>(natal.Time), 24.0);
  // civil_seconds gives midnight of the date. The zone is in hours West, so adding it to the clock
  // time leads to UT: 18.5 in zone 5 is 23.5 hours after that midnight.
  progression.target_julian_day = kUnixEpoch +
                                  static_cast<double>(civil_seconds(year, month, day, 0)) / 86400 +
                                  (clock + static_cast<double>(natal.Zone)) / 24;
  if (sun.outcome != Outcome::calculated) {
    progression.refusal = refusal_of(sun.outcome);
    return progression;
  }
  if (progression.target_julian_day < progression.birth_julian_day) {
    progression.refusal = Progression::Refusal::before_birth;
    return progression;
  }
  const double birth = progression.birth_julian_day;
  // A day for a year: a target 10957.27 days after the birth is 30 tropical years, so the
  // progressed moment lies 30 days after the birth.
  const double progressed = birth + (progression.target_julian_day - birth) / kTropicalYear;
  progression.progressed_julian_day = progressed;

  // Every body the natal chart has, at the progressed moment.
  ChartRequest request;
  request.julian_day = progressed;
  request.east_longitude = -decimal_degrees(natal.Longitude);
  request.latitude = decimal_degrees(natal.Latitude);
  request.sidereal = sun.sidereal;
  request.asteroids = false;
  request.uranians = false;
  // The asteroids can only be asked for as a group, so one of them in the natal chart brings in
  // all five; those it lacks are taken out again below. The Uranian bodies go the same way.
  for (int body = kFirstAsteroid; body <= kLastAsteroid; ++body) {
    request.asteroids = request.asteroids || has(natal, body);
  }
  for (int body = kFirstUranian; body <= kLastBody; ++body) {
    request.uranians = request.uranians || has(natal, body);
  }
  request.house_system = kMeridianHouses;
  request.cusps = false;
  ChartPositions positions = calculate_positions(request);
  // A failure of the houses or the Moon is no refusal here: the houses are replaced below, and the
  // arc needs only the Sun.
  if (positions.outcome == Outcome::ephemeris_missing ||
      positions.outcome == Outcome::outside_ephemeris || !positions.calculated[kSun]) {
    progression.refusal = refusal_of(
        positions.outcome == Outcome::calculated ? Outcome::outside_ephemeris : positions.outcome);
    return progression;
  }
  for (int body = 1; body <= kLastBody; ++body) {
    if (has(natal, body)) continue;
    positions.placement[body] = 0;
    positions.speed[body] = 0;
    positions.calculated[body] = false;
  }
  // A body that was cleared must not be reported as failed either. Entries above kLastBody stay
  // for the house step.
  std::erase_if(positions.failed,
                [&](int placement) { return placement <= kLastBody && !has(natal, placement); });

  // The Midheaven by solar arc, and the houses from it.
  progression.natal_sun = sun.longitude;
  progression.natal_midheaven = natal_midheaven(natal, birth, sun.sidereal);
  // The signed arc carries the Sun over 0 degrees: from 359 to 29 the difference is -330, which
  // becomes 30.
  progression.solar_arc = signed_arc(positions.placement[kSun] - sun.longitude);
  const double midheaven = reduced(progression.natal_midheaven + progression.solar_arc);
  const auto natal_system = house_system_number(natal.HouseSystem);
  progression.house_system = natal_system.value_or(kMeridianHouses);
  Houses houses = houses_from_midheaven(midheaven, progressed, request.latitude,
                                        progression.house_system, sun.sidereal);
  // The natal system may have no solution at this latitude, so Meridian houses are tried before
  // giving up.
  if (!houses.calculated && progression.house_system != kMeridianHouses) {
    progression.house_system = kMeridianHouses;
    houses = houses_from_midheaven(midheaven, progressed, request.latitude, kMeridianHouses,
                                   sun.sidereal);
  }
  // Set only when Meridian replaces something else. An unknown system name leaves natal_system
  // empty, which also differs from Meridian.
  progression.meridian_houses = progression.house_system == kMeridianHouses &&
                                natal_system != std::optional<int>(kMeridianHouses);
  // The houses of the progressed moment itself are not used, so their failure and their values are
  // dropped. Only the rebuilding below decides whether kAscendant is listed as failed.
  std::erase(positions.failed, kAscendant);
  for (int placement = kAscendant; placement <= kMidheaven; ++placement) {
    positions.placement[placement] = 0;
    positions.calculated[placement] = false;
  }
  if (houses.calculated) {
    for (int placement = kAscendant; placement <= kMidheaven; ++placement) {
      // The three angles are given in any case, the other cusps only where the natal chart has
      // them.
      const bool wanted = placement == kAscendant || placement == kVertex ||
                          placement == kMidheaven || has(natal, placement);
      if (!wanted) continue;
      positions.placement[placement] = houses.placement[placement];
      positions.calculated[placement] = true;
    }
    // The Midheaven is the arc's own, not its round trip through the ARMC.
    positions.placement[kMidheaven] = midheaven;
    positions.armc = houses.armc;
  } else {
    positions.failed.push_back(kAscendant);
  }
  positions.outcome = Outcome::calculated;
  progression.positions = positions;
  return progression;
}

}  // namespace quor::calculation
