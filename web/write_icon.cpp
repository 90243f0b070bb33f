// Writes the page's icon (the game's icon at one size, as PNG) for the web app manifest; run
// by the build under node.
//   web_icon SIZE OUT.png
#include "mediagen/icon.h"
#include "mediagen/png_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv)
{
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: web_icon SIZE OUT.png (SIZE 16 to 1024)\n");
        return 2;
    }
    const std::vector<uint8_t> bytes = EncodePngWithAlpha(GameIcon(size));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "web_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
