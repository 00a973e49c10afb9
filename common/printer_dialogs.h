// The printer check at processing start of the programs that print a
// report they compute, and the printer's notice after a job.
#pragma once

#include "common/runner.h"
#include "lib/printer.h"

namespace quor {

// At processing start: when the profile's printer field is "Y" the printer
// must report ready. Not ready: the profile's message, the printer field
// made current and the fields redrawn as the profile says, and false. True
// when printing may go ahead (or is not asked for).
bool printer_check_at_process(ProgramState& state);

// After the files were closed: what the printer has to tell about the jobs
// it took (that they went to the file LPT1.PRN, once in a run), in the
// module's message box; nothing when there is nothing to say. The runner's
// start-up calls it, so a program whose job is handed over there needs
// nothing more; one that closes its files and stays on its screen calls it
// itself.
void show_printer_notice(ScreenBuffer& buffer);

}  // namespace quor
