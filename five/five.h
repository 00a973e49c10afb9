// FIVE: the aspects within one chart, or between two charts of a table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "aspects/angle_search.h"

namespace quor {

void run_five();

// The checks of the chart numbers at F1, in the order the user meets them:
// numbers above 0 (chart two may be 0: one chart), different numbers when
// both are given. The message, or an empty text when they pass.
std::string_view chart_numbers_message(int chart_one, int chart_two);
// "There Are Only 7 Charts in Table C:\DATA\NATAL.DAT".
std::string beyond_count_text(long long count, std::string_view file_name);

// The results on the screen: pages of two columns under the heading,
// "[ Hit Any Key ]" between pages (Esc there ends the list), the count of
// aspects found at the end, and a last "[ Hit Any Key ]". Returns how many
// aspects were listed.
// The heading stands in the window's top line, which holds kListTitleWidth
// characters.
std::size_t show_aspect_list(std::string_view heading, const std::vector<AspectFound>& aspects);
inline constexpr std::size_t kListTitleWidth = 75;

}  // namespace quor
