// vexlo shows forms: fontconfig keeps a few blocks of its cache for the life of the process, and so does
// libdbus, which Qt opens on a real X display; the leak checker of the sanitizer build would report them
// at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

// The checker's table of suppressions used would otherwise end up in vexlo's own error output.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
