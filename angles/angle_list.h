// The aspects of a search on the screen, as FIVE lists them and HARMAC
// shows the directed chart's aspects to the natal one: pages of two columns
// under a heading, "[ Hit Any Key ]" between pages (Esc there ends the
// list), the count found at the end and a last "[ Hit Any Key ]".
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "angles/angle_search.h"

namespace quor {

// Shows the list; returns how many aspects were listed. The heading stands
// in the window's top line, which holds kListTitleWidth characters.
std::size_t show_aspect_list(std::string_view heading, const std::vector<AspectFound>& aspects);
inline constexpr std::size_t kListTitleWidth = 75;

}  // namespace quor
