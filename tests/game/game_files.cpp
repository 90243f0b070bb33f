#include "game_files.h"

#include "common/codec.h"

#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace {
void Put(std::vector<uint8_t>& b, std::size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
}

std::vector<uint8_t> Bitmap(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    const int32_t rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + static_cast<std::size_t>(rowBytes) * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 2, static_cast<uint32_t>(b.size()), 4);
    Put(b, 10, 54, 4);
    Put(b, 14, 40, 4);
    Put(b, 18, static_cast<uint32_t>(width), 4);
    Put(b, 22, static_cast<uint32_t>(height), 4);
    Put(b, 26, 1, 2);
    Put(b, 28, 24, 2);
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom up, pixels as blue, green, red.
        uint8_t* row = &b[54 + static_cast<std::size_t>(height - 1 - y) * rowBytes];
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            row[x * 3] = static_cast<uint8_t>(p);
            row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
        }
    }
    return b;
}

std::vector<uint8_t> SolidBitmap(int32_t width, int32_t height, uint32_t rgb)
{
    return Bitmap(width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height, rgb));
}

std::vector<uint8_t> ShortWave()
{
    constexpr uint32_t kSamples = 200;
    std::vector<uint8_t> b(44 + kSamples, 0x80);
    const char* tags[] = {"RIFF", "WAVE", "fmt ", "data"};
    const std::size_t at[] = {0, 8, 12, 36};
    for (int i = 0; i < 4; ++i) std::copy(tags[i], tags[i] + 4, b.begin() + static_cast<std::ptrdiff_t>(at[i]));
    Put(b, 4, 36 + kSamples, 4);
    Put(b, 16, 16, 4);
    Put(b, 20, 1, 2);      // PCM
    Put(b, 22, 1, 2);      // mono
    Put(b, 24, 8000, 4);   // samples per second
    Put(b, 28, 8000, 4);   // bytes per second
    Put(b, 32, 1, 2);      // block size
    Put(b, 34, 8, 2);      // bits
    Put(b, 40, kSamples, 4);
    for (uint32_t i = 0; i < kSamples; i += 8) b[44 + i] = 0xF0;
    return b;
}

WorkFolder::WorkFolder() : previous_(std::filesystem::current_path())
{
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("krom-game-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_ / "files");
    std::filesystem::current_path(path_);
}

WorkFolder::~WorkFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WorkFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WorkFolder::WriteText(const std::string& name, const std::string& text) const
{
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string WorkFolder::Read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WorkFolder::Exists(const std::string& name) const
{
    return std::filesystem::exists(path_ / name);
}

void WriteGameFiles(const WorkFolder& f)
{
    using namespace fixture;
    const auto button = [&](const char* name, uint32_t rgb) {
        f.Write(std::string("files/") + name, SolidBitmap(kButtonWidth, kButtonHeight, rgb));
    };
    f.Write("files/back schrift.bmp",
            Bitmap(2, 2, {kMenuBackground[0], kMenuBackground[1], kMenuBackground[2], kMenuBackground[3]}));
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
    f.Write("files/schlie\xC3\x9f" "en.bmp", SolidBitmap(300, 150, kQuitPanel));
    button("off mini.bmp", kQuitConfirm);
    button("return.bmp", kReturn);
    f.Write("files/back.bmp", SolidBitmap(100, kBackgroundHeight, kBackground));
    // A ring with a white, transparent middle, so the red dot under it shows.
    std::vector<uint32_t> crosshair(kCrosshairSize * kCrosshairSize, kCrosshair);
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 10; x < 20; ++x) crosshair[static_cast<std::size_t>(y) * kCrosshairSize + x] = 0xFFFFFF;
    f.Write("files/nodot.bmp", Bitmap(kCrosshairSize, kCrosshairSize, crosshair));
    const char* enemies[] = {"soldier", "gunner", "jeep", "Scud", "Tank", "Heli", "Jet"};
    for (uint32_t i = 0; i < 7; ++i)
        f.Write(std::string("files/") + enemies[i] + ".bmp",
                SolidBitmap(kEnemyWidth, kEnemyHeight, kSoldier + i * 0x0A0000));
    f.Write("files/magnum.wav", ShortWave());
    f.Write("files/Reload_DesertEagle.wav", ShortWave());
}

void WriteSettings(const WorkFolder& f, const std::string& firstLine)
{
    std::string text = EncodeText(firstLine, codecKey) + "\r\n";
    for (const char* line : {"0", "0", "0", "0", "0", "Somebody"}) text += EncodeText(line, codecKey) + "\r\n";
    f.WriteText("Data.krm", text);
}
