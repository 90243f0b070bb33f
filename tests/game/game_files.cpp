/*
 * Builds the small media and settings files that the game's tests load. SolidBitmap and ShortWave
 * turn colours and samples into file bytes through BuildBitmap and BuildWave. WorkFolder makes a
 * temporary folder with a files subfolder the working folder for its lifetime, so the game's
 * relative paths resolve inside it, and it writes and reads names relative to it. WriteGameFiles
 * fills it with each image and sound in the fixture colours, and WriteSettings writes Data.krm
 * through ScrambledLines.
 */
#include "game_files.h"

#include "common/open_path.h"

#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

std::vector<uint8_t> SolidBitmap(int32_t width, int32_t height, uint32_t rgb)
{
    // The pixel count is computed in size_t, so width × height does not overflow int32_t before
    // the vector is sized.
    return BuildBitmap(width, height, 24, std::vector<uint32_t>(static_cast<std::size_t>(width) * height, rgb));
}

std::vector<uint8_t> ShortWave()
{
    // 8-bit mono at 8000 samples per second: silence with a click every eighth sample.
    std::vector<uint8_t> samples(200, 0x80);
    // Clicks fall on samples 0, 8, …, 192: 25 clicks in 200 samples, which is 25 ms at 8000
    // samples per second.
    for (std::size_t i = 0; i < samples.size(); i += 8) samples[i] = 0xF0;
    return BuildWave(1, 8000, 8, samples);
}

// previous_ is declared before folder_ and path_, so the old working folder is saved before the
// temporary one exists.
WorkFolder::WorkFolder() : previous_(std::filesystem::current_path())
{
    std::filesystem::create_directories(path_ / "files");
    std::filesystem::current_path(path_);
}

WorkFolder::~WorkFolder()
{
    // The error_code overload keeps the destructor from throwing. The members are destroyed after
    // this body runs, so the folder is removed only once it is no longer the working folder.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

void WorkFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    // trunc replaces any earlier content of the file.
    std::ofstream out(path_ / FileSystemPath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WorkFolder::WriteText(const std::string& name, const std::string& text) const
{
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string WorkFolder::Read(const std::string& name) const
{
    std::ifstream in(path_ / FileSystemPath(name), std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WorkFolder::Exists(const std::string& name) const
{
    return std::filesystem::exists(path_ / FileSystemPath(name));
}

void WriteGameFiles(const WorkFolder& f)
{
    using namespace fixture;
    const auto button = [&](const char* name, uint32_t rgb) {
        f.Write(std::string("files/") + name, SolidBitmap(kButtonWidth, kButtonHeight, rgb));
    };
    f.Write("files/back schrift.bmp",
            BuildBitmap(2, 2, 24, {kMenuBackground[0], kMenuBackground[1], kMenuBackground[2], kMenuBackground[3]}));
    f.Write("files/images.bmp", SolidBitmap(kPointerSize, kPointerSize, kPointer));
    button("start button.bmp", kStart);
    button("start button shine.bmp", kStartShine);
    button("start button pushed.bmp", kStartPushed);
    button("host button.bmp", kHost);
    button("host button shine.bmp", kHostShine);
    button("host button pushed.bmp", kHostPushed);
    button("join button.bmp", kJoin);
    button("join button shine.bmp", kJoinShine);
    button("join button pushed.bmp", kJoinPushed);
    button("off button.bmp", kOff);
    button("off button shine.bmp", kOffShine);
    // The literal is split so that the hex escape stops before "en"; e is a hex digit and would
    // otherwise be taken into the escape.
    f.Write("files/schlie\xC3\x9f"
            "en.bmp",
            SolidBitmap(300, 150, kQuitPanel));
    button("off mini.bmp", kQuitConfirm);
    button("return.bmp", kReturn);
    f.Write("files/back.bmp", SolidBitmap(100, kBackgroundHeight, kBackground));
    // A ring with a white, transparent middle, so the red dot under it shows.
    std::vector<uint32_t> crosshair(kCrosshairSize * kCrosshairSize, kCrosshair);
    // Rows and columns 10 to 19 of the 30 × 30 ring, its middle third, are white.
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 10; x < 20; ++x) crosshair[static_cast<std::size_t>(y) * kCrosshairSize + x] = 0xFFFFFF;
    f.Write("files/nodot.bmp", BuildBitmap(kCrosshairSize, kCrosshairSize, 24, crosshair));
    const char* enemies[] = {"soldier", "gunner", "jeep", "Scud", "Tank", "Heli", "Jet"};
    for (uint32_t i = 0; i < 7; ++i)
        f.Write(std::string("files/") + enemies[i] + ".bmp",
                SolidBitmap(kEnemyWidth, kEnemyHeight, kSoldier + i * 0x0A0000));
    f.Write("files/magnum.wav", ShortWave());
    f.Write("files/Reload_DesertEagle.wav", ShortWave());
}

void WriteSettings(const WorkFolder& f, const std::string& firstLine)
{
    // The seven lines are firstLine, five zeros and a name.
    f.WriteText("Data.krm", ScrambledLines({firstLine, "0", "0", "0", "0", "0", "Somebody"}));
}
