// ONE: one chart of a data table on the screen, and on the printer, in the
// layout of chartview/ (whose placements as a stored chart lists them, cusp
// tests and lines it shows).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "chartview/chart_view.h"
#include "common/chart_record.h"

namespace quor {

void run_one();

// The texts of the display, one line each, without trailing blanks.
// Heading: the chart number (in full) and label; date, local time
// (9:15:45) and zone in words (5h30m East); longitude, latitude, chart
// type, "T" or "S", house system.
std::array<std::string, 3> heading_lines(int number, const ChartRecord& chart);
// Draws the display of chart `number` over the whole screen.
void draw_chart_display(int number, const ChartRecord& chart);

// The lines the printer receives (each ended with CR LF, then a form feed).
std::vector<std::string> report_lines(int number, const ChartRecord& chart);

}  // namespace quor
