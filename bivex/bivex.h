// BIVEX: two charts of one table compared house by house in the square
// house grid, each chart's placements in the other's houses.
#pragma once

namespace quor {

// The program from its start-up; it ends by handing over to the menu.
void run_bivex();

}  // namespace quor
