// A tool whose behaviour the arguments choose, in order:
//   --say TEXT     print TEXT and CR LF          --args    print each argument on a line of its own
//   --cwd          print the working folder       --env N   print the value of environment variable N
//   --write FILE   write FILE (the tool's output) --garbage print bytes that are neither text nor UTF-8
//   --stderr TEXT  print TEXT on standard error   --crash   die of a segmentation fault
//   --exit N       end with exit code N
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--say") {
            std::printf("%s\r\n", next);
            ++i;
        } else if (a == "--stderr") {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\r\n", next);
            ++i;
        } else if (a == "--args") {
            for (int k = 0; k < argc; ++k)
                std::printf("[%s]\r\n", argv[k]);
        } else if (a == "--cwd") {
            char buffer[4096];
            std::printf("%s\r\n", getcwd(buffer, sizeof buffer) ? buffer : "?");
        } else if (a == "--env") {
            const char* value = std::getenv(next);
            std::printf("%s=%s\r\n", next, value ? value : "(unset)");
            ++i;
        } else if (a == "--write") {
            if (FILE* f = std::fopen(next, "w")) {
                std::fputs("output\n", f);
                std::fclose(f);
            }
            ++i;
        } else if (a == "--garbage") {
            const unsigned char bytes[] = {0x00, 0xff, 0xfe, 0xc3, 0x28, 0x80, 0x07, 0x1b,
                                           '[',  '3',  '1',  'm',  0xe2, 0x82, '\r', '\n'};
            std::fwrite(bytes, 1, sizeof bytes, stdout);
        } else if (a == "--crash") {
            std::fflush(stdout);
            std::raise(SIGSEGV);
        } else if (a == "--exit") {
            std::fflush(stdout);
            return std::atoi(next);
        }
    }
    return 0;
}
