/*
 * Lists every picture and sound of the game folder with its file name and a function that makes
 * it, then renders them into gameDir/files. Pictures are drawn and BMP-encoded in parallel into a
 * vector indexed like the list, then written in list order; sounds follow one by one. The first
 * failing write stops the run with its message.
 */
#include "mediagen/media_set.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/cp1252.h"
#include "common/open_path.h"
#include "mediagen/art.h"
#include "mediagen/bmp_writer.h"
#include "mediagen/sounds.h"
#include "mediagen/wave.h"

std::vector<ImageFile> ImageFiles()
{
    using B = ButtonState;
    using I = ButtonIcon;
    // The key rule of each picture is passed to Flatten together with the drawing. Launcher
    // pictures use None.
    const KeyRule black = KeyRule::Black, white = KeyRule::White, none = KeyRule::None;
    // Some literals are split right after a hex escape such as \xDF. Otherwise the escape would
    // swallow the following hex digit, like the e of en or the c of ck.
    return {
        // the game, in the order it loads them
        {"files\\soldier.bmp", black, Soldier},
        {"files\\back schrift.bmp", black, TitleScreen},
        {"files\\images.bmp", white, Pointer},
        {"files\\start button.bmp", black, [] { return MenuButton("Start", I::Start, B::Normal); }},
        {"files\\start button pushed.bmp", black, [] { return MenuButton("Start", I::Start, B::Pushed); }},
        {"files\\start button shine.bmp", black, [] { return MenuButton("Start", I::Start, B::Shine); }},
        {"files\\host button.bmp", black, [] { return MenuButton("Host", I::Host, B::Normal); }},
        {"files\\host button pushed.bmp", black, [] { return MenuButton("Host", I::Host, B::Pushed); }},
        {"files\\host button shine.bmp", black, [] { return MenuButton("Host", I::Host, B::Shine); }},
        {"files\\join button.bmp", black, [] { return MenuButton("Join", I::Join, B::Normal); }},
        {"files\\join button pushed.bmp", black, [] { return MenuButton("Join", I::Join, B::Pushed); }},
        {"files\\join button shine.bmp", black, [] { return MenuButton("Join", I::Join, B::Shine); }},
        {"files\\off button.bmp", black, [] { return OffButton(B::Normal); }},
        {"files\\off button shine.bmp", black, [] { return OffButton(B::Shine); }},
        {"files\\schlie\xDF"
         "en.bmp",
         black, QuitPanel},
        {"files\\off mini.bmp", black, QuitConfirmButton},
        {"files\\return.bmp", white, ReturnButton},
        {"files\\back.bmp", black, Battlefield},
        {"files\\nodot.bmp", white, Crosshair},
        // enemies of the later levels
        {"files\\gunner.bmp", black, Gunner},
        {"files\\jeep.bmp", black, Jeep},
        {"files\\Scud.bmp", black, MissileTruck},
        {"files\\Tank.bmp", black, Tank},
        {"files\\Heli.bmp", black, Helicopter},
        {"files\\Jet.bmp", black, Jet},
        // the launcher
        {"files\\Beenden.bmp", none, LauncherCloseButton},
        {"files\\Updates.bmp", none, [] { return LauncherButton("Updates"); }},
        {"files\\Starten.bmp", none, [] { return LauncherButton("Starten"); }},
        {"files\\Optionen.bmp", none, [] { return LauncherButton("Optionen"); }},
        {"files\\Visit.bmp", none, [] { return LauncherButton("Visit"); }},
        {"files\\Standard.bmp", none, [] { return LauncherButton("Standard"); }},
        {"files\\SaveOpt.bmp", none, [] { return LauncherButton("Speichern"); }},
        {"files\\Back_2.bmp", none, [] { return LauncherButton("Zur\xC3\xBC"
                                                               "ck"); }},
        {"files\\ButtonTemplate.bmp", none, LauncherStrip},
        {"files\\Logo.bmp", none, LauncherLogo},
    };
}

std::vector<SoundFile> SoundFiles()
{
    // Each sound is made by its function and encoded as a wave file only when it is written.
    return {
        {"files\\magnum.wav", ShotSound},
        {"files\\Reload_DesertEagle.wav", ReloadSound},
    };
}

namespace {

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    // Closing before the check makes errors from flushing the buffer count as failures too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteMediaFolder(const std::string& gameDir, std::string& error)
{
    const std::filesystem::path root(gameDir);
    std::error_code ec;
    // create_directories reports no error when the folder already exists, so only a set error code
    // fails the run.
    std::filesystem::create_directories(root / "files", ec);
    if (ec) {
        error = "cannot create " + (root / "files").string() + ": " + ec.message();
        return false;
    }
    // The pictures are independent of each other: draw them on all cores, write them in order.
    const std::vector<ImageFile> images = ImageFiles();
    // There is one slot per picture, so the threads write disjoint elements and need no lock.
    std::vector<std::vector<uint8_t>> encoded(images.size());
    // This shared counter hands out indices. Each fetch-and-increment claims one picture, so every
    // picture is drawn exactly once.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // Loops until the counter passes the end. With 3 pictures and 4 threads, the surplus
        // fetches see i ≥ size and stop.
        for (size_t i; (i = next++) < images.size();) encoded[i] = EncodeBmp(Flatten(images[i].draw(), images[i].key));
    };
    // These are the extra threads beside the caller. hardware_concurrency may return 0, which is
    // clamped to 1 and leaves no extra thread. The upper clamp allows at most 3 extra, so 4 draw
    // in all.
    std::vector<std::thread> workers(std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1);
    for (std::thread& t : workers) t = std::thread(worker);
    // The calling thread draws too, then joins the others before anything is written.
    worker();
    for (std::thread& t : workers) t.join();
    // Files are written only after all drawing is done, in list order, so a failed write leaves
    // every earlier file complete. Names pass through MapPath and FileSystemPath before being
    // joined to root.
    for (size_t i = 0; i < images.size(); ++i)
        if (!WriteBytes(root / FileSystemPath(MapPath(images[i].name)), encoded[i], error)) return false;
    for (const SoundFile& f : SoundFiles())
        if (!WriteBytes(root / FileSystemPath(MapPath(f.name)), EncodeWave(f.make()), error)) return false;
    return true;
}
