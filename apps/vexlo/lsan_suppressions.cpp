// vexlo shows forms: fontconfig keeps a few blocks of its cache for the life of the process, which the
// leak checker of the sanitizer build would report at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
