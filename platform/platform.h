// The services a DOS program of the suite expects from its machine: display
// memory, keyboard, clock, speaker, printer, disk and program hand-over.
// Two backends implement them: the terminal one that users run and the
// headless one that tests drive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vocabulary/key.h"
#include "vocabulary/tone.h"

namespace quor::platform {

// The key and the tone step are values of the whole suite (vocabulary/):
// the backends take and deliver them under these names.
using quor::Key;
namespace keys = quor::keys;
using quor::kTicksPerSecond;
using quor::ToneStep;

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kCells = kRows * kColumns;

// One cell of display memory: a CP437 character byte and an attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using DisplayMemory = std::array<Cell, kCells>;

// Whether a sound carries meaning: the error signal must stay audible even
// where no tone device exists (the terminal bell stands in for it).
enum class SoundKind { effect, error_signal };

// Free space of a drive as DOS reports it, each figure in 16 bits.
struct DiskFigures {
  std::uint16_t sectors_per_cluster = 0;
  std::uint16_t free_clusters = 0;
  std::uint16_t bytes_per_sector = 0;
};

// A date of the Gregorian calendar.
struct CalendarDate {
  int year = 2000, month = 1, day = 1;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Printer status byte as the BIOS printer service returns it in AH.
inline constexpr std::uint8_t kPrinterReady = 0x90;        // not busy, selected
inline constexpr std::uint8_t kPrinterNotSelected = 0x80;  // bit 4 clear
inline constexpr std::uint8_t kPrinterIoError = 0x98;      // selected, I/O error

// Said once in a run, after the first job that went to the file LPT1.PRN
// because no printer was set up and CUPS has no destination.
inline constexpr std::string_view kFallbackPrinterNotice = "Printed To LPT1.PRN In This Directory.";

class Backend {
 public:
  Backend();
  virtual ~Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Display memory, read and written by the library routines only.
  DisplayMemory& display() { return display_; }
  const DisplayMemory& display() const { return display_; }

  // Cursor and current output colours: the state the BIOS keeps for the
  // program's normal output (LOCATE, COLOR, PRINT).
  void place_cursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = column;
  }
  void show_cursor(bool visible) { cursor_visible_ = visible; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  bool cursor_visible() const { return cursor_visible_; }
  std::uint8_t colour() const { return colour_; }
  void set_colour(std::uint8_t attribute) { colour_ = attribute; }

  // 7 for a monochrome display, 3 for colour text.
  virtual int video_mode() const = 0;

  // Waits at most `timeout` seconds (negative: without limit) for a key and
  // returns it, or no key when the time ran out. Shows the display
  // before waiting. A timeout of 0 is the non-waiting read.
  virtual Key read_key(double timeout) = 0;

  // Seconds since local midnight (the old TIMER) and a steady clock in
  // seconds for elapsed-time waits.
  virtual double seconds_since_midnight() = 0;
  virtual double steady_seconds() = 0;
  // Today's date on the machine's local calendar (DOS's DATE$).
  virtual CalendarDate local_date();
  // Waits without reading the keyboard, showing the display first.
  virtual void sleep(double seconds) = 0;

  // Plays the steps and returns when they have sounded. Where nothing can
  // be heard (no tone device) an effect takes no time; the error signal
  // still makes itself heard (the terminal bell).
  virtual void play(const std::vector<ToneStep>& steps, SoundKind kind) = 0;

  // Printer on LPT1:.
  virtual std::uint8_t printer_status() = 0;
  // One finished job: `job` is an open file holding all bytes between
  // opening and closing the printer, positioned at the first; the service
  // reads it to its end and leaves it open.
  virtual void printer_submit(int job) = 0;
  // What the printer service left for the user to read about the jobs it
  // took, to be shown once the program has closed its files (empty: nothing
  // to say). Taking it clears it.
  std::string take_printer_notice() { return std::exchange(printer_notice_, {}); }

  // Free space of the current directory's file system (there is one drive).
  virtual std::optional<DiskFigures> disk_space() = 0;

  // Runs the user's shell interactively on a cleared screen of the suite's
  // own (the user's screen and scroll-back stay as they were), after showing
  // the announcement there, and repaints the display afterwards. False when
  // the shell could not be started.
  virtual bool run_shell(const std::string& announcement) = 0;

  // Starts the program file `path` (in the current directory) in place of
  // this one. Returns only when it could not be started, with the reason.
  virtual std::string hand_over(const std::string& path) = 0;

  // Ends the program with the terminal restored.
  [[noreturn]] virtual void end_program(int status) = 0;

  // A request to end the program (SIGTERM, SIGHUP, SIGINT and the other
  // signals that end a process) that came in while the program was busy:
  // its signal number, or 0. Waits act on one by themselves.
  virtual int pending_stop() { return 0; }
  // When a stop is pending, ends the program in order: it unwinds from here
  // to the backend's entry (files being replaced are abandoned, open files
  // closed), the terminal is restored and the signal takes its course.
  // Returns when none is pending.
  virtual void stop_if_pending() {}

  // Shows the display now (the backends also do it on every wait).
  virtual void flush() = 0;
  // Told by the library after it changed display memory, so a terminal can
  // show long runs of output at a limited frame rate between waits.
  virtual void display_changed() {}

 protected:
  // Told by the printer service after a job went to the file LPT1.PRN in
  // place of a printer: the first such job of the run leaves the notice.
  void job_went_to_fallback_file();

 private:
  DisplayMemory display_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_visible_ = false;
  std::uint8_t colour_ = 7;
  std::string printer_notice_;
  bool fallback_told_ = false;
};

// The backend every routine uses; installed once by main() or by a test.
Backend& backend();
void install_backend(Backend* backend);
// Whether one is installed (a tool that only converts files may run
// without).
bool backend_installed();

// Cell (row, column), both 1-based and on the screen, of the installed
// backend's display memory.
inline Cell& cell_at(int row, int column) {
  return backend().display()[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

}  // namespace quor::platform
