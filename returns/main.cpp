/*
 * Runs the returns program on the terminal and returns the runner's result.
 */
#include "platform/terminal.h"
#include "returns/returns.h"

int main() { return quor::platform::run_on_terminal(quor::returns::run_returns); }
