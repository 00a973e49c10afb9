// Natal charts calculated from random birth data as the chart form takes
// them (both zodiacs, both hemispheres, every house system) and stored as
// the calculating programs store them.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "calculation/chart.h"

namespace quor::calculation::testing {

struct NatalChart {
  BirthData birth;
  ChartRecord record;  // as read back from its 400 bytes
};

// The record as another program reads it from the table.
inline ChartRecord stored(const ChartRecord& chart) { return decode_chart(encode_chart(chart)); }

inline ChartRecord calculated_record(const BirthData& data) {
  const ChartPositions positions = calculate_positions(chart_request(data, {true, true, true}));
  EXPECT_EQ(positions.outcome, Outcome::calculated);
  return stored(chart_record(data, positions));
}

// DDD.MM of decimal degrees, as typed and as the record keeps it.
inline double degrees_minutes_of(double degrees) {
  const double whole = std::trunc(degrees);
  return whole + std::round((degrees - whole) * 60) / 100;
}

inline std::vector<NatalChart> random_natal_charts(int count, unsigned seed) {
  std::mt19937 random(seed);
  auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<NatalChart> charts;
  for (int chart = 0; chart < count; ++chart) {
    BirthData data;
    data.name = "RANDOM " + std::to_string(chart + 1);
    data.year = uniform(1900, 2100);
    data.month = uniform(1, 12);
    data.day = uniform(1, days_in_month(data.year, data.month));
    data.clock = uniform(1, 86399);
    // A place in whole minutes, half of them South, half East.
    const double west = (chart % 4 < 2 ? 1 : -1) * uniform(0, 179 * 60 + 59) / 60.0;
    const double north = (chart % 2 == 0 ? 1 : -1) * uniform(0, 60 * 60) / 60.0;
    data.longitude_typed = static_cast<float>(degrees_minutes_of(west));
    data.latitude_typed = static_cast<float>(degrees_minutes_of(north));
    data.east_longitude = -west;
    data.latitude = north;
    data.zone = std::round(west / 15 * 2) / 2;  // the nearest half hour
    data.house_system = uniform(1, 9);
    data.sidereal = chart % 3 == 1;
    charts.push_back({data, calculated_record(data)});
  }
  return charts;
}

}  // namespace quor::calculation::testing
