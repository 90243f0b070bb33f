#pragma once
// Keyboard and mouse state, read once per frame. Keys are PC set-1 scan codes (Escape 0x01,
// U 0x16, extended keys with 0x80 added, e.g. Up 0xC8).
#include <cstdint>

int32_t keyboardStart();
// Takes a snapshot of the key state. 0 (and every key reported up) while the screen window
// does not have the focus.
int32_t keyboardRead();
// 128 if the key was down at the last keyboardRead, else 0. For -1: 1 if any key 0 to 254 was
// down. Always 0 while the keyboard is not acquired.
int32_t keyHeld(int32_t scanCode);

int32_t mouseStart();
// Sums the raw motion since the last read into the position, kept on the screen.
int32_t mouseRead();
int32_t mouseX();
int32_t mouseY();
// Button 1 left, 2 right, 3 middle: 1 while held, else 0.
int32_t mouseButton(int32_t button);
