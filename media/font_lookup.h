#pragma once
// Finds the text font through fontconfig, so text shows on any Linux desktop and not only
// where one distribution keeps its files.
#include <string>
#include <vector>

struct FontFile {
    std::string path;
    int index = 0;  // the face within a font collection
};

// Font files to try in order: DejaVu Sans when fontconfig has it, then the font fontconfig
// gives for sans-serif. Empty when fontconfig knows no font at all.
std::vector<FontFile> FontCandidates();
