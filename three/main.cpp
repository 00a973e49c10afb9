/*
 * Runs run_three on the terminal and returns its result as exit status.
 */
#include "platform/terminal.h"
#include "three/three.h"

int main() { return quor::platform::run_on_terminal(quor::run_three); }
