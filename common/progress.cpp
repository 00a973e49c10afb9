#include "common/progress.h"

#include <exception>
#include <string>

#include "lib/console.h"
#include "lib/machine.h"
#include "lib/picture.h"
#include "lib/window.h"

namespace quor {

namespace {

// A job that ends within the first moment shows nothing; the count then
// changes a few times a second, and the clock and the keyboard are looked
// at every few hundred records, so a fast job stays fast.
constexpr double kMoment = 0.5;
constexpr double kBetweenCounts = 0.25;
constexpr ChartNumber kRecordsBetweenLooks = 256;

constexpr int kTop = 12;
constexpr int kLeft = 10;
constexpr int kBottom = 13;
constexpr int kRight = 70;
constexpr int kTextColumn = 13;
constexpr std::string_view kEscStops = "Esc Stops.";

std::string grouped(ChartNumber value) {
  std::string text = print_using("#,###,###,###,###,###", {value});
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace

bool ask_to_stop(int row, int column, int attribute) {
  ScreenBuffer covered{};
  SAVESCRN(3, covered);
  FASTPRT(kStopQuestion, row, column, attribute);
  LOCATE(row, column + static_cast<int>(kStopQuestion.size()) + 1, true);
  const Key answer = wait_key();
  RESTSCRN(3, covered);
  show_cursor(false);
  return answer == Key('y') || answer == Key('Y');
}

RecordProgress::RecordProgress(std::string_view counted, ChartNumber total)
    : counted_(counted),
      total_(total),
      started_(steady_now()),
      unwinding_(std::uncaught_exceptions()) {}

RecordProgress::~RecordProgress() {
  // A program ending by a stop or a failure leaves the screen to its end.
  if (shown_ && std::uncaught_exceptions() == unwinding_) RESTSCRN(3, screen_);
}

void RecordProgress::show_count(ChartNumber done) const {
  std::string line = std::string(counted_) + " " + grouped(done) + " Of " + grouped(total_);
  line.resize(kRight - kTextColumn + 1, ' ');
  FASTPRT(line, kTop, kTextColumn, attribute_of(15, 1));
}

bool RecordProgress::stop_chosen(ChartNumber done) {
  if (stopped_) return true;
  if (done == 0 || done % kRecordsBetweenLooks != 0) return false;
  const double now = steady_now();
  if (!shown_) {
    if (now - started_ < kMoment) return false;
    SAVESCRN(3, screen_);
    show_cursor(false);
    MAKEWIND(kTop, kLeft, kBottom, kRight, 2, 15, 1, 0, 1, "");
    FASTPRT(kEscStops, kBottom, kTextColumn, attribute_of(15, 1));
    shown_ = true;
    shown_at_ = now - kBetweenCounts;
  }
  if (now - shown_at_ >= kBetweenCounts) {
    show_count(done);
    shown_at_ = now;
  }
  if (INKEY() != keys::Escape) return false;
  show_count(done);
  stopped_ = ask_to_stop(kBottom, kTextColumn, attribute_of(14, 1));
  return stopped_;
}

}  // namespace quor
