// The printer on LPT1: its readiness (PCHECK on the BIOS status byte) and
// the job the programs print into.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

// Results of PCHECK.
inline constexpr int kPrinterReadyResult = 0;

// Status result of a printer status byte (AH of the BIOS printer service):
// 0 ready (exactly 90h), else 1, then bit 3 set gives 8, bit 5 set 32,
// bit 4 clear 16, each later test overriding the earlier.
int printer_status_result(std::uint8_t status_byte);

// status names the port on entry (0 or 1 the first) and holds the result on
// return: 0 ready, 1, 8, 16 or 32.
void PCHECK(int& status);

// Printing: text goes into the current job (opened by the first byte),
// lines end in CR LF. The job is handed to the printer exactly once, when
// the program closes its files (close_all_files, also when a listing is
// left midway); a job without bytes is not sent. Until then it waits in a
// temporary file with no name, not in memory.
void LPRINT(std::string_view text);       // no line end
void LPRINT_LINE(std::string_view text);  // text then CR LF
void LPRINT_FORM_FEED();                  // character 12
bool printer_job_open();
// Hands the job printed so far to the printer now, for a program that
// prints a report and stays on its screen (a result display): the paper
// comes out without waiting for the files to be closed.
void end_print_job();

// What the printer has to tell the user about the jobs handed to it, read
// once the files are closed: "Printed To LPT1.PRN In This Directory." after
// the first job of a run that went there for want of a printer; empty when
// there is nothing to say. Taking it clears it.
std::string take_printer_notice();

}  // namespace quor
