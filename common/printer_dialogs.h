// The printer check at processing start of the programs that print a
// report they compute. The printer's notice after a job is the module's
// (common/module.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/module.h"
#include "common/runner.h"
#include "lib/printer.h"

namespace quor {

// At processing start: when the profile's printer field is "Y" the printer
// must report ready. Not ready: the profile's message, every file closed,
// the printer field made current and the fields drawn again, and false.
// True when printing may go ahead (or is not asked for).
bool printer_check_at_process(ProgramState& state);

// The printer asked at once (F9 on a display): true when it reports ready,
// else the message in the message box and false.
bool printer_ready(std::string_view not_ready_message, ScreenBuffer& buffer);

// A report as one printer job handed to the printer at once: each line
// ended with CR LF, then a form feed.
void print_report(std::span<const std::string> lines);
// F9 on a display: the report when the printer reports ready (and then the
// printer's notice), else the message in the message box.
void print_report_if_ready(std::span<const std::string> lines, std::string_view not_ready_message,
                           ScreenBuffer& buffer);

}  // namespace quor
