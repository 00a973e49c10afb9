// The looks of the help windows several programs share, by name. A program
// whose window is its own alone describes it in its profile.
#pragma once

#include <string_view>

#include "common/profile.h"

namespace quor {

// The analysis programs' window: interior rows 9-16, columns 15-65, in 15
// on 2 with a shadow, "HELP MODE" on its frame, framed by OH1/OH2 and
// closing by itself after 25 seconds.
inline constexpr HelpWindowStyle kHelpModeWindow{
    .box = {.top = 9, .left = 15, .bottom = 16, .right = 65},
    .colours = {.foreground = 15, .background = 2},
    .title = "HELP MODE",
    .sounds = HelpWindowStyle::Sounds::oh,
    .timeout = 25,
};

// The small window of the programs with one line of help a field: interior
// rows 12-14, columns 17-63, in 10 on 0 with a shadow, no title.
inline constexpr HelpWindowStyle kSmallHelpWindow{
    .box = {.top = 12, .left = 17, .bottom = 14, .right = 63},
    .colours = {.foreground = 10, .background = 0},
};

// The defaults programs' window: interior rows 8-16, columns 22-60, in 10
// on 0 with a shadow, titled "Help On " and the field's prompt. Their lists
// (the house systems) open in the same place.
inline constexpr HelpWindowStyle kDefaultsHelpWindow{
    .box = {.top = 8, .left = 22, .bottom = 16, .right = 60},
    .colours = {.foreground = 10, .background = 0},
    .titled_with_prompt = true,
};
inline constexpr std::string_view kHelpOnTitle = "Help On ";

// A shared look with other sounds and time-out, or another title and
// colours.
constexpr HelpWindowStyle with_sounds(HelpWindowStyle style, HelpWindowStyle::Sounds sounds,
                                      double timeout) {
  style.sounds = sounds;
  style.timeout = timeout;
  return style;
}
constexpr HelpWindowStyle as_list_window(HelpWindowStyle style, ColourPair colours,
                                         std::string_view title = {}) {
  style.colours = colours;
  style.title = title;
  style.titled_with_prompt = false;
  return style;
}

}  // namespace quor
