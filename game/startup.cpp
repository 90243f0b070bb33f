/*
 * Brings the game up in a fixed order: media systems, the player's name, the screen chosen by the
 * settings file, an Escape check, media loading, start values and the first fire lock. StartUp
 * stops at the first step that fails. ScreenOfMode also serves the title menu, which maps
 * screenMode back to a screen size.
 */
#include "game/startup.h"

#include "common/codec.h"
#include "common/number.h"
#include "common/text_file.h"
#include "game/enemies.h"
#include "game/fire_lock.h"
#include "game/game_state.h"
#include "media/media.h"

#include <cstdio>

namespace {
// File slot for the settings file; the record file uses slot 2.
constexpr int32_t kSettingsFile = 1;

// Media start-up, each failure reported and passed over. False without a display: the name
// dialog would wait for ever where nobody can see it, so the game says why and ends.
bool StartMediaSystems()
{
    // A failed media start is only reported; the display check below decides whether start-up goes
    // on.
    if (mediaStart() == 0) messageBox("Fehler", "Konnte dx nicht finden");
    if (mediaHasDisplay() == 0) {
        std::fputs("KROM: no display found (DISPLAY and WAYLAND_DISPLAY name no desktop session), so the "
                   "game cannot be shown. Start KROM from a desktop session.\n",
                   stderr);
        return false;
    }
    if (soundStart() == 0) messageBox("Fehler", "Konnte dx nicht finden(sound problem)");
    if (keyboardStart() == 0) messageBox("Fehler", "Konnte keyboard nich initialisieren");
    if (mouseStart() == 0) messageBox("Fehler", "Konnte Mausfunktionen nicht initalisieren.");
    return true;
}

int32_t LoadImage(const char* name)
{
    return spriteLoad(-1, name, 0);
}
}

std::optional<int32_t> ReadScreenSetting()
{
    if (fileOpenRead(kSettingsFile, "Data.krm") == 0) return std::nullopt;
    // Only the first line is read, and the slot is closed before decoding, so no path leaves it
    // open.
    const std::string line = fileReadLine(kSettingsFile);
    fileClose(kSettingsFile);
    return IntegerValue32(DecodeText(line, codecKey));
}

ScreenChoice ScreenForSetting(std::optional<int32_t> setting)
{
    // An empty optional compares unequal to any int, so a missing file falls through to 800 x 600.
    // Example: setting 2 gives mode 16801050 at 1680 x 1050 with enemy speed 2.
    if (setting == 1) return {1024768, 1024, 768, 1};
    if (setting == 2) return {16801050, 1680, 1050, 2};
    return {800600, 800, 600, 1};
}

ScreenChoice ScreenOfMode(int32_t mode)
{
    // The inverse of ScreenForSetting: the title menu uses it to size the stretched background.
    // For example, 1024768 maps to setting 1.
    if (mode == 1024768) return ScreenForSetting(1);
    if (mode == 16801050) return ScreenForSetting(2);
    return ScreenForSetting(0);
}

int32_t OpenGameScreen(const ScreenChoice& choice)
{
    // Both are set before the attempt, so they hold the choice even when opening fails.
    screenMode = choice.screenMode;
    game.enemySpeed = choice.enemySpeed;
    if (screenOpen(choice.width, choice.height, 32, "Vollbild") != 0) return 1;
    messageBox("Fehler", "Konnte kein Vollbild erstellen ");
    return 0;
}

void LoadGameMedia()
{
    soundLoad(kHitSound, "files\\magnum.wav");
    soundLoad(kReloadSound, "files\\Reload_DesertEagle.wav");

    MenuImages& m = menuImages;
    game.enemyImage = LoadImage("files\\soldier.bmp");
    m.menuBackground = LoadImage("files\\back schrift.bmp");
    m.pointer = LoadImage("files\\images.bmp");
    m.startButton = LoadImage("files\\start button.bmp");
    m.startButtonPushed = LoadImage("files\\start button pushed.bmp");
    m.startButtonShine = LoadImage("files\\start button shine.bmp");
    m.hostButton = LoadImage("files\\host button.bmp");
    m.hostButtonPushed = LoadImage("files\\host button pushed.bmp");
    m.hostButtonShine = LoadImage("files\\host button shine.bmp");
    m.joinButton = LoadImage("files\\join button.bmp");
    m.joinButtonPushed = LoadImage("files\\join button pushed.bmp");
    m.joinButtonShine = LoadImage("files\\join button shine.bmp");
    m.offButton = LoadImage("files\\off button.bmp");
    m.offButtonShine = LoadImage("files\\off button shine.bmp");
    // The literal is split so the hex escape ends there; otherwise the following letters would be
    // read as further hex digits.
    m.quitPanel = LoadImage("files\\schlie\xDF"
                            "en.bmp");
    m.quitConfirm = LoadImage("files\\off mini.bmp");
    m.returnButton = LoadImage("files\\return.bmp");
    game.backgroundImage = LoadImage("files\\back.bmp");
    game.crosshairImage = LoadImage("files\\nodot.bmp");

    const int32_t white = colorRgb(255, 255, 255);
    spriteSetTransparentColor(m.pointer, white);
    spriteSetTransparentColor(m.returnButton, white);
    spriteSetTransparentColor(game.crosshairImage, white);
}

void SetStartValues()
{
    game.lives = 5;
    game.weaponLevel = 1;
    game.level = 1;
    game.score = 0;
    game.totalPoints = 0;
    game.levelProgress = 0;
    game.shotDamage = 35;
    game.spawnCountdown = 100;
    game.spawnInterval = 500;
    game.timerPeriodMs = 500;
    // Set through SetFireReady because the fire-lock timer thread also uses this flag.
    SetFireReady(1);
    game.enemies.clear();
    // Must come after LoadGameMedia, since it takes the enemy image handle loaded there.
    KeepStartEnemyImage(game.enemyImage);
    // Both menu flags are cleared, so the title loop starts with no round pending and the quit
    // panel shut.
    gameStarted = 0;
    quitPanelOpen = 0;
}

int32_t StartUp()
{
    // Without a display nothing else is tried, not even the name dialog.
    if (!StartMediaSystems()) return 0;
    // These are defaults until OpenGameScreen overwrites both with the chosen screen.
    game.enemySpeed = 1;
    screenMode = 800600;

    game.playerName = textInputDialog("Playername", "Gebe deinen Spielernamen ein:", "Unknown");

    if (OpenGameScreen(ScreenForSetting(ReadScreenSetting())) == 0) return 0;

    // The keyboard is read once after the screen opens, so Escape held at this moment ends the
    // program before any media is loaded.
    keyboardRead();
    if (keyHeld(kKeyEscape) != 0) return 0;

    LoadGameMedia();
    SetStartValues();
    // Because game.fireLockTimer does not get this thread's number, ReloadTest and ShotTest do not
    // see this lock as a running timer.
    StartFireLock(3);  // the start-up lock; its number is not kept
    return 1;
}
