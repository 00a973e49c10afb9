// One step of a sound effect as the PC speaker plays it. The library makes
// the effects from them, the backends play them.
#pragma once

namespace quor {

// A square tone of `frequency` Hz (0 = silence) for `ticks` clock ticks.
struct ToneStep {
  int frequency = 0;
  double ticks = 0;
  friend bool operator==(const ToneStep&, const ToneStep&) = default;
};

// Clock ticks of the DOS timer a second: a tick is 1/18.2 second.
inline constexpr double kTicksPerSecond = 18.2;

}  // namespace quor
