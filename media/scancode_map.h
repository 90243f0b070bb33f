#pragma once
// SDL scancodes and the PC set-1 scan codes that the game uses for keys (extended keys with
// 0x80 added), in both directions.
#include <SDL_scancode.h>

#include <cstdint>

// 0 for a key without a set-1 code.
uint8_t SetOneFromSdl(SDL_Scancode code);
// SDL_SCANCODE_UNKNOWN for a set-1 code without a key.
SDL_Scancode SdlFromSetOne(uint8_t code);
