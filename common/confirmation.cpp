/*
 * Shows the labels of two charts in a window and waits until the user accepts or refuses them. The
 * screen goes into state.buffer before the window is drawn. A refusal restores it and closes the
 * files; an acceptance leaves both the window and the open files to the caller.
 */
#include "common/confirmation.h"

#include <string>

#include "common/profile.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor {

namespace {

constexpr std::string_view kChartOneIs = "Chart One Is: ";
constexpr std::string_view kChartTwoIs = "Chart Two Is: ";
constexpr std::string_view kExpected = "Are These What You Expected: [Y/n] ";

constexpr Box kWindow{.top = 9, .left = 15, .bottom = 16, .right = 65};
constexpr ColourPair kColours{.foreground = 15, .background = 4};
// A lead of 14 characters and a stored label of 30, from column 19, end at column 62, inside the
// window's right edge at 65.
constexpr int kTextColumn = 19, kChartOneRow = 10, kChartTwoRow = 12, kExpectedRow = 15;

}  // namespace

bool confirm_two_charts(ProgramState& state, std::string_view label_one,
                        std::string_view label_two) {
  if (state.settings.sound) OH1();
  LOCATE(1, 1);
  SAVESCRN(1, state.buffer);
  MAKEWIND(kWindow.top, kWindow.left, kWindow.bottom, kWindow.right, 2, kColours.foreground,
           kColours.background, 0, 1, "");
  COLOR(kColours.foreground, kColours.background);
  LOCATE(kChartOneRow, kTextColumn, false);
  PRINT(std::string(kChartOneIs) + std::string(label_one));
  LOCATE(kChartTwoRow, kTextColumn, false);
  PRINT(std::string(kChartTwoIs) + std::string(label_two));
  LOCATE(kExpectedRow, kTextColumn, true);
  PRINT(kExpected);
  for (;;) {
    const Key key = wait_key();
    if (key == "Y" || key == "y") {
      show_cursor(false);
      return true;
    }
    if (key == "N" || key == "n") {
      RESTSCRN(1, state.buffer);
      close_all_files();
      if (state.settings.sound) OH2();
      return false;
    }
    FWEET();
  }
}

}  // namespace quor
