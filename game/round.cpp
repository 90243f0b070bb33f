/*
 * Runs the playing round frame by frame on the global game record. RoundFrame reads input, draws
 * the background and aim, runs the enemy passes, the upgrade and the shooting, then flips.
 * RunRound turns each frame's result into game over or program exit.
 */
#include "game/round.h"

#include "game/enemies.h"
#include "game/exit_game.h"
#include "game/game_over.h"
#include "game/game_state.h"
#include "game/hud.h"
#include "game/weapons.h"
#include "media/media.h"

namespace {
// The red dot and the crosshair, whose centre is 15 pixels right and down of its corner.
void DrawAim(bool withHud)
{
    drawStart(screenDrawingOutput());
    drawFrontColor(colorRgb(255, 0, 0));
    drawBackColor(colorRgb(255, 255, 255));
    drawCircle(mouseX(), mouseY(), 3);
    if (withHud) DrawHud(game);
    drawStop();
    spriteDrawTransparent(game.crosshairImage, mouseX() - 15, mouseY() - 15);
}

void MoveAndFirePass()
{
    for (Enemy& e : game.enemies) {
        spriteDrawTransparent(game.enemyImage, e.x, e.y);
        // The enemy is drawn at its old place and then moved, so ShotTest tests the new position.
        e.x += e.speed;
        ReloadTest();
        ShotTest(e);
    }
}
}

void RoundBegin()
{
    game.kills = 0;
    game.ammo = 7;
    game.upgradeCost = 2000;
}

RoundStep RoundFrame()
{
    keyboardRead();
    mouseRead();
    spriteDraw(game.backgroundImage, 0, 0);
    DrawAim(true);
    SpawnStep();
    LabelAndCampPass();
    KillPass();
    // Checked right after KillPass, so once lives fall below 0 the frame skips the upgrade,
    // moving, shooting and the flip.
    if (game.lives < 0) return RoundStep::GameOver;
    ChooseEnemyImage();
    LevelAdvance();
    if (keyHeld(kKeyU) != 0) BuyUpgrade();
    MoveAndFirePass();
    DrawAim(false);  // again, on top of the enemies
    screenFlip();
    return keyHeld(kKeyEscape) != 0 ? RoundStep::Exit : RoundStep::Continue;
}

void RunRound()
{
    RoundBegin();
    for (;;) {
        const RoundStep step = RoundFrame();
        // GameOver returns, so the ExitGame call below ends the program in this case too.
        if (step == RoundStep::GameOver) GameOver();
        if (step != RoundStep::Continue) ExitGame();
    }
}
