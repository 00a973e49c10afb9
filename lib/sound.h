// The library's sound effects, as data and as routines that play them.
#pragma once

#include <string_view>
#include <vector>

#include "vocabulary/tone.h"

namespace quor {

// Steps of a melody in the music notation (T, L, MS/ML/MN, O, notes with
// # + -, > <, P, dotted lengths, N). A quarter note lasts 60/T s; a note
// sounds 7/8 (MN), 3/4 (MS) or all (ML) of its length and the rest follows as
// a silent step. Durations are ticks of 1/18.2 s, frequencies whole Hz from
// A4 = 440 Hz ("O4C" is middle C). Values out of range are taken as the
// nearest allowed; unknown characters are skipped.
std::vector<ToneStep> parse_music(std::string_view melody);

std::vector<ToneStep> fweet_steps();
std::vector<ToneStep> zout1_steps();
std::vector<ToneStep> zout2_steps();
std::vector<ToneStep> oh1_steps();
std::vector<ToneStep> oh2_steps();
std::vector<ToneStep> zhoup_steps();
std::vector<ToneStep> waver_steps();
std::vector<ToneStep> wolf_steps();
// The end tone: 500, 700 ... 1500 Hz, half a tick each, for a key that
// would move past the first or the last of something (a table's charts, a
// display's pages).
std::vector<ToneStep> end_tone_steps();

// Each routine plays its effect and returns when it has sounded; whether a
// sound is wanted at all (the configuration's sound flag) is the caller's
// decision. FWEET is played as the error signal, the others as effects.
void FWEET();
void ZOUT1();
void ZOUT2();
void OH1();
void OH2();
void ZHOUP();
void WAVER();
void WOLF();
// BASIC's SOUND statement: one tone of `frequency` Hz for `ticks` clock
// ticks, played as an effect.
void SOUND(int frequency, double ticks);
// Tones that tell the user something (a refused value, the end of a table):
// played as the error signal is, so that where there is no tone device the
// terminal bell stands in for them.
void play_signal(const std::vector<ToneStep>& steps);
// The end tone, played as such a signal.
void play_end_tone();

}  // namespace quor
