// A tool that says one line and then never ends (but ends on SIGTERM, as a well-behaved tool does).
#include <cstdio>
#include <unistd.h>

int main() {
    std::printf("Info: waiting forever\r\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
