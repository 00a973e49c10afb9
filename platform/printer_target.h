// Where LPT1: prints on Linux: a file, a CUPS destination, or nowhere,
// chosen by the environment variable QUOR_PRINTER, and the BIOS status byte
// that says whether the target can take a job. CUPS is reached through its
// library (the print service below); no program is run for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quor::platform {

struct PrinterTarget {
  enum class Kind {
    file,       // appends each job to `where`
    spooler,    // sends each job to the CUPS destination `where` ("" = default)
    none,       // a printer that is never ready
    automatic,  // the CUPS default destination, else the file LPT1.PRN
  } kind = Kind::automatic;
  std::string where;
  // The file LPT1.PRN, taken because nothing was set and CUPS has no
  // destination (the user is told once in a run).
  bool fallback = false;
  friend bool operator==(const PrinterTarget&, const PrinterTarget&) = default;
};

// The target a QUOR_PRINTER value names (nullptr: the variable is unset).
// `file:PATH`, `lp`, `lp:DEST`, `none`; an empty or unknown value counts as
// unset, so a mistyped setting still prints somewhere the user can find.
PrinterTarget parse_printer_setting(const char* setting);

// The automatic target made definite: the CUPS default destination when
// there is one, else the file LPT1.PRN in the current directory.
PrinterTarget resolve_automatic(const PrinterTarget& target,
                                const std::optional<std::string>& default_destination);

// What CUPS reports about a destination.
struct DestinationState {
  bool exists = false;
  bool stopped = false;    // printer-state 5: the queue holds its jobs
  bool accepting = false;  // printer-is-accepting-jobs
  bool offline = false;    // printer-state-reasons names offline-report
  friend bool operator==(const DestinationState&, const DestinationState&) = default;
};

// The state of an existing destination from the values CUPS lists among
// its options: "printer-state" ("3" idle, "4" printing, "5" stopped),
// "printer-is-accepting-jobs" ("true"/"false") and "printer-state-reasons"
// (comma-separated keywords). nullptr: the option is not listed (an older
// server that leaves out the accepting flag still takes jobs).
DestinationState destination_state_from(const char* printer_state, const char* accepting,
                                        const char* reasons);

// The status byte for a definite target: ready when it can take a job; not
// selected for `none` and for a destination that is stopped, offline or
// rejects jobs; I/O error for a file that cannot be appended to and for a
// destination that does not exist (or a print server that cannot be
// reached).
std::uint8_t decide_printer_status(PrinterTarget::Kind kind, bool file_can_append,
                                   const DestinationState& destination);

// The print server, behind an interface so that the choice of target, the
// readiness and the hand-over can be tried without one.
class PrintService {
 public:
  virtual ~PrintService() = default;
  // The user's default destination; nothing when there is none (or no
  // server answers).
  virtual std::optional<std::string> default_destination() = 0;
  // The state of the destination `name` (never empty).
  virtual DestinationState destination_state(const std::string& name) = 0;
  // One job for `destination` (never empty) of the raw bytes read from
  // `job` to its end, passed to the printer untouched. Returns an empty
  // text, or why it failed.
  virtual std::string print_raw(const std::string& destination, int job) = 0;
};

// The CUPS library as the print service.
PrintService& cups_print_service();

// The target QUOR_PRINTER names now, made definite (asks the print service
// for its default destination when nothing was set).
PrinterTarget current_printer_target(PrintService& service = cups_print_service());
// Status of a target, asking the file system or the print service.
std::uint8_t probe_printer_status(const PrinterTarget& target,
                                  PrintService& service = cups_print_service());
// Hands one job (the bytes read from `job` to its end) to the target.
// Returns an empty text, or why it failed.
std::string submit_printer_job(const PrinterTarget& target, int job,
                               PrintService& service = cups_print_service());

}  // namespace quor::platform
