#include "media/desktop_identity.h"

// The page is the game's identity in a browser: no window class, app id or window icon to set.
void TakeDesktopIdentity() {}

void ShowKromIcon(SDL_Window*) {}
