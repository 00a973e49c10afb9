// The returns RETURNS stores, for natal charts calculated from random birth
// data, against the distribution's swetest: the returning body stands at
// the stored moment where swetest has it at birth, and every placement of
// the stored return is swetest's at the stored moment, at the natal place
// or another.
#include <gtest/gtest.h>

#include <random>

#include "returns/returns.h"
#include "tests/calculation/random_charts.h"
#include "tests/calculation/swetest.h"

namespace quor::returns {
namespace {

using calculation::BirthData;
using calculation::testing::arc_between;
using calculation::testing::expect_placements_as_swetest;
using calculation::testing::NatalChart;
using calculation::testing::stored;
using calculation::testing::swetest;

constexpr double kArcSecond = 1.0 / 3600;

class ReturnsSwetestTest : public calculation::testing::SwetestTest {
 protected:
  std::vector<NatalChart> natal = calculation::testing::random_natal_charts(20, 122);

  // The form as the natal chart fills it, or at a place of the random
  // generator's choosing (relocated).
  ReturnForm form_of(const NatalChart& chart, std::mt19937& random, bool relocated) {
    const NatalPlace place = natal_place(chart.record, "9");
    FormValues values = {
        "1",         "S",    "2000", "1", place.zone, place.longitude, place.latitude,
        place.house, "DEMO", "N"};
    if (relocated) {
      const int west = std::uniform_int_distribution<int>(-179, 179)(random);
      const int north = std::uniform_int_distribution<int>(-66, 66)(random);
      values[kLongitudeField - 1] = std::to_string(west) + ".15";
      values[kLatitudeField - 1] = std::to_string(north) + ".30";
      values[kZoneField - 1] = std::to_string(west / 15);
    }
    const CheckedForm checked = check_return_form(values);
    EXPECT_TRUE(checked.form) << checked.refusal.message;
    return checked.form.value_or(ReturnForm{});
  }

  // The return's record as RETURNS appends it (read back from its bytes),
  // checked against swetest; the return's moment.
  double check_return(const NatalChart& chart, const ReturnForm& form, int body, const char* letter,
                      const char* name) {
    const FoundReturn found = find_return_moment(chart.record, form);
    EXPECT_TRUE(found.moment) << found.refusal.message;
    if (!found.moment) return 0;
    const CalculatedReturn calculated =
        calculate_return_chart(chart.record, form, found, {true, true, true});
    EXPECT_TRUE(calculated.chart) << calculated.refusal.message;
    if (!calculated.chart) return 0;
    const ChartRecord record = stored(calculated.chart->record);
    EXPECT_TRUE(calculation::written_by_calculation(record));
    EXPECT_EQ(record.Aux2 != 0, chart.birth.sidereal);

    const bool sidereal = chart.birth.sidereal;
    const double natal_longitude = swetest(chart.record.Aux1, letter, sidereal).at(name);
    EXPECT_LT(arc_between(swetest(record.Aux1, letter, sidereal).at(name), natal_longitude),
              0.01 * kArcSecond);
    EXPECT_NEAR(record.Placement[body], natal_longitude, 0.001);
    BirthData place;
    place.east_longitude = form.east_longitude;
    place.latitude = form.latitude;
    expect_placements_as_swetest(record, place);
    return record.Aux1;
  }
};

TEST_F(ReturnsSwetestTest, SolarReturnsAtTheNatalPlaceAndRelocated) {
  std::mt19937 random(11);
  for (const NatalChart& chart : natal) {
    SCOPED_TRACE(chart.record.Name);
    ASSERT_TRUE(calculation::written_by_calculation(chart.record));
    const bool relocated = random() % 2 == 0;
    ReturnForm form = form_of(chart, random, relocated);
    form.year = chart.birth.year + std::uniform_int_distribution<int>(1, 80)(random);
    check_return(chart, form, calculation::kSun, "0", "Sun");
  }
}

TEST_F(ReturnsSwetestTest, LunarReturnsAtTheNatalPlaceAndRelocated) {
  std::mt19937 random(12);
  for (const NatalChart& chart : natal) {
    SCOPED_TRACE(chart.record.Name);
    const bool relocated = random() % 2 == 0;
    ReturnForm form = form_of(chart, random, relocated);
    form.lunar = true;
    form.year = chart.birth.year + std::uniform_int_distribution<int>(1, 60)(random);
    form.month = std::uniform_int_distribution<int>(1, 12)(random);
    const double first = check_return(chart, form, calculation::kMoon, "1", "Moon");
    // The next month's return, a sidereal month (27.32 days, give or take
    // the Moon's uneven pace) later, unless the month held two.
    form.year += form.month / 12;
    form.month = form.month % 12 + 1;
    const double next = check_return(chart, form, calculation::kMoon, "1", "Moon");
    const double days = next - first;
    EXPECT_TRUE(std::fabs(days - 27.32) < 0.35 || std::fabs(days - 2 * 27.32) < 0.7) << days;
  }
}

}  // namespace
}  // namespace quor::returns
