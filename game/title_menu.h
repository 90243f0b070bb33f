#pragma once
// The title menu: stretched background, start, host and join buttons, the off button of the
// largest screen and the quit panel, drawn anew every frame.
#include <cstdint>

// Top-left corners of the button column on a screen of the given size.
struct ButtonPlaces {
    int32_t columnX = 0;
    int32_t startY = 0;
    int32_t hostY = 0;
    int32_t joinY = 0;
};
ButtonPlaces MenuButtonPlaces(int32_t screenWidth, int32_t screenHeight);

// Fixed places, the same on every screen.
constexpr int32_t kOffButtonX = 1580;
constexpr int32_t kOffButtonY = 0;
constexpr int32_t kQuitPanelX = 650;
constexpr int32_t kQuitPanelY = 500;
constexpr int32_t kQuitConfirmX = 720;
constexpr int32_t kQuitConfirmY = 580;
constexpr int32_t kReturnX = 880;
constexpr int32_t kReturnY = 580;

// One frame of the menu from the mouse state already read. Sets gameStarted and quitPanelOpen.
// Returns 0 when the player confirmed quitting (the program must end at once), else 1.
int32_t TitleMenu();

enum class TitleStep {
    Continue,    // the next frame follows
    StartRound,  // the start button was pressed: the round follows
    Exit,        // Escape or the quit panel: the program ends
};
// One pass of the title loop: read the mouse and the keyboard, TitleMenu, then the flip unless
// the round starts.
TitleStep TitleFrame();
// Title frames until the round starts (which never comes back) or the program ends.
[[noreturn]] void TitleLoop();
