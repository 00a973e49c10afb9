// ONE: one chart of a data table on the screen, and on the printer. The
// placements and cusps are the shared chart display (chartview/).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/chart_record.h"

namespace quor {

void run_one();

// The texts of the display, one line each, without trailing blanks.
// Heading: the chart number and label; date, time, zone, longitude and
// latitude; chart type, "T" or "S", house system.
std::array<std::string, 3> heading_lines(int number, const ChartRecord& chart);
// Draws the display of chart `number` over the whole screen.
void draw_chart_display(int number, const ChartRecord& chart);

// The lines the printer receives (each ended with CR LF, then a form feed).
std::vector<std::string> report_lines(int number, const ChartRecord& chart);

}  // namespace quor
