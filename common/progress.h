// Long jobs: the running count of a job over many records that waits for
// no key meanwhile (an export, a label search), and the question Esc asks
// there and wherever a long job can be stopped.
#pragma once

#include <string_view>

#include "common/data_table.h"
#include "lib/screen.h"

namespace quor {

inline constexpr std::string_view kStopQuestion = "Stop? [y/N]";

// Writes the question at (row, column) in the attribute, waits for a key
// with the cursor behind the question and puts back what the question
// covered. True for Y or y; every other key goes on.
bool ask_to_stop(int row, int column, int attribute);

// Once a job has taken more than a moment, a small window shows how many
// records it has done of how many (updated a few times a second, looked at
// every few hundred records) and that Esc stops it; the keyboard is read
// without waiting from then on, other keys are dropped. The window goes
// when the progress does, the screen as it was.
//
//   RecordProgress progress("Charts Written:", count);
//   for (ChartNumber number = 1; number <= count; ++number) {
//     if (progress.stop_chosen(number - 1)) return ...;  // nothing kept
//     ... one record ...
//   }
class RecordProgress {
 public:
  RecordProgress(std::string_view counted, ChartNumber total);
  ~RecordProgress();
  RecordProgress(const RecordProgress&) = delete;
  RecordProgress& operator=(const RecordProgress&) = delete;

  // Before the next record, `done` records done: true when the user chose to
  // stop (Esc, then Y), and from then on.
  bool stop_chosen(ChartNumber done);
  bool stopped() const { return stopped_; }

 private:
  void show_count(ChartNumber done) const;

  std::string_view counted_;
  ChartNumber total_;
  double started_;
  double shown_at_ = 0;
  bool shown_ = false;
  bool stopped_ = false;
  int unwinding_;
  ScreenBuffer screen_{};
};

}  // namespace quor
