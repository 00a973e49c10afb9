#include "lib/sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <optional>

#include "platform/platform.h"

namespace quor {

namespace {

using platform::SoundKind;

constexpr std::string_view kFweetMelody = "T255L64MsO4C#DD#EFF#GG#AA#B>CC#DD#EF";
constexpr std::string_view kWolfMelody =
    "T200L64MLO4C#DD#EFF#GG#AA#B>CC#DD#EFP8.<C#DD#EFF#GG#AA#B>CC#DD#EFFED#DC#C<BA#AG#GGF#FED#DC#";

// Limits of the music statement; values outside are taken as the nearest.
constexpr int kMinTempo = 32, kMaxTempo = 255;
constexpr int kMinLength = 1, kMaxLength = 64;
constexpr int kMinOctave = 0, kMaxOctave = 6;
constexpr int kMaxNoteNumber = 84;  // N1 is C of octave 0, N84 B of octave 6

// Semitones above C of the notes C D E F G A B.
constexpr int kNoteSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
constexpr int kA4Semitone = 4 * 12 + 9;
constexpr double kA4Frequency = 440.0;
constexpr int kMostDots = 4;

// The part of its length a note sounds: MS, MN and ML.
constexpr double kStaccato = 3.0 / 4.0, kNormal = 7.0 / 8.0, kLegato = 1.0;

class MusicReader {
 public:
  explicit MusicReader(std::string_view melody) : melody_(melody) {}

  std::vector<ToneStep> read() {
    while (position_ < melody_.size()) {
      char command = upper(melody_[position_++]);
      switch (command) {
        case 'T':
          if (auto n = number()) tempo_ = std::clamp(*n, kMinTempo, kMaxTempo);
          break;
        case 'L':
          if (auto n = number()) length_ = std::clamp(*n, kMinLength, kMaxLength);
          break;
        case 'O':
          if (auto n = number()) octave_ = std::clamp(*n, kMinOctave, kMaxOctave);
          break;
        case '>':
          octave_ = std::min(octave_ + 1, kMaxOctave);
          break;
        case '<':
          octave_ = std::max(octave_ - 1, kMinOctave);
          break;
        case 'M':
          articulation();
          break;
        case 'P': {
          int length = length_value(number().value_or(length_));
          silence(seconds_of(length) * dots());
          break;
        }
        case 'N': {
          int note = std::clamp(number().value_or(0), 0, kMaxNoteNumber);
          double seconds = seconds_of(length_) * dots();
          if (note == 0) {
            silence(seconds);
          } else {
            sound(note - 1, seconds);
          }
          break;
        }
        default:
          if (command >= 'A' && command <= 'G') note(command);
          break;  // blanks and anything unknown are passed over
      }
    }
    return std::move(steps_);
  }

 private:
  static char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }

  // Digits at the current position, if any (kept from overflowing).
  std::optional<int> number() {
    if (position_ >= melody_.size() ||
        !std::isdigit(static_cast<unsigned char>(melody_[position_])))
      return std::nullopt;
    int value = 0;
    while (position_ < melody_.size() &&
           std::isdigit(static_cast<unsigned char>(melody_[position_]))) {
      value = std::min(value * 10 + (melody_[position_++] - '0'), 100000);
    }
    return value;
  }

  // Each dot after a length makes it half as long again, up to four dots:
  // further dots are read and change nothing, so that no run of dots makes
  // a note last without end.
  double dots() {
    double factor = 1.0;
    int counted = 0;
    while (position_ < melody_.size() && melody_[position_] == '.') {
      if (counted++ < kMostDots) factor *= 1.5;
      ++position_;
    }
    return factor;
  }

  static int length_value(int n) { return n == 0 ? 0 : std::clamp(n, kMinLength, kMaxLength); }

  // A note of length n (4 = quarter) lasts 4/n quarter notes of 60/T s.
  double seconds_of(int length) const {
    return length == 0 ? 0.0 : 240.0 / (static_cast<double>(tempo_) * length);
  }

  void articulation() {
    if (position_ >= melody_.size()) return;
    switch (upper(melody_[position_])) {
      case 'S':
        part_sounding_ = kStaccato;
        break;
      case 'N':
        part_sounding_ = kNormal;
        break;
      case 'L':
        part_sounding_ = kLegato;
        break;
      case 'F':  // foreground / background play: every effect waits anyway
      case 'B':
        break;
      default:
        return;
    }
    ++position_;
  }

