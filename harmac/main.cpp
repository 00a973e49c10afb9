/*
 * Starts the harmonics and arcs program on the platform's terminal.
 */
#include "harmac/harmac.h"
#include "platform/terminal.h"

int main() { return quor::platform::run_on_terminal(quor::run_harmac); }
