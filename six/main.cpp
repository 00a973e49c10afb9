/*
 * Runs SIX on the terminal and returns its result as the exit status.
 */
#include "platform/terminal.h"
#include "six/six.h"

int main() { return quor::platform::run_on_terminal(quor::six::run_six); }
