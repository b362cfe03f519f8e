// A tool that starts a child, and both ignore the polite request to end (SIGTERM) and run on forever.
// Prints the child's process id so that a test can look for it.
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main() {
    std::signal(SIGTERM, SIG_IGN);
    const pid_t child = fork();
    if (child == 0) {
        for (;;)
            pause();
    }
    std::printf("child %d\r\n", int(child));
    std::fflush(stdout);
    for (;;)
        pause();
}
