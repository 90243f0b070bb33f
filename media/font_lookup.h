#pragma once
// Finds the text font: through fontconfig on Linux, so text shows on any desktop and not only
// where one distribution keeps its files; beside the program and in the font folder on Windows.
#include <string>
#include <vector>

struct FontFile {
    std::string path;
    int index = 0;  // the face within a font collection
};

// Font files to try in order: DejaVu Sans when fontconfig has it, then the font fontconfig
// gives for sans-serif (Windows: DejaVu Sans beside the program, then the font folder's). Empty
// when no font is found.
std::vector<FontFile> FontCandidates();

// What the player reads when no candidate opens: where the game looked and what to install.
extern const char* const missingFontText;
