// Linked into the tests that draw a chart wheel: fontconfig keeps its
// configuration for the life of the process, and the leak checker would
// count it as lost at exit. Only that library's memory is let go.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
