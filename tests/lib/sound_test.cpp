#include "lib/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/headless.h"

namespace quor {
namespace {

using platform::SoundKind;

constexpr double kTicks = 18.2;

// Equal temperament, A of octave 4 = 440 Hz; semitone 0 = C of octave 0.
int frequency_of(int semitone) {
  return static_cast<int>(std::lround(440.0 * std::pow(2.0, (semitone - 57) / 12.0)));
}

double total_ticks(const std::vector<ToneStep>& steps) {
  double total = 0;
  for (const ToneStep& step : steps) total += step.ticks;
  return total;
}

std::vector<int> tone_frequencies(const std::vector<ToneStep>& steps) {
  std::vector<int> tones;
  for (const ToneStep& step : steps) {
    if (step.frequency != 0) tones.push_back(step.frequency);
  }
  return tones;
}

TEST(ParseMusic, NotesFollowEqualTemperament) {
  struct Case {
    std::string melody;
    std::vector<int> frequencies;
  };
  const Case cases[] = {
      {"O4C", {262}},  // middle C, 261.63 Hz
      {"O4A", {440}},
      {"O4C#D-C+", {277, 277, 277}},
      {"O3B>C<C", {247, 262, 131}},
      {"O2A O6B", {110, 1976}},
      {"O9A", {1760}},  // the highest octave is 6
      {"O0<C", {16}},   // and the lowest 0
      {"N49N58", {262, 440}},
      {"o5c", {523}},
      {"A;!A", {440, 440}},  // anything unknown is passed over
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tone_frequencies(parse_music(c.melody)), c.frequencies) << c.melody;
  }
}

TEST(ParseMusic, LengthsTempoAndArticulation) {
  // A quarter note lasts 60/T seconds; normal notes sound 7/8 of their
  // length, staccato 3/4, legato all of it; the rest is a silent step.
  const double quarter = 0.5 * kTicks;  // at the default tempo 120
  struct Case {
    std::string melody;
    std::vector<ToneStep> steps;
  };
  const Case cases[] = {
      {"A", {{440, quarter * 7 / 8}, {0, quarter / 8}}},
      {"MSA", {{440, quarter * 3 / 4}, {0, quarter / 4}}},
      {"MLA", {{440, quarter}}},
      {"ML L8A A16 A. A4..",
       {{440, quarter / 2}, {440, quarter / 4}, {440, quarter * 3 / 4}, {440, quarter * 2.25}}},
      {"T60 ML L2 A", {{440, 2 * 1.0 * kTicks}}},
      {"P4 P8.", {{0, quarter}, {0, quarter * 3 / 4}}},
      {"ML N0 A", {{0, quarter}, {440, quarter}}},
      {"mL Mn A", {{440, quarter * 7 / 8}, {0, quarter / 8}}},
  };
  for (const Case& c : cases) {
    std::vector<ToneStep> steps = parse_music(c.melody);
    ASSERT_EQ(steps.size(), c.steps.size()) << c.melody;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].frequency, c.steps[i].frequency) << c.melody << " step " << i;
      EXPECT_NEAR(steps[i].ticks, c.steps[i].ticks, 1e-9) << c.melody << " step " << i;
    }
  }
}

TEST(ParseMusic, OutOfRangeValuesStayFinite) {
  for (const std::string melody : {"T0A", "L0A", "T99999999999L99999A", "P0", "N999", "O", "M"}) {
    for (const ToneStep& step : parse_music(melody)) {
      EXPECT_TRUE(std::isfinite(step.ticks)) << melody;
      EXPECT_GE(step.ticks, 0) << melody;
    }
  }
  EXPECT_TRUE(parse_music("").empty());
}

// A long run of dots once made a step last for ever (1.5 to the power of
// thousands); every step now stays finite and within the slowest whole
// note with its longest dotting.
TEST(ParseMusic, RunsOfDotsStayBounded) {
  const double slowest = parse_music("T32L1C....")[0].ticks + parse_music("T32L1C....")[1].ticks;
  for (const std::string& melody :
       {"T32L1C" + std::string(5000, '.'), "T32P1" + std::string(2000, '.'),
        "ML T32 L1 N40" + std::string(3000, '.')}) {
    double total = 0;
    for (const ToneStep& step : parse_music(melody)) {
      ASSERT_TRUE(std::isfinite(step.ticks)) << melody.substr(0, 12);
      total += step.ticks;
    }
    EXPECT_LE(total, slowest + 1e-9) << melody.substr(0, 12);
    EXPECT_GT(total, 0);
  }
}

TEST(SoundEffects, FweetIsAFastStaccatoRunFromCSharp4ToF5) {
  std::vector<ToneStep> steps = fweet_steps();
  ASSERT_EQ(steps.size(), 34u);
  // A sixty-fourth note at T255: 60 / 255 / 16 s, about 0.0147 s.
  const double note = 60.0 / 255.0 / 16.0 * kTicks;
  EXPECT_NEAR(note / kTicks, 0.0147, 0.0001);
  for (int i = 0; i < 17; ++i) {
    const ToneStep& tone = steps[static_cast<std::size_t>(2 * i)];
    const ToneStep& rest = steps[static_cast<std::size_t>(2 * i + 1)];
    EXPECT_EQ(tone.frequency, frequency_of(49 + i)) << "note " << i;
    EXPECT_NEAR(tone.ticks, note * 3 / 4, 1e-9);
    EXPECT_EQ(rest.frequency, 0);
    EXPECT_NEAR(rest.ticks, note / 4, 1e-9);
  }
  EXPECT_EQ(steps.front().frequency, 277);
  EXPECT_EQ(steps[34 - 2].frequency, 698);
}

