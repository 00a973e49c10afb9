// What the programs need of the machine besides the screen and the sound:
// waiting on the steady clock, the shell, starting another program, the end,
// and the plain beep (lib/files.h has the disk's files). Programs reach the platform only
// through here and the other library headers.
#pragma once

#include <string>
#include <string_view>

#include "vocabulary/key.h"

namespace quor {

// Seconds on the steady clock (elapsed time: midnight does not stop it).
double steady_now();
// Waits for a key until the steady clock reaches the deadline; no key when
// it passed first. Sleeps in between: no busy waiting.
Key key_by(double deadline);
// key_by(steady_now() + seconds).
Key key_before(double seconds);
// Waits the seconds without reading the keyboard: a key typed meanwhile
// stays for whoever reads next.
void wait_elapsed(double seconds);

// Today's date on the machine's calendar.
struct Date {
  int year = 2000, month = 1, day = 1;
};
Date today();

// BASIC's BEEP: a short 800 Hz tone, played as an error signal so that it
// rings the terminal bell where there is no tone device.
void BEEP();

// The user's shell on a cleared screen after the announcement; the display
// is shown again afterwards. False when the shell could not be started.
bool run_shell(std::string_view announcement);
// Starts the program file of the current directory (any case) in place of
// this one. Returns only when it could not be started, with the reason.
std::string hand_over(std::string_view file_name);
// Ends the program with the terminal restored.
[[noreturn]] void end_program(int status);

// Stopping a long job. A signal that ends the program (SIGTERM, SIGHUP,
// SIGINT, SIGUSR1, SIGALRM, SIGXCPU and the like) is acted on by the next
// wait for a key or for time; a job that runs without waiting (an export,
// a listing to the printer, a table loaded or saved, charts appended) asks
// between its records instead:
//
//   ReplacingFile file;  // or the table being written
//   for (std::int64_t number = 1; number <= count; ++number) {
//     stop_if_pending();
//     ... one record read, converted and written ...
//   }
//
// Ask only where stopping leaves every file sound: between whole records,
// before a whole-file save commits; never in the middle of changing
// several records of a table in place. The stop unwinds the program like
// an exception: a ReplacingFile not yet committed is abandoned (the old
// file stays as it was, the temporary file goes), open files are closed,
// the terminal is restored, and the program ends by the signal (so code
// between must not catch everything: let an unknown exception pass). Should a
// second signal come before that is done, the handler removes the
// temporary files and restores the terminal itself.
//
// True when a stop is pending (for a job that must put something right
// before it calls stop_if_pending).
bool stop_pending();
// Ends the program in order when a stop is pending; returns at once when
// none is. Cheap enough to call for every record.
void stop_if_pending();

}  // namespace quor
