// Fontconfig keeps its font cache until the process ends (Qt never calls FcFini), which the
// leak checker of the sanitizer build would report as leaks of every window test. Only
// fontconfig's own allocations are excused.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
