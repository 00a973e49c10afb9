// What "select graphic rendition" sequences (CSI parameters "m") leave in
// force, as ECMA-48 and xterm define the parameters: colour numbers of the
// 8, 16 and 256-colour codes and the attributes the terminal backend uses.
// Read by the model terminal and by the tmux tests' screen captures.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quor::testing {

struct Rendition {
  int foreground = -1;  // colour numbers; -1 the terminal's default
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// The numbers between CSI and "m"; an empty one is 0.
inline std::vector<int> rendition_parameters(std::string_view parameters) {
  std::vector<int> values;
  int value = 0;
  bool any = false;
  for (char c : parameters) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else {
      values.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  values.push_back(any ? value : 0);
  return values;
}

// Applies the parameters to `state`; false when one of them is not one of
// these (it changes nothing).
inline bool apply_rendition(Rendition& state, std::string_view parameters) {
  const std::vector<int> values = rendition_parameters(parameters);
  bool understood = true;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int value = values[i];
    if (value == 0) {
      state = Rendition{};
    } else if (value == 1) {
      state.bold = true;
    } else if (value == 22) {
      state.bold = false;
    } else if (value == 5 || value == 6) {
      state.blink = true;
    } else if (value == 25) {
      state.blink = false;
    } else if (value == 7) {
      state.reverse = true;
    } else if (value == 27) {
      state.reverse = false;
    } else if (value >= 30 && value <= 37) {
      state.foreground = value - 30;
    } else if (value >= 90 && value <= 97) {
      state.foreground = value - 90 + 8;
    } else if (value == 39) {
      state.foreground = -1;
    } else if (value >= 40 && value <= 47) {
      state.background = value - 40;
    } else if (value >= 100 && value <= 107) {
      state.background = value - 100 + 8;
    } else if (value == 49) {
      state.background = -1;
    } else if (value == 38 || value == 48) {
      int& target = value == 38 ? state.foreground : state.background;
      if (i + 2 < values.size() && values[i + 1] == 5) {
        target = values[i + 2];
        i += 2;
      } else if (i + 4 < values.size() && values[i + 1] == 2) {
        target = -2;  // a direct colour the backend never sends
        i += 4;
      } else {
        understood = false;
      }
    } else {
      understood = false;
    }
  }
  return understood;
}

}  // namespace quor::testing
