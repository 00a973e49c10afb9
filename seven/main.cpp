/*
 * Runs SEVEN on the terminal and returns the runner's result as exit status.
 */
#include "platform/terminal.h"
#include "seven/seven.h"

int main() { return quor::platform::run_on_terminal(quor::run_seven); }