  void note(char letter) {
    int semitone = octave_ * 12 + kNoteSemitones[letter - 'A'];
    if (position_ < melody_.size()) {
      char accidental = melody_[position_];
      if (accidental == '#' || accidental == '+') {
        ++semitone;
        ++position_;
      } else if (accidental == '-') {
        --semitone;
        ++position_;
      }
    }
    int length = length_;
    if (auto n = number(); n && *n != 0) length = length_value(*n);
    sound(semitone, seconds_of(length) * dots());
  }

  // Equal temperament from A4 = 440 Hz; semitone 0 is C of octave 0.
  void sound(int semitone, double seconds) {
    double frequency = kA4Frequency * std::pow(2.0, (semitone - kA4Semitone) / 12.0);
    double ticks = seconds * kTicksPerSecond;
    steps_.push_back({static_cast<int>(std::lround(frequency)), ticks * part_sounding_});
    if (part_sounding_ < 1.0) steps_.push_back({0, ticks * (1.0 - part_sounding_)});
  }

  void silence(double seconds) { steps_.push_back({0, seconds * kTicksPerSecond}); }

  std::string_view melody_;
  std::size_t position_ = 0;
  int tempo_ = 120;
  int length_ = 4;
  int octave_ = 4;
  double part_sounding_ = kNormal;
  std::vector<ToneStep> steps_;
};

// A sweep of tones from `first` to `last` Hz (both included) in steps of
// `step`, each for `ticks`, ended by a tone of 0 Hz for 0 ticks that stops
// the speaker.
std::vector<ToneStep> sweep(int first, int last, int step, double ticks) {
  std::vector<ToneStep> steps;
  for (int f = first; step > 0 ? f <= last : f >= last; f += step) steps.push_back({f, ticks});
  steps.push_back({0, 0});
  return steps;
}

void play(const std::vector<ToneStep>& steps) {
  platform::backend().play(steps, SoundKind::effect);
}

}  // namespace

std::vector<ToneStep> parse_music(std::string_view melody) { return MusicReader(melody).read(); }

std::vector<ToneStep> fweet_steps() { return parse_music(kFweetMelody); }
std::vector<ToneStep> zout1_steps() { return sweep(10000, 500, -500, 0.2); }
std::vector<ToneStep> zout2_steps() { return sweep(500, 10000, 500, 0.2); }
std::vector<ToneStep> oh1_steps() { return sweep(800, 2000, 100, 0.2); }
std::vector<ToneStep> oh2_steps() { return sweep(2000, 800, -100, 0.2); }

// The loop variable is a single, and the step is added in single precision:
// the tones are those of the values that sum gives.
std::vector<ToneStep> zhoup_steps() {
  std::vector<ToneStep> steps;
  for (float x = 3.0f; x <= 9.0f; x += 0.2f) {
    double power = std::pow(static_cast<double>(x), 4.0);
    steps.push_back({static_cast<int>(std::lround(power + 120.0)), 0.1});
    steps.push_back({0, 0.1});
  }
  steps.push_back({0, 0});
  return steps;
}

std::vector<ToneStep> waver_steps() {
  std::vector<ToneStep> steps;
  for (float x = 1.0f; x <= 30.0f; x += 0.7f) {
    double frequency = 600.0 + 30.0 * std::sin(static_cast<double>(x));
    steps.push_back({static_cast<int>(std::lround(frequency)), 0.2});
  }
  steps.push_back({0, 0});
  return steps;
}

std::vector<ToneStep> wolf_steps() { return parse_music(kWolfMelody); }

std::vector<ToneStep> end_tone_steps() {
  std::vector<ToneStep> steps;
  for (int frequency = 500; frequency <= 1500; frequency += 200) steps.push_back({frequency, 0.5});
  return steps;
}

void FWEET() { play_signal(fweet_steps()); }
void ZOUT1() { play(zout1_steps()); }
void ZOUT2() { play(zout2_steps()); }
void OH1() { play(oh1_steps()); }
void OH2() { play(oh2_steps()); }
void ZHOUP() { play(zhoup_steps()); }
void WAVER() { play(waver_steps()); }
void WOLF() { play(wolf_steps()); }

void SOUND(int frequency, double ticks) { play({{frequency, ticks}}); }

void play_signal(const std::vector<ToneStep>& steps) {
  platform::backend().play(steps, SoundKind::error_signal);
}

void play_end_tone() { play_signal(end_tone_steps()); }

}  // namespace quor
