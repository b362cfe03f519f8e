// devicegen INPUT_FOLDER PINS_OUTPUT_FOLDER BSDL_OUTPUT_FOLDER
#include "devicegen.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage and 1 means an exception from reading or writing, with its
    // message on stderr; 0 means all files were written.
    if (argc != 4) {
        std::fprintf(stderr, "usage: devicegen INPUT_FOLDER PINS_OUTPUT_FOLDER BSDL_OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        // ReadDescription finishes before WriteOutput starts, so input errors stop the run before
        // any output folder is touched.
        devicegen::WriteOutput(devicegen::ReadDescription(argv[1]), argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "devicegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
