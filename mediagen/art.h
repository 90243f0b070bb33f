#pragma once
// Every picture of the game and the launcher, each drawn at the size its screen layout needs.
#include <string>

#include "mediagen/canvas.h"

// Backgrounds, 1680 x 1050: the battlefield of the round and the title screen.
Canvas Battlefield();
Canvas TitleScreen();

// Title menu buttons, 300 x 64 (the column places them 80 pixels apart).
enum class ButtonState {
    Normal,
    Shine,
    Pushed
};
enum class ButtonIcon {
    Start,
    Host,
    Join
};
Canvas MenuButton(const std::string& label, ButtonIcon icon, ButtonState state);
// Off button, 100 x 44, placed at (1580, 0) of the largest screen.
Canvas OffButton(ButtonState state);

// Quit panel, 440 x 164 at (650, 500), with its two 140 x 60 buttons at (720, 580) and (880, 580).
Canvas QuitPanel();
Canvas QuitConfirmButton();
Canvas ReturnButton();

// Mouse pointer and the 30 x 30 crosshair (centred on the aiming point).
Canvas Pointer();
Canvas Crosshair();

// Enemies, facing the camp on the right, at most 150 pixels tall.
Canvas Soldier();
Canvas Gunner();
Canvas Jeep();
Canvas MissileTruck();
Canvas Tank();
Canvas Helicopter();
Canvas Jet();

// Launcher: 115 x 28 buttons, the 28 x 28 close button, the 596 x 28 strip and the 600 x 144 logo.
Canvas LauncherButton(const std::string& label);
Canvas LauncherCloseButton();
Canvas LauncherStrip();
Canvas LauncherLogo();
