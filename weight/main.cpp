/*
 * Hands run_weight to the terminal runner, whose result becomes the exit status.
 */
#include "platform/terminal.h"
#include "weight/weight.h"

int main() { return quor::platform::run_on_terminal(quor::run_weight); }
