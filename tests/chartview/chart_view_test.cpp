// The shared chart display's heading: the birth place before the chart's
// type (a stored chart) or after its house system (a derived one), on the
// screen and on paper alike; and entries laid out otherwise than ONE's.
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

// Entries laid out otherwise: two columns 36 apart from the box's first
// row (no rules), and instead of the cusps' box a footer on the row below
// the box; the printed columns keep the screen's.
TEST(ChartViewLayout, TwoColumnsWithoutRulesAndAFooter) {
  ChartView view = heading_view(geneva_chart(), PlaceInHeading::before_kind);
  view.column_heading = "Head 1234";
  view.entries = {"one 1", "two 22", "three 333"};
  view.layout = {
      .columns = 2, .spacing = 36, .top = 6, .bottom = 21, .rules = false, .cusps = false};
  view.footer = "Below The Box";

  Session session;
  draw_chart_view(view);
  EXPECT_EQ(session.text(5, 6, 46), "Head 1234" + std::string(27, ' ') + "Head 1234 ");
  EXPECT_EQ(session.attribute(5, 6), 0x06);  // the bar, 6 on 0
  EXPECT_EQ(session.text(6, 6, 45), "one 1" + std::string(31, ' ') + "three 333");
  EXPECT_EQ(session.text(7, 6, 7), "two 22 ");
  EXPECT_EQ(session.attribute(6, 6), 0x30);
  EXPECT_EQ(session.text(22, 4, 14), "Below The Box ");
  EXPECT_EQ(session.attribute(22, 4), 0x1e);
  EXPECT_EQ(session.text(19, 6, 11), std::string(11, ' '));  // no cusps' box

  const std::vector<std::string> printed = chart_view_lines(view);
  const std::vector<std::string> body(printed.begin() + 3, printed.end());
  const std::vector<std::string> expected = {"",
                                             "Head 1234" + std::string(27, ' ') + "Head 1234",
                                             "one 1" + std::string(31, ' ') + "three 333",
                                             "two 22",
                                             "",
                                             "Below The Box"};
  EXPECT_EQ(body, expected);
}

}  // namespace
}  // namespace quor
