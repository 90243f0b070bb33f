// Writes "Data.krm" into the current folder with the given screen choice (0 800 x 600,
// 1 1024 x 768, 2 1680 x 1050) on its first line, as the launcher saves it, for
// bench/xvfb_cpu.sh.
#include "common/codec.h"

#include <cstdio>
#include <fstream>
#include <string_view>

int main(int argc, char** argv)
{
    const std::string_view choice = argc == 2 ? argv[1] : "";
    if (choice != "0" && choice != "1" && choice != "2") {
        std::fputs("usage: write_settings 0|1|2  (writes Data.krm in the current folder)\n", stderr);
        return 2;
    }
    std::ofstream file("Data.krm", std::ios::binary);
    file << EncodeText(choice, codecKey) << "\r\n";
    return file.flush() ? 0 : 1;
}
