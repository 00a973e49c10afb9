// TWO: every chart of a data table listed on the screen, page by page, and
// optionally on the printer.
#pragma once

#include <string>

#include "common/data_table.h"

namespace quor {

void run_two();

// The 67 characters of a chart's line, the same on screen and printer.
std::string listing_line(ChartNumber number, const ChartRecord& chart);

}  // namespace quor
