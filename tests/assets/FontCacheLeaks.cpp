// Fontconfig keeps the fonts added for the process, and Pango its font maps, until the process
// ends; the leak checker would report them. Only these libraries' own allocations are excused.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks this hook up by name.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n";
}
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks this hook up by name.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
