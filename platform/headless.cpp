#include "platform/headless.h"

#include <cmath>

#include "platform/descriptors.h"

namespace quor::platform {

HeadlessBackend::HeadlessBackend(double start_time) : start_(start_time), now_(start_time) {}

void HeadlessBackend::type(const Key& key) {
  keys_.push_back({keys_.empty() ? 0.0 : keys_.back().at, key, {}});
}

void HeadlessBackend::type_text(const std::string& text) {
  for (char c : text) type(Key(c));
}

void HeadlessBackend::type_at(double time_after_start, const Key& key) {
  keys_.push_back({time_after_start, key, {}});
}

void HeadlessBackend::type_action(std::function<void()> action) {
  keys_.push_back({keys_.empty() ? 0.0 : keys_.back().at, Key(), std::move(action)});
}

void HeadlessBackend::act_at(double time_after_start, std::function<void()> action) {
  timed_actions_.push_back({start_ + time_after_start, std::move(action)});
}

void HeadlessBackend::advance_to(double time) {
  if (time <= now_) return;
  double last_key = keys_.empty() ? 0.0 : keys_.back().at;
  if (time - start_ > last_key + idle_limit_ && keys_.empty()) {
    throw ProgramStopped{ProgramStopped::Why::script_exhausted, "", 0};
  }
  now_ = time;
  // Taken out before they run: an action may schedule another.
  for (std::size_t i = 0; i < timed_actions_.size();) {
    if (timed_actions_[i].at > now_) {
      ++i;
      continue;
    }
    std::function<void()> action = std::move(timed_actions_[i].action);
    timed_actions_.erase(timed_actions_.begin() + static_cast<long>(i));
    action();
    i = 0;
  }
}

void HeadlessBackend::run_scripted_actions() {
  while (!keys_.empty() && keys_.front().action) {
    std::function<void()> action = std::move(keys_.front().action);
    keys_.pop_front();
    action();
  }
}

Key HeadlessBackend::read_key(double timeout) {
  run_scripted_actions();
  if (!keys_.empty()) {
    double due = start_ + keys_.front().at;
    if (due <= now_ || timeout < 0 || due <= now_ + timeout) {
      advance_to(due);
      Key key = keys_.front().key;
      keys_.pop_front();
      return key;
    }
  } else if (timeout < 0) {
    throw ProgramStopped{ProgramStopped::Why::script_exhausted, "", 0};
  }
  advance_to(now_ + timeout);
  return {};
}

double HeadlessBackend::seconds_since_midnight() { return std::fmod(now_, 86400.0); }

void HeadlessBackend::sleep(double seconds) {
  if (seconds > 0) advance_to(now_ + seconds);
}

void HeadlessBackend::play(const std::vector<ToneStep>& steps, SoundKind kind) {
  sounds_.push_back({steps, kind, now_ - start_, display()});
  double total = 0;
  for (const ToneStep& step : steps) total += step.ticks;
  sleep(total / kTicksPerSecond);
}

void HeadlessBackend::printer_submit(int job) {
  std::string bytes;
  pass_on(job, [&](std::string_view piece) {
    printed_bytes_ += piece.size();
    if (keep_jobs_) bytes.append(piece);
    return std::string();
  });
  if (keep_jobs_) printer_jobs_.push_back(std::move(bytes));
  if (fallback_file_) job_went_to_fallback_file();
}

std::string HeadlessBackend::printed() const {
  std::string all;
  for (const std::string& job : printer_jobs_) all += job;
  return all;
}

bool HeadlessBackend::run_shell(const std::string& announcement) {
  shells_.push_back(announcement);
  return !shell_fails_;
}

std::string HeadlessBackend::hand_over(const std::string& path) {
  if (!hand_over_failure_.empty()) return hand_over_failure_;
  handed_over_to_ = path;
  throw ProgramStopped{ProgramStopped::Why::handed_over, path, 0};
}

void HeadlessBackend::end_program(int status) {
  throw ProgramStopped{ProgramStopped::Why::ended, "", status};
}

int HeadlessBackend::pending_stop() {
  ++stop_checks_;
  return stop_signal_ != 0 && stop_checks_ > stop_after_ ? stop_signal_ : 0;
}

void HeadlessBackend::stop_if_pending() {
  if (const int signal_number = pending_stop(); signal_number != 0) {
    throw ProgramStopped{ProgramStopped::Why::stop_signal, "", signal_number};
  }
}

void HeadlessBackend::request_stop(int signal_number, long long after_checks) {
  stop_signal_ = signal_number;
  stop_after_ = stop_checks_ + after_checks;
}

std::string HeadlessBackend::row_text(int row) const { return text(row, 1, kColumns); }

std::string HeadlessBackend::text(int row, int column, int length) const {
  std::string out;
  int first = (row - 1) * kColumns + (column - 1);
  for (int i = first; i < first + length && i < kCells; ++i) {
    if (i >= 0) out += static_cast<char>(display()[static_cast<std::size_t>(i)].character);
  }
  return out;
}

Cell HeadlessBackend::cell(int row, int column) const {
  return display()[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

}  // namespace quor::platform
