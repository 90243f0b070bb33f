#pragma once
// Showing the back buffer in the screen window at the least cost. A flip hands on only the
// changed tiles of the back buffer (changed_tiles.h), as rectangles: into SDL's window surface
// (scaled by nearest pixel and letterboxed by the layer where the window is not of the screen's
// size), or into a streaming texture that SDL's renderer scales smoothly into the window on the
// display card. Both keep what they were given, so the rest of the window stays as it was.
// Where the window surface is scaled, the changed tiles are first compared with the frame shown
// last, and only what really differs is scaled.
//
// Which path: the window surface where no scaling is needed (a copy of the changed pixels is
// all it costs) and where the only renderer is a software one (OpenGL on Mesa's llvmpipe,
// softpipe or swrast scales every frame on the processor, with threads of its own); the
// renderer where a display card scales.
#include "media/layer_state.h"

#include <string_view>

// The path for a renderer SDL offers (empty name: none could be made), whether it is a software
// renderer, the OpenGL renderer string it reports (empty where not OpenGL), and whether the
// window's size differs from the screen's.
PresentPath ChoosePresentPath(std::string_view rendererName, bool softwareRenderer, std::string_view glRenderer,
                              bool scaling);

// Makes the screen window (filling the desktop) and sets up its path for the back buffer of
// s.width x s.height. False when neither path works; nothing is left open then.
bool PresenterOpen(ScreenState& s, const char* title);
void PresenterClose(ScreenState& s);
// Brings the window up to date with the back buffer; with show false the changes are dropped
// and the window is left as it is (benchmarks), to be drawn whole at the next showing.
void PresenterShow(ScreenState& s, bool show);
