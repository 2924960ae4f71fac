// SDL's X11 video opens the system's D-Bus library, which keeps a buffer for the life of the
// process; the leak checker would report it in the tests that open a window in their own
// process. Only that library's own allocations are excused.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks this hook up by name.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks this hook up by name.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
