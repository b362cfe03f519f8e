// A tool that talks the way vendor tools do and then some: CRLF lines, carriage-return progress, lines
// longer than the runner's line limit, LF-only endings, "File:" pairs and message words in mixed case
// behind leading blanks. Writes everything in one go so the runner sees it in arbitrary chunks.
#include <cstdio>
#include <string>

int main() {
    std::string out;
    out += "Info: Running Quartus II Analysis & Synthesis\r\n";
    out += "    info: Command: quartus_map --read_settings_files=on\r\n";
    for (int percent = 0; percent <= 100; percent += 25)
        out += "Progress " + std::to_string(percent) + "%\r";
    out += "\r\n";
    out += "Warning (10236): Verilog HDL Implicit Net warning\r\n";
    out += "  CRITICAL WARNING: timing not met\r\n";
    out += "  eRRoR (10161): object \"q\" is not declared\r\n";
    out += std::string(600, 'x') + "\r\n";
    out += "File:\r\n";
    out += "   /work/design/top.v   \r\n";
    out += "first lf line\nsecond lf line\n";
    out += "\r\n";
    out += "Info: Quartus II Analysis & Synthesis was successful\r\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
