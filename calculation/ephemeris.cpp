#include "calculation/ephemeris.h"

#include <swephexp.h>

#include <cmath>
#include <cstring>

namespace quor::calculation {

namespace {

// The library's body numbers in the record's order (index 1 to 24).
constexpr int kBodies[25] = {
    -1,         SE_SUN,     SE_MERCURY,  SE_VENUS,    SE_MARS,      SE_JUPITER, SE_SATURN,
    SE_URANUS,  SE_NEPTUNE, SE_PLUTO,    SE_MOON,     SE_MEAN_NODE, SE_JUNO,    SE_CERES,
    SE_PALLAS,  SE_VESTA,   SE_CHIRON,   SE_CUPIDO,   SE_HADES,     SE_ZEUS,    SE_KRONOS,
    SE_APOLLON, SE_ADMETOS, SE_VULKANUS, SE_POSEIDON,
};
constexpr int kFirstAsteroid = 12, kLastAsteroid = 16;
constexpr int kFirstUranian = 17, kLastUranian = 24;
constexpr int kSixthCusp = 30;
constexpr double kJ2000 = 2451545.0;

// The library keeps its state (open files, the sidereal mode) per thread,
// so each thread that calculates opens it for itself.
thread_local bool ephemeris_opened = false;

void open_once() {
  if (ephemeris_opened) return;
  // No path of our own: the library's data path, or SE_EPHE_PATH.
  swe_set_ephe_path(nullptr);
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  ephemeris_opened = true;
}

// A result that did not come from the files (the library's fall-back on a
// less precise theory, or a file it could not open).
bool not_from_files(int result, const char* error) {
  if (result >= 0) return (result & SEFLG_SWIEPH) == 0;
  return std::strstr(error, "not found") != nullptr;
}

// After a result that did not come from the files: either the files are
// not there at all, or the date lies outside them.
Outcome files_outcome() {
  char error[AS_MAXCH];
  double result[6];
  const int probe = swe_calc_ut(kJ2000, SE_SUN, SEFLG_SWIEPH, result, error);
  return not_from_files(probe, error) ? Outcome::ephemeris_missing : Outcome::outside_ephemeris;
}

bool wanted(const ChartRequest& request, int body) {
  if (body >= kFirstAsteroid && body <= kLastAsteroid) return request.asteroids;
  if (body >= kFirstUranian && body <= kLastUranian) return request.uranians;
  return true;
}

}  // namespace

void reopen_ephemeris() {
  swe_close();
  ephemeris_opened = false;
  open_once();
}

void close_ephemeris() {
  swe_close();
  ephemeris_opened = false;
}

ChartPositions calculate_positions(const ChartRequest& request) {
  open_once();
  ChartPositions positions;
  positions.julian_day = request.julian_day;
  const int flags = SEFLG_SWIEPH | SEFLG_SPEED | (request.sidereal ? SEFLG_SIDEREAL : 0);
  bool files_missing = false;
  char error[AS_MAXCH];

  for (int body = 1; body <= kLastBody; ++body) {
    if (!wanted(request, body)) continue;
    double result[6] = {};
    error[0] = '\0';
    const int got = swe_calc_ut(request.julian_day, kBodies[body], flags, result, error);
    if (not_from_files(got, error)) {
      files_missing = true;
      break;
    }
    if (got < 0) {
      positions.failed.push_back(body);
      continue;
    }
    positions.placement[body] = result[0];
    positions.speed[body] = result[3];
    positions.calculated[body] = true;
  }

  if (files_missing) {
    positions = ChartPositions{};
    positions.julian_day = request.julian_day;
    positions.outcome = files_outcome();
    return positions;
  }

  double cusps[13] = {};
  double points[10] = {};
  const int house_code = kHouseSystems[request.house_system - 1].code;
  const int houses =
      swe_houses_ex(request.julian_day, request.sidereal ? SEFLG_SIDEREAL : 0, request.latitude,
                    request.east_longitude, house_code, cusps, points);
  if (houses < 0) {
    positions.failed.push_back(kAscendant);
  } else {
    for (int cusp = 1; cusp <= 6; ++cusp) {
      if (cusp > 1 && !request.cusps) continue;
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
  for (int body : positions.failed) {
    if (body == kSun || body == kMoon || body == kAscendant) {
      positions.outcome = ChartPositions::Outcome::essential_failed;
    }
  }
  return positions;
}

BodyPosition body_position(int body, double julian_day, bool sidereal) {
  open_once();
  BodyPosition position;
  if (body < 1 || body > kLastBody) {
    position.outcome = Outcome::essential_failed;
    return position;
  }
  const int flags = SEFLG_SWIEPH | SEFLG_SPEED | (sidereal ? SEFLG_SIDEREAL : 0);
  double result[6] = {};
  char error[AS_MAXCH] = "";
  const int got = swe_calc_ut(julian_day, kBodies[body], flags, result, error);
  if (not_from_files(got, error)) {
    position.outcome = files_outcome();
  } else if (got < 0) {
    position.outcome = Outcome::essential_failed;
  } else {
    position.outcome = Outcome::calculated;
    position.longitude = result[0];
    position.speed = result[3];
  }
  return position;
}

namespace {

// From -180 up to 180.
double signed_arc(double degrees) { return degrees - 360 * std::floor(degrees / 360 + 0.5); }

// The scan's step in days: short enough that the body cannot go round or
// pass the longitude and come back within it (the Moon moves at most 15.4
// degrees a day, the Sun about 1).
double scan_step(int body) {
  if (body == kMoon) return 0.5;
  if (body == kSun) return 5;
  return 1;
}

}  // namespace

Crossing moment_at_longitude(int body, double longitude, double after, bool sidereal) {
  Crossing crossing;
  const double step = scan_step(body);
  const double horizon = body == kSun || body == kMoon ? 1000 : 300 * 365.25;
  auto distance = [&](double julian_day, BodyPosition& position) {
    position = body_position(body, julian_day, sidereal);
    return signed_arc(position.longitude - longitude);
  };
  BodyPosition position;
  double t0 = after;
  double d0 = distance(t0, position);
  if (position.outcome != Outcome::calculated) {
    crossing.outcome = position.outcome;
    return crossing;
  }
  for (double t1 = after + step; t1 <= after + horizon + step; t1 += step) {
    const double d1 = distance(t1, position);
    if (position.outcome != Outcome::calculated) {
      crossing.outcome = position.outcome;
      return crossing;
    }
    // A change of sign within a small arc is a crossing; the jump from
    // +180 to -180 on the far side is not.
    const bool crossed = (d0 < 0) != (d1 < 0) || (d1 == 0 && d0 != 0);
    if (crossed && std::fabs(d1 - d0) < 90) {
      // Halve the step down to a tenth of a second, then Newton's steps
      // with the body's own speed.
      double low = t0, high = t1, d_low = d0;
      while (high - low > 1e-6) {
        const double middle = (low + high) / 2;
        const double d = distance(middle, position);
        if ((d < 0) == (d_low < 0) && d != 0) {
          low = middle;
          d_low = d;
        } else {
          high = middle;
        }
      }
      double t = (low + high) / 2;
      for (int iteration = 0; iteration < 8; ++iteration) {
        const double d = distance(t, position);
        if (position.outcome != Outcome::calculated || position.speed == 0) break;
        const double correction = d / position.speed;
        if (std::fabs(correction) > 1e-5) break;  // not converging: keep the halving's moment
        t -= correction;
        if (std::fabs(d) < 1e-9) break;
      }
      crossing.outcome = Outcome::calculated;
      crossing.julian_day = t;
      return crossing;
    }
    t0 = t1;
    d0 = d1;
  }
  crossing.outcome = Outcome::essential_failed;
  return crossing;
}

Houses houses_from_midheaven(double midheaven, double julian_day, double latitude, int house_system,
                             bool sidereal) {
  open_once();
  Houses houses;
  if (house_system < 1 || house_system > 9) return houses;
  double nutation[6] = {};
  char error[AS_MAXCH] = "";
  if (swe_calc_ut(julian_day, SE_ECL_NUT, 0, nutation, error) < 0) return houses;
  const double obliquity = nutation[0];  // true obliquity
  // The ayanamsa the library takes off cusps and angles of a sidereal
  // chart at that moment: the difference of the two Midheavens it gives.
  double shift = 0;
  if (sidereal) {
    double cusps[13], tropical[10], sidereal_angles[10];
    swe_houses_ex(julian_day, 0, 0, 0, 'E', cusps, tropical);
    swe_houses_ex(julian_day, SEFLG_SIDEREAL, 0, 0, 'E', cusps, sidereal_angles);
    shift = signed_arc(tropical[1] - sidereal_angles[1]);
  }
  // The ARMC is the right ascension of the Midheaven, a point of the
  // ecliptic.
  const double radians = M_PI / 180;
  const double tropical_mc = (midheaven + shift) * radians;
  double armc =
      std::atan2(std::sin(tropical_mc) * std::cos(obliquity * radians), std::cos(tropical_mc)) /
      radians;
  armc -= 360 * std::floor(armc / 360);
  double cusps[13] = {}, angles[10] = {};
  if (swe_houses_armc(armc, latitude, obliquity, kHouseSystems[house_system - 1].code, cusps,
                      angles) < 0) {
    return houses;
  }
  auto reduced = [&](double degrees) {
    degrees -= shift;
    return degrees - 360 * std::floor(degrees / 360);
  };
  for (int cusp = 1; cusp <= 6; ++cusp)
    houses.placement[kAscendant + cusp - 1] = reduced(cusps[cusp]);
  houses.placement[kVertex] = reduced(angles[3]);
  houses.placement[kMidheaven] = reduced(angles[1]);
  houses.armc = armc;
  houses.calculated = true;
  return houses;
}

}  // namespace quor::calculation
