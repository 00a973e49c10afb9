#include "housegrid/printing.h"

#include <string>

#include "common/form.h"
#include "common/module.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor {

namespace {

constexpr int kPrintingBuffer = 3;

// A single frame in 14 on 7 with a shadow.
constexpr Box kAttemptWindow{.top = 10, .left = 17, .bottom = 14, .right = 65};
constexpr ColourPair kAttemptColours{.foreground = 14, .background = 7};
constexpr std::string_view kAttemptTitle = "Printing Attempt";
constexpr std::string_view kRetryQuestion = "Enter Y To Continue Print, N To Abort Print.";
constexpr int kMessageColumn = 19, kNotReadyRow = 11, kQuestionRow = 13;

constexpr std::string_view kPrintingLabel = "Printing   Line: ";
constexpr std::string_view kWorkingLabel = "Working On Line: ";
constexpr int kPrintingRow = 11, kWorkingRow = 13, kCounterColumn = 36;

void show_counter(int row, int value) {
  FASTPRT(print_using("###", {value}), row, kCounterColumn, attribute_of(14, 7));
}

}  // namespace

bool printing_attempt_dialog(ScreenBuffer& printing_buffer) {
  int attempt = 0;
  SAVESCRN(kPrintingBuffer, printing_buffer);
  for (;;) {
    int status = 0;
    PCHECK(status);
    ++attempt;
    const Box& w = kAttemptWindow;
    MAKEWIND(w.top, w.left, w.bottom, w.right, 1, kAttemptColours.foreground,
             kAttemptColours.background, 0, 1, std::string(kAttemptTitle) + number_text(attempt));
    if (status == kPrinterReadyResult) return true;
    COLOR(14, 7);
    LOCATE(kNotReadyRow, kMessageColumn, false);
    PRINT(kPrinterNotReady);
    LOCATE(kQuestionRow, kMessageColumn, false);
    PRINT(kRetryQuestion);
    for (;;) {
      Key key;
      ONECHR(key);
      if (key == "N" || key == "n") {
        RESTSCRN(kPrintingBuffer, printing_buffer);
        return false;
      }
      if (key == "Y" || key == "y") break;
      FWEET();
    }
  }
}

void print_report_with_progress(const HouseGridReport& report) {
  const int attribute = attribute_of(14, 7);
  FASTPRT(kPrintingLabel, kPrintingRow, kMessageColumn, attribute);
  FASTPRT(kWorkingLabel, kWorkingRow, kMessageColumn, attribute);
  int printed = 0, working = 0;
  show_counter(kPrintingRow, printed);
  show_counter(kWorkingRow, working);
  // The printer's line width is 250: no line of the report is broken.
  for (const ReportStep& step : report_steps(report)) {
    switch (step.kind) {
      case ReportStep::Kind::line:
        LPRINT_LINE(step.text);
        if (step.counted) show_counter(kPrintingRow, ++printed);
        break;
      case ReportStep::Kind::work:
        show_counter(kWorkingRow, ++working);
        break;
      case ReportStep::Kind::form_feed:
        LPRINT_FORM_FEED();
        break;
    }
  }
}

void print_house_grid(const HouseGridReport& report, ScreenBuffer& printing_buffer) {
  if (!printing_attempt_dialog(printing_buffer)) return;
  print_report_with_progress(report);
  // The display stays on the screen: the report goes to the printer now,
  // not when the display is left.
  end_print_job();
  RESTSCRN(kPrintingBuffer, printing_buffer);
  show_printer_notice(printing_buffer);
}

}  // namespace quor
