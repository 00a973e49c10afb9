// Melodies in the music notation, any text: every step a tone the notation
// can name, for no longer than its longest note.
#include <cmath>

#include "fuzz/support.h"
#include "lib/sound.h"

using namespace quor;

namespace {

// The lowest tone is C flat of octave 0 (15 Hz), the highest B sharp of
// octave 6, a semitone above B6 (2093 Hz). The longest note is a whole note at tempo 32 (7.5 s)
// with four dots, 1.5^4 times as long: 691 ticks of 1/18.2 s.
constexpr int kLowestFrequency = 15, kHighestFrequency = 2093;
constexpr double kLongestTicks = 7.5 * 1.5 * 1.5 * 1.5 * 1.5 * kTicksPerSecond;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view melody = quor::fuzz::bytes_of(data, size);
  const std::vector<ToneStep> steps = parse_music(melody);
  // Each character makes at most one note: a sounding part and its rest.
  QUOR_FUZZ_CHECK(steps.size() <= 2 * size);
  for (const ToneStep& step : steps) {
    QUOR_FUZZ_CHECK(step.frequency == 0 ||
                    (step.frequency >= kLowestFrequency && step.frequency <= kHighestFrequency));
    QUOR_FUZZ_CHECK(std::isfinite(step.ticks) && step.ticks >= 0 &&
                    step.ticks <= kLongestTicks * (1 + 1e-12));
  }
  return 0;
}
