// The backend tests run: display memory without a terminal, keys from a
// script (optionally at virtual times), a virtual clock that moves only when
// the program waits, and captures of every tone, printer job, shell and
// hand-over.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace quor::platform {

// Thrown by the headless backend to end the program under test: it handed
// over to another program, ended, acted on a stop signal, or waited for a
// key the script does not hold. The terminal backend never throws it.
struct ProgramStopped {
  enum class Why { handed_over, ended, script_exhausted, stop_signal } why;
  std::string target;  // the program handed over to
  int status = 0;      // of the end; for a stop signal, its number
};

// The date a headless session starts on unless its script sets another.
inline constexpr CalendarDate kHeadlessDate = {2025, 6, 15};

class HeadlessBackend final : public Backend {
 public:
  // `start_time` is the virtual seconds since midnight at start.
  explicit HeadlessBackend(double start_time = 12 * 3600.0);

  // Script: keys become available at the virtual time given (seconds after
  // the start), or at once when no time is given.
  void type(const Key& key);
  void type_text(const std::string& text);  // one key per character
  void type_at(double time_after_start, const Key& key);
  // Script: `action` runs when the program, reading keys, has taken every
  // key scripted before it; what another program does while this one waits
  // for its user (a chart saved from a second terminal).
  void type_action(std::function<void()> action);
  // `action` runs once the virtual clock reaches the time (seconds after
  // the start), whatever the program is waiting for then.
  void act_at(double time_after_start, std::function<void()> action);

  int video_mode() const override { return video_mode_; }
  void set_video_mode(int mode) { video_mode_ = mode; }
  Key read_key(double timeout) override;
  double seconds_since_midnight() override;
  double steady_seconds() override {
    now_ += work_pace_;
    return now_;
  }
  void sleep(double seconds) override;
  // The calendar stands still at a date of the script's choosing.
  CalendarDate local_date() override { return date_; }
  void set_date(CalendarDate date) { date_ = date; }
  void play(const std::vector<ToneStep>& steps, SoundKind kind) override;
  std::uint8_t printer_status() override {
    ++printer_queries_;
    return printer_status_;
  }
  void set_printer_status(std::uint8_t status) { printer_status_ = status; }
  void printer_submit(int job) override;
  // Jobs are taken as the terminal takes them when nothing was set up and
  // CUPS has no destination: into the file LPT1.PRN (here: captured).
  void print_to_fallback_file(bool fallback) { fallback_file_ = fallback; }
  // Off: jobs are read and counted but not kept (for long jobs whose
  // memory is measured).
  void keep_printer_jobs(bool keep) { keep_jobs_ = keep; }
  std::optional<DiskFigures> disk_space() override { return disk_; }
  void set_disk_space(std::optional<DiskFigures> figures) { disk_ = figures; }
  bool run_shell(const std::string& announcement) override;
  std::string hand_over(const std::string& path) override;
  [[noreturn]] void end_program(int status) override;
  void flush() override {}
  int pending_stop() override;
  void stop_if_pending() override;

  // Simulates a stop signal that arrives while the program works: it is
  // pending once the program has asked `after_checks` times (through
  // pending_stop or stop_if_pending), and stop_if_pending then ends the
  // program (ProgramStopped, Why::stop_signal, status: the signal).
  void request_stop(int signal_number, long long after_checks = 0);
  // How often the program asked whether a stop is pending.
  long long stop_checks() const { return stop_checks_; }
  // Work that takes time: from now on every reading of the steady clock
  // moves the virtual clock on by `seconds`, as a long job between its
  // waits sees time pass (keys typed at a time then come due).
  void set_work_pace(double seconds) { work_pace_ = seconds; }

  // Captures.
  struct Sound {
    std::vector<ToneStep> steps;
    SoundKind kind;
    double at;              // virtual time after start when it began
    DisplayMemory display;  // the screen as it stood while it sounded
  };
  const std::vector<Sound>& sounds() const { return sounds_; }
  void clear_sounds() { sounds_.clear(); }
  const std::vector<std::string>& printer_jobs() const { return printer_jobs_; }
  std::string printed() const;  // all jobs joined
  std::uint64_t printed_bytes() const { return printed_bytes_; }  // kept or not
  int printer_queries() const { return printer_queries_; }
  const std::vector<std::string>& shells() const { return shells_; }
  // From now on the shell cannot be started (still recorded in shells()).
  void fail_shell(bool fail = true) { shell_fails_ = fail; }
  const std::string& handed_over_to() const { return handed_over_to_; }
  // Hand-over fails with this reason instead of stopping the program.
  void fail_hand_over(std::string reason) { hand_over_failure_ = std::move(reason); }
  double elapsed() const { return now_ - start_; }
  std::size_t keys_left() const { return keys_.size(); }
  // Once every scripted key has been read, the virtual time after the start
  // beyond which a wait counts as a script that ran out (protects tests from
  // endless loops).
  void set_idle_limit(double seconds) { idle_limit_ = seconds; }

  // Screen text of one row (1-based), as CP437 bytes, and a cell.
  std::string row_text(int row) const;
  std::string text(int row, int column, int length) const;
  Cell cell(int row, int column) const;

 private:
  struct ScriptedKey {
    double at;
    Key key;
    std::function<void()> action;  // instead of the key, when set
  };
  struct TimedAction {
    double at;  // virtual seconds since midnight
    std::function<void()> action;
  };
  void advance_to(double time);
  void run_scripted_actions();

  std::deque<ScriptedKey> keys_;
  std::vector<TimedAction> timed_actions_;
  double start_;
  double now_;
  double idle_limit_ = 3600;
  CalendarDate date_ = kHeadlessDate;
  double work_pace_ = 0;
  int video_mode_ = 3;
  std::uint8_t printer_status_ = kPrinterReady;
  int printer_queries_ = 0;
  bool fallback_file_ = false;
  bool keep_jobs_ = true;
  std::uint64_t printed_bytes_ = 0;
  std::optional<DiskFigures> disk_ = DiskFigures{4, 40000, 512};
  std::vector<Sound> sounds_;
  std::vector<std::string> printer_jobs_;
  std::vector<std::string> shells_;
  bool shell_fails_ = false;
  std::string handed_over_to_;
  std::string hand_over_failure_;
  int stop_signal_ = 0;
  long long stop_after_ = 0;
  long long stop_checks_ = 0;
};

}  // namespace quor::platform
