#include "six/six.h"
#include "platform/terminal.h"

int main() { return quor::platform::run_on_terminal(quor::six::run_six); }