TEST(SoundEffects, SweepsAndTheirLengths) {
  struct Case {
    const char* name;
    std::function<std::vector<ToneStep>()> steps;
    int first, last, count;
    double seconds;
  };
  const Case cases[] = {
      {"ZOUT1", zout1_steps, 10000, 500, 20, 0.22},
      {"ZOUT2", zout2_steps, 500, 10000, 20, 0.22},
      {"OH1", oh1_steps, 800, 2000, 13, 0.14},
      {"OH2", oh2_steps, 2000, 800, 13, 0.14},
  };
  for (const Case& c : cases) {
    std::vector<ToneStep> steps = c.steps();
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(c.count + 1)) << c.name;
    int step = (c.last - c.first) / (c.count - 1);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(steps[static_cast<std::size_t>(i)], (ToneStep{c.first + i * step, 0.2}))
          << c.name << " tone " << i;
    }
    EXPECT_EQ(steps.back(), (ToneStep{0, 0})) << c.name;
    EXPECT_NEAR(total_ticks(steps) / kTicks, c.seconds, 0.005) << c.name;
  }
}

TEST(SoundEffects, ZhoupCountsInSinglePrecision) {
  // The loop value is a single: the sum of 0.2s reaching 7.8 falls just
  // short of it, so that tone is 3821 Hz, not the 3822 of 7.8 exactly.
  std::vector<int> expected;
  float x = 3.0f;
  for (int i = 0; i < 31; ++i, x += 0.2f) {
    expected.push_back(static_cast<int>(std::lround(std::pow(static_cast<double>(x), 4) + 120)));
  }
  ASSERT_GT(x, 9.0f);  // a 32nd value would be past the end
  std::vector<ToneStep> steps = zhoup_steps();
  ASSERT_EQ(steps.size(), 63u);
  std::vector<int> tones;
  for (std::size_t i = 0; i + 1 < steps.size(); i += 2) {
    EXPECT_NEAR(steps[i].ticks, 0.1, 1e-12);
    EXPECT_EQ(steps[i + 1], (ToneStep{0, 0.1}));
    tones.push_back(steps[i].frequency);
  }
  EXPECT_EQ(tones, expected);
  EXPECT_EQ(tones.front(), 201);
  EXPECT_EQ(tones.back(), 6681);
  EXPECT_EQ(tones[24], 3821);
  EXPECT_EQ(steps.back(), (ToneStep{0, 0}));
  EXPECT_NEAR(total_ticks(steps) / kTicks, 0.34, 0.005);
}

TEST(SoundEffects, WaverWobblesAround600Hz) {
  std::vector<ToneStep> steps = waver_steps();
  ASSERT_EQ(steps.size(), 43u);  // x = 1, 1.7 ... 29.7
  for (int i = 0; i < 42; ++i) {
    double value = 600 + 30 * std::sin(1 + 0.7 * i);
    EXPECT_EQ(steps[static_cast<std::size_t>(i)].frequency, std::lround(value)) << i;
    EXPECT_NEAR(steps[static_cast<std::size_t>(i)].ticks, 0.2, 1e-12);
  }
  EXPECT_EQ(steps.front().frequency, 625);
  EXPECT_EQ(steps.back(), (ToneStep{0, 0}));
}

TEST(SoundEffects, WolfIsTwoLegatoRunsUpAPauseAndARunDown) {
  std::vector<ToneStep> steps = wolf_steps();
  const double note = 240.0 / (200 * 64) * kTicks;
  ASSERT_EQ(steps.size(), 17u + 1 + 17 + 18);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(steps[static_cast<std::size_t>(i)].frequency, frequency_of(49 + i));
    EXPECT_EQ(steps[static_cast<std::size_t>(18 + i)].frequency, frequency_of(49 + i));
    EXPECT_NEAR(steps[static_cast<std::size_t>(i)].ticks, note, 1e-9);
  }
  EXPECT_EQ(steps[17].frequency, 0);
  EXPECT_NEAR(steps[17].ticks, 240.0 / (200 * 8) * 1.5 * kTicks, 1e-9);
  // Down from F5 to C#4 with G4 twice: F E D# D C# C, < B A# A G# G G F# F
  // E D# D C#.
  const int down[] = {65, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 55, 54, 53, 52, 51, 50, 49};
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(steps[static_cast<std::size_t>(35 + i)].frequency, frequency_of(down[i])) << i;
  }
  EXPECT_EQ(steps.back().frequency, 277);
}

TEST(SoundEffects, RoutinesPlayTheirStepsAndWait) {
  platform::HeadlessBackend machine;
  platform::install_backend(&machine);
  struct Case {
    std::function<void()> play;
    std::function<std::vector<ToneStep>()> steps;
    SoundKind kind;
  };
  const Case cases[] = {
      {FWEET, fweet_steps, SoundKind::error_signal}, {ZOUT1, zout1_steps, SoundKind::effect},
      {ZOUT2, zout2_steps, SoundKind::effect},       {OH1, oh1_steps, SoundKind::effect},
      {OH2, oh2_steps, SoundKind::effect},           {ZHOUP, zhoup_steps, SoundKind::effect},
      {WAVER, waver_steps, SoundKind::effect},       {WOLF, wolf_steps, SoundKind::effect},
  };
  std::size_t played = 0;
  for (const Case& c : cases) {
    double before = machine.elapsed();
    c.play();
    ASSERT_EQ(machine.sounds().size(), ++played);
    const auto& sound = machine.sounds().back();
    EXPECT_EQ(sound.steps, c.steps());
    EXPECT_EQ(sound.kind, c.kind);
    EXPECT_NEAR(machine.elapsed() - before, total_ticks(c.steps()) / kTicks, 1e-9);
  }
  platform::install_backend(nullptr);
}

}  // namespace
}  // namespace quor
