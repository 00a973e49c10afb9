#include "platform/terminal.h"
#include "zero/zero.h"

int main() { return quor::platform::run_on_terminal(quor::run_zero); }
