/*
 * Calculates the chart's bodies, house cusps and angles through the Swiss Ephemeris library, whose
 * path and sidereal mode are set once before the first calculation. The bodies come first, and a
 * result that was not read from the ephemeris files ends the work with an outcome that tells
 * missing files from a date they do not cover. An error on a single body is only noted, and the
 * outcome is settled at the end from the failures collected.
 */
#include "six/ephemeris.h"

#include <swephexp.h>

#include <cstring>

namespace quor::six {

namespace {

// The library's body numbers in the record's order (index 1 to 24).
constexpr int kBodies[25] = {
    -1,         SE_SUN,     SE_MERCURY,  SE_VENUS,    SE_MARS,      SE_JUPITER, SE_SATURN,
    SE_URANUS,  SE_NEPTUNE, SE_PLUTO,    SE_MOON,     SE_MEAN_NODE, SE_JUNO,    SE_CERES,
    SE_PALLAS,  SE_VESTA,   SE_CHIRON,   SE_CUPIDO,   SE_HADES,     SE_ZEUS,    SE_KRONOS,
    SE_APOLLON, SE_ADMETOS, SE_VULKANUS, SE_POSEIDON,
};
constexpr int kSun = 1, kMoon = 10;
constexpr int kFirstAsteroid = 12, kLastAsteroid = 16;
constexpr int kFirstUranian = 17, kLastUranian = 24;
constexpr int kSixthCusp = 30, kVertex = 31, kMidheaven = 32;
constexpr double kJ2000 = 2451545.0;

bool ephemeris_opened = false;

void open_once() {
  if (ephemeris_opened) return;
  // No path of our own: the library's data path, or SE_EPHE_PATH.
  swe_set_ephe_path(nullptr);
  // This is a setting of the library, used only by calls that pass SEFLG_SIDEREAL.
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  ephemeris_opened = true;
}

// A result that did not come from the files (the library's fall-back on a
// less precise theory, or a file it could not open).
bool not_from_files(int result, const char* error) {
  // The library returns the flags it really used; without the SWIEPH bit it fell back on another
  // theory.
  if (result >= 0) return (result & SEFLG_SWIEPH) == 0;
  return std::strstr(error, "not found") != nullptr;
}

bool wanted(const ChartRequest& request, int body) {
  if (body >= kFirstAsteroid && body <= kLastAsteroid) return request.asteroids;
  if (body >= kFirstUranian && body <= kLastUranian) return request.uranians;
  return true;
}

}  // namespace

void reopen_ephemeris() {
  swe_close();
  // Without this, open_once would return at once and the path and sidereal mode would not be set
  // again.
  ephemeris_opened = false;
  open_once();
}

ChartPositions calculate_positions(const ChartRequest& request) {
  open_once();
  ChartPositions positions;
  const int flags = SEFLG_SWIEPH | SEFLG_SPEED | (request.sidereal ? SEFLG_SIDEREAL : 0);
  bool files_missing = false;
  char error[AS_MAXCH];

  for (int body = 1; body <= 24; ++body) {
    if (!wanted(request, body)) continue;
    double result[6] = {};
    // Emptied for each body, so that not_from_files cannot match a message left by an earlier one.
    error[0] = '\0';
    const int got = swe_calc_ut(request.julian_day, kBodies[body], flags, result, error);
    if (not_from_files(got, error)) {
      files_missing = true;
      break;
    }
    if (got < 0) {
      // The placement stays 0 and its calculated flag false; the other bodies are still tried.
      positions.failed.push_back(body);
      continue;
    }
    positions.placement[body] = result[0];
    positions.speed[body] = result[3];
    positions.calculated[body] = true;
  }

  if (files_missing) {
    // Either the files are not there at all, or the date lies outside them.
    double result[6];
    // The Sun at noon on 1 January 2000 serves as a test: if even that does not come from the
    // files, they are missing, otherwise the chart's date is outside them.
    const int probe = swe_calc_ut(kJ2000, SE_SUN, SEFLG_SWIEPH, result, error);
    // Drops the bodies already calculated, so no partial chart is returned.
    positions = ChartPositions{};
    positions.outcome = not_from_files(probe, error) ? ChartPositions::Outcome::ephemeris_missing
                                                     : ChartPositions::Outcome::outside_ephemeris;
    return positions;
  }

  double cusps[13] = {};
  double points[10] = {};
  // The number must be from 1 to 9, as nothing here checks it; 9 picks 'P'.
  const int house_code = kHouseSystems[request.house_system - 1].code;
  const int houses =
      swe_houses_ex(request.julian_day, request.sidereal ? SEFLG_SIDEREAL : 0, request.latitude,
                    request.east_longitude, house_code, cusps, points);
  if (houses < 0) {
    positions.failed.push_back(kAscendant);
  } else {
    for (int cusp = 1; cusp <= 6; ++cusp) {
      if (cusp > 1 && !request.cusps) continue;
      // Cusp 1 goes to index 25 and cusp 6 to index 30.
      positions.placement[kAscendant + cusp - 1] = cusps[cusp];
      positions.calculated[kAscendant + cusp - 1] = true;
    }
    positions.placement[kVertex] = points[3];
    positions.placement[kMidheaven] = points[1];
    positions.calculated[kVertex] = positions.calculated[kMidheaven] = true;
    positions.armc = points[2];
  }
  static_assert(kSixthCusp == kAscendant + 5);

  if (request.sidereal) {
    double ayanamsa = 0;
    if (swe_get_ayanamsa_ex_ut(request.julian_day, SEFLG_SWIEPH, &ayanamsa, error) >= 0) {
      positions.ayanamsa = ayanamsa;
    }
  }

  positions.outcome = ChartPositions::Outcome::calculated;
  // An asteroid that failed leaves the outcome at calculated, and is found only in the failed
  // list.
  for (int body : positions.failed) {
    if (body == kSun || body == kMoon || body == kAscendant) {
      positions.outcome = ChartPositions::Outcome::essential_failed;
    }
  }
  return positions;
}

}  // namespace quor::six
