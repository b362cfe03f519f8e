// Fontconfig keeps a few blocks of its cache for the life of the process; the leak checker of the
// sanitizer build should not count them against the forms.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
