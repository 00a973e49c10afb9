/*
 * Hands run_progress to the terminal's runner, whose result is the exit status.
 */
#include "platform/terminal.h"
#include "progress/progress.h"

int main() { return quor::platform::run_on_terminal(quor::progress::run_progress); }
