// The record a calculated chart is stored as, against the record layout
// byte by byte and the demo table's independently calculated charts; what a
// stored record says back (its moment, place and houses).
#include "calculation/chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lib/picture.h"
#include "tests/support/source_files.h"
#include "tests/two/table_bytes.h"

namespace quor::calculation {
namespace {

using testing::mbf_double;
using testing::mbf_single;
using testing::mbf_single_value;
using testing::source_file;

// Birth data as a form types them.
struct Typed {
  const char* name;
  int year, month, day;
  const char* time;       // HH.MMSS
  const char* zone;       // HH.MM, West positive
  const char* longitude;  // DDD.MM, West positive
  const char* latitude;   // DD.MM
  int house_system;
  bool sidereal;
};

BirthData birth(const Typed& typed) {
  BirthData data;
  data.name = typed.name;
  data.year = typed.year;
  data.month = typed.month;
  data.day = typed.day;
  data.clock = clock_seconds(typed.time).value();
  data.zone = zone_hours(typed.zone).value();
  data.longitude_typed = static_cast<float>(numeric_value(typed.longitude));
  data.latitude_typed = static_cast<float>(numeric_value(typed.latitude));
  data.east_longitude = -degrees_minutes(typed.longitude, kLongitudeLimit).value();
  data.latitude = degrees_minutes(typed.latitude, kLatitudeLimit).value();
  data.house_system = typed.house_system;
  data.sidereal = typed.sidereal;
  return data;
}

ChartRecord calculated_chart(const Typed& typed, Switches switches = {true, true, true}) {
  const BirthData data = birth(typed);
  const ChartPositions positions = calculate_positions(chart_request(data, switches));
  EXPECT_EQ(positions.outcome, Outcome::calculated);
  return chart_record(data, positions);
}

TEST(ChartRecordTest, RecordBytesFollowTheLayout) {
  const BirthData data = birth({"edinburgh", 1900, 3, 5, "6.4015", "0", "3.11", "55.57", 9, false});
  const ChartPositions positions = calculate_positions(chart_request(data, {true, true, true}));
  const RecordBytes bytes = encode_chart(chart_record(data, positions));
  auto at = [&](int offset, int width) {
    return std::string(bytes.begin() + offset, bytes.begin() + offset + width);
  };
  auto single = [](float value) {
    const auto b = mbf_single(value);
    return std::string(b.begin(), b.end());
  };
  auto real8 = [](double value) {
    const auto b = mbf_double(value);
    return std::string(b.begin(), b.end());
  };
  EXPECT_EQ(at(0, 30), "edinburgh" + std::string(21, ' '));          // the form writes the capitals
  EXPECT_EQ(at(30, 6), std::string("\x6c\x07\x03\x00\x05\x00", 6));  // 1900, 3, 5
  EXPECT_EQ(at(36, 4), single(6.6708333f));                          // 6 + 40/60 + 15/3600 hours
  EXPECT_EQ(at(40, 4), single(3.11f));
  EXPECT_EQ(at(44, 4), single(55.57f));
  EXPECT_EQ(at(48, 1), "G");
  EXPECT_EQ(at(49, 15), "Placidus       ");
  EXPECT_EQ(at(64, 4), std::string(4, '\0'));  // zone 0
  // Julian day of 1900 March 5, 6:40:15 UT.
  const double julian_day = 2415083.5 + (6 + 40 / 60.0 + 15 / 3600.0) / 24;
  EXPECT_EQ(at(196, 8), real8(julian_day));
  for (int body = 1; body <= 24; ++body) {
    EXPECT_EQ(at(204 + 4 * (body - 1), 4), single(static_cast<float>(positions.speed[body])));
    EXPECT_EQ(bytes[300 + body - 1], positions.speed[body] < 0 ? 'R' : ' ') << body;
  }
  EXPECT_EQ(at(324, 8), std::string(8, '\0'));  // tropical
  EXPECT_EQ(at(332, 8), real8(positions.armc));
  EXPECT_EQ(at(340, 60), std::string(60, ' '));
  // The node's mean motion is retrograde: about 0.053 degrees a day.
  EXPECT_EQ(bytes[300 + 10], 'R');
  EXPECT_NEAR(mbf_single_value(bytes.data() + 204 + 40), -0.053, 0.001);
}

TEST(ChartRecordTest, SiderealChartsCarryTheAyanamsa) {
  Typed typed = {"J2000", 2000, 1, 1, "12", "0", "0", "51.29", 9, true};
  const ChartRecord sidereal = calculated_chart(typed);
  typed.sidereal = false;
  const ChartRecord tropical = calculated_chart(typed);
  EXPECT_NEAR(sidereal.Aux2, 23.85, 0.02);  // the listing marks it "S"
  EXPECT_EQ(tropical.Aux2, 0);              // and this one "T"
  for (int placement : {1, 10, 25, 32}) {
    const double difference = reduce360(
        static_cast<double>(tropical.Placement[placement] - sidereal.Placement[placement]));
    EXPECT_NEAR(difference, sidereal.Aux2, 0.01) << placement;
  }
}

TEST(ChartRecordTest, SwitchesLeaveTheirPlacementsAbsent) {
  const Typed typed = {"J2000", 2000, 1, 1, "12", "0", "0", "51.29", 9, false};
  const ChartRecord chart = calculated_chart(typed, {false, false, false});
  for (int placement = 1; placement <= 32; ++placement) {
    const bool off = (placement >= 12 && placement <= 24) || (placement >= 26 && placement <= 30);
    EXPECT_EQ(chart.Placement[placement] > 0, !off) << placement;
    if (off && placement <= 24) {
      EXPECT_EQ(chart.BodyAux[placement], 0);
      EXPECT_EQ(chart.RetroFlag[placement - 1], ' ');
    }
  }
  const ChartRecord all = calculated_chart(typed, {true, true, true});
  for (int placement = 1; placement <= 32; ++placement) EXPECT_GT(all.Placement[placement], 0);
}

TEST(ChartRecordTest, ALongitudeOfZeroIsStoredAsPresent) {
  BirthData data;
  data.year = 2000;
  data.month = 1;
  data.day = 1;
  data.clock = 12 * 3600;
  data.name = "ZERO";
  ChartPositions positions;
  positions.outcome = ChartPositions::Outcome::calculated;
  positions.placement[1] = 0;
  positions.calculated[1] = true;
  positions.placement[2] = 359.9999999;  // rounds to 360 as a single
  positions.calculated[2] = true;
  positions.placement[3] = 12.5;  // not calculated: stays absent
  const ChartRecord chart = chart_record(data, positions);
  EXPECT_FLOAT_EQ(chart.Placement[1], 0.00001f);
  EXPECT_FLOAT_EQ(chart.Placement[2], 0.00001f);
  EXPECT_EQ(chart.Placement[3], 0);
}

TEST(ChartRecordTest, MidnightIsStoredAs24OfTheDayBefore) {
  const Typed typed = {"MIDNIGHT", 1960, 1, 1, "0", "-1", "-18.04", "59.20", 9, false};
  const ChartRecord chart = calculated_chart(typed);
  EXPECT_EQ(chart.Year, 1959);
  EXPECT_EQ(chart.Month, 12);
  EXPECT_EQ(chart.Day, 31);
  EXPECT_EQ(chart.Time, 24);
  // The same chart as the demo's Stockholm midnight.
  const std::string table = source_file("demo/DEMO.DAT");
  const auto* stockholm = reinterpret_cast<const std::uint8_t*>(table.data()) + 2 * 400;
  EXPECT_NEAR(chart.Placement[10], mbf_single_value(stockholm + 68 + 36), 0.001);
}

// A record a calculation filled is known by its Aux1, the Julian day of its
// date, time and zone; records of other programs are read from those.
TEST(StoredChartTest, TheJulianDayOfAStoredChart) {
  const ChartRecord edinburgh = decode_chart(encode_chart(
      calculated_chart({"EDINBURGH", 1900, 3, 5, "6.4015", "0", "3.11", "55.57", 9, false})));
  const double julian_day = 2415083.5 + (6 + 40 / 60.0 + 15 / 3600.0) / 24;
  EXPECT_TRUE(written_by_calculation(edinburgh));
  EXPECT_EQ(chart_julian_day(edinburgh), edinburgh.Aux1);
  EXPECT_NEAR(edinburgh.Aux1, julian_day, 1e-9);
  const ChartRecord midnight = decode_chart(encode_chart(
      calculated_chart({"MIDNIGHT", 1960, 1, 1, "0", "-1", "-18.04", "59.20", 9, false})));
  EXPECT_TRUE(written_by_calculation(midnight));  // stored as 24.00 of 31 December
  EXPECT_NEAR(julian_day_of_fields(midnight), 2436934.5 - 1 / 24.0, 1e-6);
  const ChartRecord delhi = decode_chart(encode_chart(
      calculated_chart({"DELHI", 1975, 11, 20, "4.4510", "-5.30", "-77.13", "28.37", 9, true})));
  EXPECT_TRUE(written_by_calculation(delhi));

  ChartRecord other = edinburgh;
  other.Aux1 = 0;  // another program's chart
  EXPECT_FALSE(written_by_calculation(other));
  EXPECT_NEAR(chart_julian_day(other), julian_day, 1e-6);
  other.Aux1 = edinburgh.Aux1 + 2.0 / 86400;  // two seconds away from the fields
  EXPECT_FALSE(written_by_calculation(other));
  other = edinburgh;
  other.ChartType = "C";
  EXPECT_FALSE(written_by_calculation(other));
  other.ChartType = "g";
  EXPECT_TRUE(written_by_calculation(other));
  other.Time = 7;  // the time edited since
  EXPECT_FALSE(written_by_calculation(other));
  EXPECT_NEAR(chart_julian_day(other), 2415083.5 + 7 / 24.0, 1e-6);
}

TEST(StoredChartTest, PlaceHousesAndMomentsAsStored) {
  EXPECT_NEAR(decimal_degrees(51.30f), 51.5, 1e-6);
  EXPECT_NEAR(decimal_degrees(-33.52f), -(33 + 52 / 60.0), 1e-6);
  EXPECT_NEAR(decimal_degrees(0.07f), 7 / 60.0, 1e-6);
  EXPECT_NEAR(decimal_degrees(-180.0f), -180, 1e-6);
  EXPECT_EQ(house_system_number("Placidus       "), 9);
  EXPECT_EQ(house_system_number("Equal (Fixed)  "), 4);
  EXPECT_EQ(house_system_number("Meridian"), 1);
  EXPECT_FALSE(house_system_number("Fixed          "));
  EXPECT_FALSE(house_system_number(""));

  // 1975 November 19, 23:15:10 UT is 04:45:10 the next day in India.
  const double julian_day = 2442735.5 + (23 + 15 / 60.0 + 10 / 3600.0) / 24;
  const LocalMoment india = local_moment(julian_day, -5.5);
  EXPECT_EQ(india.year, 1975);
  EXPECT_EQ(india.month, 11);
  EXPECT_EQ(india.day, 20);
  EXPECT_EQ(india.clock, 4 * 3600 + 45 * 60 + 10);
  const LocalMoment greenwich = local_moment(julian_day + 0.4 / 86400, 0);  // to the second
  EXPECT_EQ(greenwich.day, 19);
  EXPECT_EQ(greenwich.clock, 23 * 3600 + 15 * 60 + 10);
  // A zone name's offset at a moment: Paris in summer and in winter.
  const auto paris = find_zone("Europe/Paris");
  ASSERT_TRUE(paris);
  EXPECT_EQ(zone_hours_at(*paris, 2459410.9), -2);
  EXPECT_EQ(zone_hours_at(*paris, 2459580.5), -1);
}

}  // namespace
}  // namespace quor::calculation
