// MIDSUM: the midpoints of one chart on a 360, 90 or 45 degree dial, as a
// sorted list and as midpoint trees, on the screen and on the printer.
#pragma once

#include <string_view>

#include "midsum/midpoints.h"

namespace quor {

void run_midsum();

// The checks of the form's values at F1, in the order the user meets them:
// the message, or an empty text when they pass.
std::string_view dial_message(std::string_view dial);
std::string_view orb_message(std::string_view orb);

}  // namespace quor
