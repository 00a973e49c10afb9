// GRIDLY: the charts of one data table edited in a seven-page grid and
// written back as a whole. The table in memory is gridly/grid_table.h, the
// cells gridly/cells.h; gridly.cpp is the screen and the flow.
#pragma once

#include <string>

#include "common/runner.h"
#include "gridly/cells.h"
#include "gridly/grid_table.h"

namespace quor {

// The program: first screen, loading, grid, and back to the first screen.
void run_gridly();

namespace gridly {

// Loading and the grid for the table `table_name`: true when the user left
// the grid (F2), false when the table could not be loaded (after the
// message box).
bool edit_table(ProgramState& program, const std::string& table_name);

}  // namespace gridly

}  // namespace quor
