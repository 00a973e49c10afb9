#include "title/title.h"

#include <array>
#include <string>
#include <string_view>

#include "common/module.h"
#include "lib/console.h"
#include "lib/sound.h"
#include "lib/window.h"
#include "lib/machine.h"

namespace quor {

namespace {

// The logo as it stands on the screen from column 8, rows 3 to 12, with '#'
// for the upper half block; rows 5 and 6 repeat a line, and so do 9 and 10,
// which gives the letters their taller middle strokes.
constexpr std::array<std::string_view, 10> kLogo = {
    " ######   ##    ##   ######   #######     ########       ######   (c)",
    "##    ##  ##    ##  ##    ##  ##    ##    ##            ##    ##  (tm)",
    "##    ##  ##    ##  ##    ##  ##    ##    ##            ##   ###",
    "##    ##  ##    ##  ##    ##  ##    ##    ##            ##   ###",
    "##    ##  ##    ##  ##    ##  #######     #######       ##  # ##",
    "## ## ##  ##    ##  ##    ##  ##  ##            ##      ## #  ##",
    "##  ###   ##    ##  ##    ##  ##   ##           ##      ###   ##",
    "##  ###   ##    ##  ##    ##  ##   ##           ##      ###   ##",
    " #### ##  ##    ##  ##    ##  ##    ##    ##    ##      ##    ##",
    "       #   ######    ######   ##    ##     ######   ##   ###### ",
};
constexpr char kLogoInk = '#';
constexpr char kUpperHalfBlock = '\xDF';
constexpr int kLogoRow = 3, kLogoColumn = 8;

constexpr std::string_view kCredit = "Quor-5.0  (c) 1992  Quor Chart Systems";
constexpr int kCreditRow = 13, kCreditColumn = 10;

constexpr std::array<std::string_view, 4> kNotice = {
    "    Welcome to Quor-5.0, the chart table suite. ",
    "  All rights reserved by Quor Chart Systems.    ",
    "  Please read LICENCE.TXT, the licence document ",
    "  shipped with this copy, before you use it.    ",
};
constexpr int kNoticeRow = 16, kNoticeColumn = 16;

constexpr double kShowSeconds = 6;
constexpr const char* kMenuProgram = "QUOR5.BIN";

std::string logo_line(std::string_view drawing) {
  std::string line(drawing);
  for (char& c : line) {
    if (c == kLogoInk) c = kUpperHalfBlock;
  }
  return line;
}

}  // namespace

void run_title() {
  COLOR(14, 1);
  MAKEWIND(2, 2, 24, 79, 2, 14, 1, 0, 0, "");
  for (std::size_t i = 0; i < kLogo.size(); ++i) {
    QPRINT(logo_line(kLogo[i]), kLogoRow + static_cast<int>(i), kLogoColumn);
  }
  QPRINT(kCredit, kCreditRow, kCreditColumn);

  MAKEWIND(16, 15, 19, 65, 2, 10, 0, 0, 0, "");
  // The title's sounds belong to it: they play whatever the configuration
  // says, and the title reads no file to find out.
  ZOUT1();
  for (std::size_t i = 0; i < kNotice.size(); ++i) {
    QPRINT(kNotice[i], kNoticeRow + static_cast<int>(i), kNoticeColumn);
  }

  // Elapsed time on the steady clock, so a start just before midnight still
  // ends after six seconds. The keyboard is left alone: a key typed now is
  // for the menu.
  wait_elapsed(kShowSeconds);
  ZOUT2();
  start_program(kMenuProgram);
}

}  // namespace quor
