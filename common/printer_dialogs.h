// The printer check at processing start of the programs that print a
// report they compute (EIGHT, PICTON, FIVE, ONE).
#pragma once

#include "common/runner.h"
#include "lib/printer.h"

namespace quor {

// At processing start: when the profile's printer field is "Y" the printer
// must report ready. Not ready: the profile's message, the printer field
// made current and the fields redrawn as the profile says, and false. True
// when printing may go ahead (or is not asked for).
bool printer_check_at_process(ProgramState& state);

}  // namespace quor
