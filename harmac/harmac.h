// HARMAC: the harmonic chart of a chart, or its solar arc directions to a
// date, shown in the chart display's layout with the natal longitude each
// placement came from, printed, and saved as a new chart of the table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "angles/angle_search.h"
#include "chartview/chart_view.h"
#include "common/chart_record.h"
#include "harmac/derived_chart.h"

namespace quor {

void run_harmac();

// What was derived, for the display and the report.
struct DerivedChart {
  int number = 0;  // the natal chart's number
  ChartRecord natal = {};
  ChartRecord derived = {};
  bool arc = false;
  int harmonic = 0;                  // a harmonic chart: N
  double solar_arc = 0;              // an arc chart: the arc, degrees
  int month = 0, day = 0, year = 0;  // an arc chart: the date directed to
  // An arc chart: its placements' aspects to the natal ones within 1
  // degree, tightest first.
  std::vector<AspectFound> aspects = {};
};

// The directed placements' aspects to the natal placements within one
// degree (the nine aspects, every present placement but the cusps of
// houses 2 to 6), tightest first.
std::vector<AspectFound> directed_aspects(const ChartRecord& directed, const ChartRecord& natal);

// "23°15'" (the degree sign is the PC character 248), "-0°30'".
std::string arc_text(double arc);
// After the natal label on the display's first line: "  Harmonic 5",
// "  Solar Arc 23°15' To 06/15/2024".
std::string derivation_text(const DerivedChart& chart);
// One entry of the columns: "Sun 123.45 03LE27 185.01": the abbreviation,
// the derived longitude and its sign notation, the natal longitude.
std::string derived_entry(int placement, const ChartRecord& derived, const ChartRecord& natal);
ChartView derived_view(const DerivedChart& chart);

// The printed report: the display's lines, for an arc chart its aspects as
// FIVE prints a list (heading, table, the entries two to a line, the
// count), and a form feed. Lines end in CR LF.
std::string derived_report(const DerivedChart& chart, std::string_view table_file);
// The aspect list's heading: "Directed To Natal Within 1 Degree: "LABEL"".
std::string aspects_list_heading(const DerivedChart& chart);

}  // namespace quor
