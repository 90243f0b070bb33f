#pragma once
// Start-up of the game program: media systems, the player's name, the screen chosen in
// "Data.krm", the media files, and the start values of the game state.
#include <cstdint>
#include <optional>

// What the first line of "Data.krm" chooses.
struct ScreenChoice {
    int32_t screenMode = 800600;
    int32_t width = 800;
    int32_t height = 600;
    int32_t enemySpeed = 1;
};

// The integer value of the decoded first line of "Data.krm", or nothing when the file cannot
// be opened. The rest of the file is not read.
std::optional<int32_t> ReadScreenSetting();
// 0, 1 and 2 choose 800 x 600, 1024 x 768 and 1680 x 1050 (speed 2). A missing file or any
// other value gives the 800 x 600 screen, so the game can always be seen and left.
ScreenChoice ScreenForSetting(std::optional<int32_t> setting);
// Width and height of a screenMode code; 800 x 600 for an unknown code.
ScreenChoice ScreenOfMode(int32_t mode);

// Sets screenMode and enemySpeed and opens the full screen. On failure shows the "Fehler" box and
// returns 0: without a screen nothing can be shown or read, so the game then ends.
int32_t OpenGameScreen(const ScreenChoice& choice);

// Loads the two sounds and all images into their fixed slots and handles, and sets the white
// transparent colour of the pointer, return and crosshair images.
void LoadGameMedia();
// Start values of the game state, an empty enemy list, and the menu's state.
void SetStartValues();

// Runs start-up up to the title loop, including the first fire-lock period. Returns 1 to go on
// with the title loop, 0 when the program must end: no display (said on standard error),
// Escape held as the screen opened, or no screen could be opened (after its message).
int32_t StartUp();
