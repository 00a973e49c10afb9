// FIVE: the aspects within one chart, or between two charts of a table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "angles/angle_search.h"
#include "angles/angle_list.h"

namespace quor {

void run_five();

// The checks of the chart numbers at F1, in the order the user meets them:
// numbers above 0 (chart two may be 0: one chart), different numbers when
// both are given. The message, or an empty text when they pass.
std::string_view chart_numbers_message(int chart_one, int chart_two);
// "There Are Only 7 Charts in Table C:\DATA\NATAL.DAT".
std::string beyond_count_text(long long count, std::string_view file_name);

}  // namespace quor
