#pragma once
// The contents of the game folder's files/: every picture and sound under the system's own
// Windows-1252 file name, and how the game draws it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mediagen/bitmap.h"

struct ImageFile {
    std::string name;  // Windows-1252, with backslashes: "files\schließen.bmp"
    KeyRule key;
    std::function<Canvas()> draw;
};

struct SoundFile {
    std::string name;
    std::function<std::vector<int16_t>()> make;
};

std::vector<ImageFile> ImageFiles();
std::vector<SoundFile> SoundFiles();

// Draws and writes everything into gameDir/files/. On failure returns false and says why.
bool WriteMediaFolder(const std::string& gameDir, std::string& error);
