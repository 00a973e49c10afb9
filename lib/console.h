// The program's normal output, as the BASIC runtime kept it: current
// colours, cursor, PRINT at the cursor, CLS; the clock and the random
// generator seeded from it.
#pragma once

#include <string>
#include <string_view>

#include "lib/machine.h"

namespace quor {

void COLOR(int foreground, int background);
// Places the cursor (1-based); visible shows a steady block there.
void LOCATE(int row, int column, bool visible);
void LOCATE(int row, int column);  // keeps the cursor's visibility
void show_cursor(bool visible);
// Writes text at the cursor in the current colours and moves the cursor on;
// past column 80 it goes to the next row, past row 25 the screen scrolls.
void PRINT(std::string_view text);
// PRINT followed by the end of the line; a text that filled its row to the
// last column is already on the next row and adds no empty one.
void PRINT_LINE(std::string_view text);
// Clears the screen in the current colours; the cursor goes to 1, 1.
void CLS();

// The cursor's row and column (BASIC's CSRLIN and POS).
int CSRLIN();
int POS();

// Key as ONECHR returns it: waits for a key.
Key wait_key();
// Non-waiting read (no key when none is waiting).
Key INKEY();
// Waits up to seconds for a key (no key when none came).
Key key_within(double seconds);

double TIMER();  // seconds since midnight
// A deterministic generator: the same seed gives the same sequence.
void RANDOMIZE(double seed);
float RND();  // 0 up to below 1

}  // namespace quor
