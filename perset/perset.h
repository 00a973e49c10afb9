// PERSET: the user's defaults for the chart-calculation programs (place,
// house system, three switches), kept in "user.def".
#pragma once

#include "common/user_defaults.h"

namespace quor {

void run_perset();

}  // namespace quor
