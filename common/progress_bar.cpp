#include "common/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "common/chart_record.h"
#include "common/module.h"
#include "lib/console.h"
#include "lib/machine.h"
#include "lib/picture.h"
#include "lib/window.h"

namespace quor {

namespace {

constexpr double kRedrawEvery = 0.25;  // seconds
constexpr char kDoneCell = static_cast<char>(219);  // full block
constexpr char kToDoCell = static_cast<char>(176);  // light shade

// 1,234,567: whole numbers grouped in thousands.
std::string count_text(double value) { return print_using("###,###,###,###,###", {value}); }

std::string without_leading_blanks(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string clock_text(double seconds) {
  const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  std::string text;
  if (hours > 0) text = std::to_string(hours) + ":" + (minutes < 10 ? "0" : "");
  text += std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
  return text;
}

}  // namespace

std::string ProgressBar::status_text(std::int64_t count, double part, double seconds,
                                     std::string_view unit) {
  std::string text =
      without_leading_blanks(count_text(static_cast<double>(count))) + " " + std::string(unit);
  if (seconds > 0 && count > 0) {
    text += "   " + without_leading_blanks(count_text(std::floor(static_cast<double>(count) / seconds))) +
            " A Second";
  }
  if (seconds > 0 && part > 0 && part < 1) {
    text += "   " + clock_text(seconds * (1 - part) / part) + " Left";
  }
  return text;
}

ProgressBar::ProgressBar(ProgressLook look, ScreenBuffer& buffer)
    : look_(std::move(look)), buffer_(buffer), started_(steady_now()) {
  SAVESCRN(1, buffer_);
  show_cursor(false);
  const Box& box = look_.box;
  MAKEWIND(box.top, box.left, box.bottom, box.right, 2, look_.colours.foreground,
           look_.colours.background, 0, 1, look_.title);
  draw(0, 0);
}

ProgressBar::~ProgressBar() { RESTSCRN(1, buffer_); }

void ProgressBar::draw(std::int64_t count, double part) {
  const Box& box = look_.box;
  const int width = box.right - box.left - 1;
  const int attribute = attribute_of(look_.colours.foreground, look_.colours.background);
  const int column = box.left + 1;
  FASTPRT(fit_text(look_.line, static_cast<std::size_t>(width)), box.top, column, attribute);
  const int done = static_cast<int>(std::clamp(part, 0.0, 1.0) * width);
  std::string bar(static_cast<std::size_t>(width), kToDoCell);
  std::fill_n(bar.begin(), done, kDoneCell);
  FASTPRT(bar, box.top + 1, column, attribute);
  const std::string status = status_text(count, part, steady_now() - started_, look_.unit);
  FASTPRT(fit_text(status, static_cast<std::size_t>(width)), box.bottom, column, attribute);
  drawn_ = steady_now();
}

bool ProgressBar::update(std::int64_t count, double part) {
  // Keys are looked at every time (a job reports every few thousand
  // records), the screen only a few times a second.
  for (Key key = INKEY(); !key.empty(); key = INKEY()) {
    if (key != keys::Escape) continue;
    if (ask_yes_no(kStopQuestion, under_question_)) return false;
    drawn_ = -1;
  }
  if (drawn_ < 0 || steady_now() - drawn_ >= kRedrawEvery) draw(count, part);
  return true;
}

}  // namespace quor
