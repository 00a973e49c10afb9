// The progress of a long job (a table read, written or calculated through):
// a window with the job's line, a bar, the count done, the rate and the time
// left. It is drawn again a few times a second, however often the job
// reports, so that a job of a million records spends its time on them and
// not on the screen. Esc asks "Stop? [y/N]"; a job told to stop leaves its
// files as they were.
//
//   ProgressBar bar({.line = "Compacting NATAL.DAT", .unit = "Charts"}, state.buffer);
//   for (...) { ... if (!bar.update(done, part)) return stopped; }
//   // the screen is back as it was when the bar goes
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/profile.h"
#include "common/progress.h"
#include "lib/screen.h"

namespace quor {

struct ProgressLook {
  std::string line;              // what the job does, on the window's first row
  std::string_view unit = "Charts";  // what is counted
  // Below a form's fields and clear of the message box and the question.
  Box box = {.top = 18, .left = 14, .bottom = 20, .right = 66};
  ColourPair colours = {.foreground = 15, .background = 1};
  std::string_view title = "Working";
};

class ProgressBar {
 public:
  // Saves the screen into `buffer` and draws the window at once.
  ProgressBar(ProgressLook look, ScreenBuffer& buffer);
  ~ProgressBar();  // the screen as it was
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // The count done and the part of the job done (0 to 1). Draws when a
  // quarter of a second has passed since the last drawing (and the first
  // time); a waiting Esc asks whether to stop (other keys are dropped).
  // False when the answer is to stop.
  bool update(std::int64_t count, double part);

  // The texts of the window's last row for a count, a part and the seconds
  // since the job began: "12,345 Charts   4,567 A Second   0:12 Left".
  static std::string status_text(std::int64_t count, double part, double seconds,
                                 std::string_view unit);

 private:
  void draw(std::int64_t count, double part);

  ProgressLook look_;
  ScreenBuffer& buffer_;
  ScreenBuffer under_question_{};
  double started_ = 0;
  double drawn_ = -1;
};

}  // namespace quor
