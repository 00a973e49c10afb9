// The confirmation of the two charts a two-chart program read: both labels
// in a window, and Y to go on or N to go back to the form.
//
//   std::optional<DataTable> table = open_table_for_process(state, {one, two});
//   ...both charts read...
//   if (!confirm_two_charts(state, label_one, label_two)) return kGoOn;
//   ...the results drawn over the window...
#pragma once

#include <string_view>

#include "common/runner.h"

namespace quor {

// OH1 (sound on), the screen saved, the window (interior rows 9-16,
// columns 15-65, 15 on 4) with "Chart One Is: " and label one, "Chart Two
// Is: " and label two, and "Are These What You Expected: [Y/n] " with the
// block cursor after it. Y (either case): true, the cursor hidden, the
// window left for the results to cover. N: the screen restored, every file
// closed, OH2 (sound on), false. Every other key, Enter included, is
// refused with the error sound.
bool confirm_two_charts(ProgramState& state, std::string_view label_one,
                        std::string_view label_two);

}  // namespace quor
