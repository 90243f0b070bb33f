// mediagen: draws the game folder's files/ (run by the build), or a review picture of them.
//   mediagen GAME_DIR                 writes GAME_DIR/files/
//   mediagen --contact-sheet OUT.png  writes one picture of everything (.bmp for a bitmap)
//   mediagen --icons THEME_DIR        writes the desktop icons into THEME_DIR/SIZExSIZE/apps/
//   mediagen --icon-source OUT.cpp    writes the icon both programs build in, as a C++ source
//   mediagen --windows-icon OUT.ico   writes the Windows programs' icon
#include <cstdio>
#include <fstream>
#include <string>

#include "mediagen/bmp_writer.h"
#include "mediagen/contact_sheet.h"
#include "mediagen/icon.h"
#include "mediagen/media_set.h"
#include "mediagen/png_writer.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--contact-sheet") {
        std::string out = argv[2];
        Bitmap sheet = ContactSheet();
        bool bmp = out.size() >= 4 && out.compare(out.size() - 4, 4, ".bmp") == 0;
        std::vector<uint8_t> bytes = bmp ? EncodeBmp(sheet) : EncodePng(sheet);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::fprintf(stderr, "mediagen: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        std::string error;
        if (!WriteIconTheme(argv[2], error)) {
            std::fprintf(stderr, "mediagen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--icon-source") {
        std::string error;
        if (!WriteWindowIconSource(argv[2], error)) {
            std::fprintf(stderr, "mediagen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--windows-icon") {
        std::string error;
        if (!WriteWindowsIcon(argv[2], error)) {
            std::fprintf(stderr, "mediagen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 2 && argv[1][0] != '-') {
        std::string error;
        if (!WriteMediaFolder(argv[1], error)) {
            std::fprintf(stderr, "mediagen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: mediagen GAME_DIR\n       mediagen --contact-sheet OUT.png|OUT.bmp\n"
                         "       mediagen --icons THEME_DIR\n       mediagen --icon-source OUT.cpp\n"
                         "       mediagen --windows-icon OUT.ico\n");
    return 2;
}
