// The help window of the label-fragment prompt, the same in both programs
// of the house grid.
#pragma once

#include <string_view>

namespace quor {

inline constexpr std::string_view kHouseGridFragmentHelp[] = {
    "To find a chart's number using it's name, enter",
    "it's name in full or a distinguishing fragment.",
    "Quor-5.0 will scann the Data Table  to find it,",
    "and will  return the  chart's number  if it was",
    "found. If the Data Table doesn't exist you will",
    "receive and error. Quor-5.0 will  enter for you",
    "the number if you  are in  the first  or second",
    "field.",
};

}  // namespace quor
