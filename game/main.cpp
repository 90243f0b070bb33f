// KROM: start-up, then the title loop; the program ends only through ExitGame.
#include "game/exit_game.h"
#include "game/startup.h"
#include "game/title_menu.h"

int main()
{
    if (StartUp() == 0) ExitGame();
    TitleLoop();
}
