#include "game/title_menu.h"

#include "game/exit_game.h"
#include "game/game_state.h"
#include "game/round.h"
#include "game/startup.h"
#include "game/stretched_sprite.h"
#include "media/media.h"

namespace {
// The whole pointer image counts, not only its corner.
bool PointerHits(int32_t image, int32_t x, int32_t y)
{
    return spritesOverlap(menuImages.pointer, mouseX(), mouseY(), image, x, y) != 0;
}

void DrawPointer()
{
    spriteDrawTransparent(menuImages.pointer, mouseX(), mouseY());
}

// Hover shows the shine image, held button the pushed one. Returns 1 while pressed.
int32_t MenuButton(int32_t normal, int32_t shine, int32_t pushed, int32_t x, int32_t y)
{
    if (PointerHits(normal, x, y)) {
        spriteDraw(shine, x, y);
        DrawPointer();
    }
    if (PointerHits(shine, x, y) && mouseButton(1) != 0) {
        spriteDraw(pushed, x, y);
        return 1;
    }
    return 0;
}
}

ButtonPlaces MenuButtonPlaces(int32_t screenWidth, int32_t screenHeight)
{
    ButtonPlaces p;
    p.columnX = screenWidth - (screenWidth / 100) * 70;
    p.startY = screenHeight - (screenHeight / 100) * 50;
    p.hostY = p.startY + 80;
    p.joinY = p.startY + 160;
    return p;
}

int32_t TitleMenu()
{
    const MenuImages& m = menuImages;
    const ScreenChoice size = ScreenOfMode(screenMode);
    const ButtonPlaces p = MenuButtonPlaces(screenWidth(), screenHeight());

    DisplayStretchedSprite(m.menuBackground, 0, 0, size.width, size.height, 0);
    spriteDraw(m.startButton, p.columnX, p.startY);
    spriteDraw(m.hostButton, p.columnX, p.hostY);
    spriteDraw(m.joinButton, p.columnX, p.joinY);
    DrawPointer();

    if (MenuButton(m.startButton, m.startButtonShine, m.startButtonPushed, p.columnX, p.startY) != 0)
        gameStarted = 1;
    MenuButton(m.hostButton, m.hostButtonShine, m.hostButtonPushed, p.columnX, p.hostY);
    MenuButton(m.joinButton, m.joinButtonShine, m.joinButtonPushed, p.columnX, p.joinY);

    // The off button shows only under the pointer; on the smaller screens it lies beyond the edge.
    if (PointerHits(m.offButton, kOffButtonX, kOffButtonY)) {
        spriteDraw(m.offButtonShine, kOffButtonX, kOffButtonY);
        DrawPointer();
    }
    if (PointerHits(m.offButtonShine, kOffButtonX, kOffButtonY) && mouseButton(1) != 0) quitPanelOpen = 1;

    if (quitPanelOpen == 1) {
        spriteDraw(m.menuBackground, 0, 0);
        // All three with their keys: the panel is rounded, and its black surround shows the menu.
        spriteDrawTransparent(m.quitPanel, kQuitPanelX, kQuitPanelY);
        spriteDrawTransparent(m.quitConfirm, kQuitConfirmX, kQuitConfirmY);
        spriteDrawTransparent(m.returnButton, kReturnX, kReturnY);
        DrawPointer();
        if (PointerHits(m.quitConfirm, kQuitConfirmX, kQuitConfirmY) && mouseButton(1) != 0) return 0;
        if (PointerHits(m.returnButton, kReturnX, kReturnY) && mouseButton(1) != 0) quitPanelOpen = 0;
    }
    return 1;
}

TitleStep TitleFrame()
{
    mouseRead();
    keyboardRead();
    if (TitleMenu() == 0) return TitleStep::Exit;
    if (gameStarted == 1) return TitleStep::StartRound;
    // The menu changes only with the pointer, its button and the keys.
    screenFlipStill();
    return keyHeld(kKeyEscape) != 0 ? TitleStep::Exit : TitleStep::Continue;
}

void TitleLoop()
{
    for (;;) {
        const TitleStep step = TitleFrame();
        if (step == TitleStep::StartRound) RunRound();
        if (step == TitleStep::Exit) ExitGame();
    }
}
