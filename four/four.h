// FOUR: the orb of each of the nine aspects, kept in "orbs.def".
#pragma once

#include <string>
#include <string_view>

#include "angles/orb_table.h"

namespace quor {

void run_four();

// The orbs to edit at start-up: the file's; when it is missing, unreadable
// or invalid, the defaults, written to the file as a first run writes it (a
// directory, FIFO or device of that name is left alone).
OrbTexts load_orb_table();

// Replaces "orbs.def" whole with the nine orbs, one quoted a line. An empty
// text on success, else the reason; the old file stays as it was on failure.
std::string save_orb_table(const OrbTexts& orbs);

}  // namespace quor
