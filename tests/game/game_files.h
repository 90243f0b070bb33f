#pragma once
#include "temp_folder.h"
// Small media and data files for the game's tests, written into a fresh working folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "media_files.h"
#include "tests/support/scrambled_lines.h"

// A 24-bit Windows bitmap of one colour (0xRRGGBB).
std::vector<uint8_t> SolidBitmap(int32_t width, int32_t height, uint32_t rgb);
// A short 8-bit mono PCM wave.
std::vector<uint8_t> ShortWave();

// Makes a fresh folder the working folder for the object's life, then goes back and removes it.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    // name is relative and in UTF-8, e.g. "files/back.bmp".
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void WriteText(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::filesystem::path previous_;
    TempFolder folder_;
    std::filesystem::path path_ = folder_.path();
};

// Colours of the fixture images, so tests can tell them apart on screen.
namespace fixture {
constexpr uint32_t kMenuBackground[4] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};  // 2 x 2
constexpr uint32_t kPointer = 0x0000C8;
constexpr uint32_t kStart = 0x00C800, kStartShine = 0x00E000, kStartPushed = 0x008000;
constexpr uint32_t kHost = 0xC8C800, kHostShine = 0xE0E000, kHostPushed = 0x808000;
constexpr uint32_t kJoin = 0x00C8C8, kJoinShine = 0x00E0E0, kJoinPushed = 0x008080;
constexpr uint32_t kOff = 0x643200, kOffShine = 0x965000;
constexpr uint32_t kQuitPanel = 0x503050, kQuitConfirm = 0xC80000, kReturn = 0x3232C8;
constexpr uint32_t kBackground = 0x205020;
constexpr uint32_t kCrosshair = 0xB40000;
constexpr uint32_t kSoldier = 0x6E6E28;
constexpr int32_t kButtonWidth = 100, kButtonHeight = 40;
constexpr int32_t kPointerSize = 4;
constexpr int32_t kEnemyWidth = 40, kEnemyHeight = 60;
constexpr int32_t kCrosshairSize = 30;
constexpr int32_t kBackgroundHeight = 100;
}

// Writes every image and sound the game loads under files/: small, single-coloured images
// (the higher-level enemies in their own colours) and a short click for both sounds.
void WriteGameFiles(const WorkFolder& folder);
// "Data.krm" whose first line scrambles the given text, followed by six more lines.
void WriteSettings(const WorkFolder& folder, const std::string& firstLine);
