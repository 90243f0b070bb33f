#pragma once
// Showing the back buffer in the screen window at the least cost. A flip hands on only the
// changed tiles of the back buffer (changed_tiles.h), as rectangles: into SDL's window surface
// (scaled by nearest pixel and letterboxed by the layer where the window is not of the screen's
// size), or into a streaming texture that SDL's renderer scales smoothly into the window on the
// display card. Both keep what they were given, so the rest of the window stays as it was.
// Where the window surface is scaled, the changed tiles are first compared with the frame shown
// last, and only what really differs is scaled.
//
// Which path is chosen in present_choice.h, before the window is made.
#include "media/layer_state.h"

// Makes the screen window (filling the desktop) and sets up its path for the back buffer of
// s.width x s.height. False when neither path works; nothing is left open then.
bool PresenterOpen(ScreenState& s, const char* title);
void PresenterClose(ScreenState& s);
// Brings the window up to date with the back buffer; with show false the changes are dropped
// and the window is left as it is (benchmarks), to be drawn whole at the next showing. True when
// anything new reached the window.
bool PresenterShow(ScreenState& s, bool show);
