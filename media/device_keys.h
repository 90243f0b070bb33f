#pragma once
// The keys held on the keyboard itself. Apart from the layer's other files, because the X11
// headers it needs clash with the layer's own names.
#include <SDL_video.h>

#include <cstdint>

// Sets 0x80 in held for each key the keyboard reports down, by set-1 scan code; window is the
// screen window, whose display connection is asked on X11.
void DeviceKeysHeld(SDL_Window* window, uint8_t held[256]);
