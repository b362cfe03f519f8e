// Writes BYTES (first argument, default 100 MB) of 80-character lines (78 characters and CR LF), as fast
// as standard output takes them: the load for measuring how fast the runner drains a tool.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const long long total = argc > 1 ? std::atoll(argv[1]) : 100LL * 1000 * 1000;
    std::string block;
    for (int i = 0; i < 1024; ++i) {
        std::string line = "Info: line " + std::to_string(i);
        line.resize(78, '.');
        block += line + "\r\n";
    }
    long long left = total;
    while (left > 0) {
        const size_t n = left < (long long)block.size() ? size_t(left) : block.size();
        if (std::fwrite(block.data(), 1, n, stdout) != n) return 1;
        left -= (long long)n;
    }
    return 0;
}
