// Printing the house grid: the retry dialog that waits for a ready printer
// and the report sent with its two progress counters.
#pragma once

#include "housegrid/report.h"
#include "lib/screen.h"

namespace quor {

// Checks the printer in the "Printing Attempt n" window (rows 10-14,
// columns 17-65, 14 on 7) until it reports ready (true: the window stays
// open for the printing) or the user answers N (false: the screen is
// restored from printing_buffer). Y checks again as the next attempt; any
// other key is refused.
bool printing_attempt_dialog(ScreenBuffer& printing_buffer);

// The report sent to the printer while "Printing   Line:" (lines counted)
// and "Working On Line:" (building steps) count at rows 11 and 13 of the
// dialog's window. Both counters start at 0 for every report.
void print_report_with_progress(const HouseGridReport& report);

// F9 on a result display: the dialog, then the report with "Printing
// Line" and "Working On Line" counting in the dialog's window, then the
// screen as it was. Nothing is printed when the user gives up.
void print_house_grid(const HouseGridReport& report, ScreenBuffer& printing_buffer);

}  // namespace quor
