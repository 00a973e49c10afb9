// ONE: one chart of a data table on the screen, and on the printer, in the
// layout of chartview/ (whose cusp tests and lines it shows).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "chartview/chart_view.h"
#include "common/chart_record.h"

namespace quor {

void run_one();

// A placement the display lists: present (above 0), and not one of the
// cusps 1 to 6, which have their own lines.
struct ListedPlacement {
  int placement;  // 1 to 32
  float longitude;
  bool retrograde;  // RetroFlag "R" (bodies only)
  int house;        // 1 to 12, 0 when not placed or a cusp 1 to 6 is absent
};
std::vector<ListedPlacement> listed_placements(const ChartRecord& chart);

// The texts of the display, one line each, without trailing blanks.
// Heading: the chart number (in full) and label; date, local time
// (9:15:45) and zone in words (5h30m East); longitude, latitude, chart
// type, "T" or "S", house system.
std::array<std::string, 3> heading_lines(int number, const ChartRecord& chart);
// One entry: abbreviation, "###.##", sign notation, "R" or a blank and,
// when the chart has cusps, its house.
std::string placement_text(const ListedPlacement& entry, bool houses);
// The heading over one column of entries.
std::string column_heading(bool houses);
// Draws the display of chart `number` over the whole screen.
void draw_chart_display(int number, const ChartRecord& chart);

// The lines the printer receives (each ended with CR LF, then a form feed).
std::vector<std::string> report_lines(int number, const ChartRecord& chart);

}  // namespace quor
