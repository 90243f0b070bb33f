#pragma once
// Every file the game and the launcher load from files/, with how each picture is drawn.
#include <string>
#include <vector>

enum class Drawn {
    Opaque,      // drawn without a key, yet loaded with the black default key: no pure black
    BlackKey,    // drawn with black as the see-through colour
    WhiteKey,    // drawn with white as the see-through colour
    ByLauncher,  // shown as it is by the launcher
};

struct ExpectedImage {
    std::string name;  // the system's Windows-1252 name
    Drawn drawn;
};

inline const std::vector<ExpectedImage>& ExpectedImages()
{
    static const std::vector<ExpectedImage> images = {
        {"files\\soldier.bmp", Drawn::BlackKey},
        {"files\\back schrift.bmp", Drawn::Opaque},
        {"files\\images.bmp", Drawn::WhiteKey},
        {"files\\start button.bmp", Drawn::Opaque},
        {"files\\start button pushed.bmp", Drawn::Opaque},
        {"files\\start button shine.bmp", Drawn::Opaque},
        {"files\\host button.bmp", Drawn::Opaque},
        {"files\\host button pushed.bmp", Drawn::Opaque},
        {"files\\host button shine.bmp", Drawn::Opaque},
        {"files\\join button.bmp", Drawn::Opaque},
        {"files\\join button pushed.bmp", Drawn::Opaque},
        {"files\\join button shine.bmp", Drawn::Opaque},
        {"files\\off button.bmp", Drawn::Opaque},
        {"files\\off button shine.bmp", Drawn::Opaque},
        {"files\\schlie\xDF"
         "en.bmp",
         Drawn::BlackKey},
        {"files\\off mini.bmp", Drawn::BlackKey},
        {"files\\return.bmp", Drawn::WhiteKey},
        {"files\\back.bmp", Drawn::Opaque},
        {"files\\nodot.bmp", Drawn::WhiteKey},
        {"files\\gunner.bmp", Drawn::BlackKey},
        {"files\\jeep.bmp", Drawn::BlackKey},
        {"files\\Scud.bmp", Drawn::BlackKey},
        {"files\\Tank.bmp", Drawn::BlackKey},
        {"files\\Heli.bmp", Drawn::BlackKey},
        {"files\\Jet.bmp", Drawn::BlackKey},
        {"files\\Beenden.bmp", Drawn::ByLauncher},
        {"files\\Updates.bmp", Drawn::ByLauncher},
        {"files\\Starten.bmp", Drawn::ByLauncher},
        {"files\\Optionen.bmp", Drawn::ByLauncher},
        {"files\\Visit.bmp", Drawn::ByLauncher},
        {"files\\Standard.bmp", Drawn::ByLauncher},
        {"files\\SaveOpt.bmp", Drawn::ByLauncher},
        {"files\\Back_2.bmp", Drawn::ByLauncher},
        {"files\\ButtonTemplate.bmp", Drawn::ByLauncher},
        {"files\\Logo.bmp", Drawn::ByLauncher},
    };
    return images;
}

inline const std::vector<std::string>& ExpectedSounds()
{
    static const std::vector<std::string> sounds = {"files\\magnum.wav", "files\\Reload_DesertEagle.wav"};
    return sounds;
}
