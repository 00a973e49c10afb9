// The shared chart display's heading: the birth place before the chart's
// type (a stored chart) or after its house system (a derived one), on the
// screen and on paper alike.
#include "chartview/chart_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/session.h"

namespace quor {
namespace {

using testing::Session;

ChartRecord geneva_chart() {
  ChartRecord chart = blank_chart();
  chart.Name = "GENEVA";
  chart.Month = 7;
  chart.Day = 4;
  chart.Year = 1976;
  chart.Time = 18.5f;  // 18:30:00
  chart.Zone = -2;     // two hours East
  chart.Longitude = -6.09f;
  chart.Latitude = 46.12f;
  chart.ChartType = "G";
  chart.HouseSystem = "Placidus       ";
  return chart;
}

ChartView heading_view(const ChartRecord& chart, PlaceInHeading place_at) {
  return {.lead = chart_number_lead(42),
          .label = "GENEVA",
          .birth = birth_line(chart),
          .place = place_line(chart),
          .kind = kind_line(chart),
          .place_at = place_at};
}

TEST(ChartViewHeading, ThePlaceBeforeOrAfterTheKind) {
  const ChartRecord chart = geneva_chart();
  struct Case {
    PlaceInHeading place_at;
    const char* third;
  };
  const Case cases[] = {
      {PlaceInHeading::before_kind,
       "Long:   -6.09   Lat:  46.12   Type: Geocentric   T   Houses: Placidus"},
      {PlaceInHeading::after_kind,
       "Type: Geocentric   T   Houses: Placidus   Long:   -6.09   Lat:  46.12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third);
    const ChartView view = heading_view(chart, c.place_at);
    const std::vector<std::string> expected = {
        "Chart    42: GENEVA", "Date:  7/ 4/1976   Time: 18:30:00   Zone: 2h00m East", c.third};
    const auto heading = heading_of(view);
    EXPECT_EQ(std::vector<std::string>(heading.begin(), heading.end()), expected);
    const std::vector<std::string> printed = chart_view_lines(view);
    ASSERT_GE(printed.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + 3), expected);
    EXPECT_EQ(printed[3], "");

    Session session;
    draw_chart_view(view);
    for (int line = 0; line < 3; ++line) {
      const std::string& text = expected[static_cast<std::size_t>(line)];
      EXPECT_EQ(session.text(2 + line, 4, static_cast<int>(text.size()) + 1), text + " ");
    }
  }
}

// A view that names no place shows the kind alone, without a gap before it.
TEST(ChartViewHeading, NoPlaceNoGap) {
  ChartView view = heading_view(geneva_chart(), PlaceInHeading::before_kind);
  view.place.clear();
  EXPECT_EQ(heading_of(view)[2], "Type: Geocentric   T   Houses: Placidus");
}

}  // namespace
}  // namespace quor
