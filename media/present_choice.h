#pragma once
// Which way the back buffer reaches the screen window (present.h), chosen before the window is
// made, from what the display tells about itself: so that the window is made once, with what
// its path needs, and no graphics driver is loaded only to learn what it is (a driver once
// loaded stays mapped, OpenGL on Mesa's llvmpipe with libLLVM and idle threads of its own).
#include "media/display_gpu.h"
#include "media/layer_state.h"

#include <cstdint>
#include <string_view>

struct DisplayFacts {
    std::string_view videoDriver;  // SDL's: "x11", "wayland", "windows", "dummy", ...
    DisplayGpu gpu = DisplayGpu::Unknown;
    bool scaling = false;  // the window (the desktop) is not of the screen's size
};

// The facts of the display SDL's video runs on, for a screen of the given size.
DisplayFacts CurrentDisplayFacts(int32_t width, int32_t height);

// The window surface where no scaling is needed (a copy of what changed is all it costs) or no
// card is behind the display (the layer scales by nearest pixel, cheaper than OpenGL on the
// processor); SDL's renderer where a card scales, or may (Unknown).
PresentPath ChoosePresentPath(const DisplayFacts& facts);

// Whether a renderer SDL made draws on the processor after all: SDL's software renderer, or
// OpenGL on a software rasteriser (GL_RENDERER naming llvmpipe, softpipe or swrast). The window
// surface then costs less.
bool RendererOnProcessor(std::string_view rendererName, bool softwareRenderer, std::string_view glRenderer);

// The flags that the renderer SDL is going to make needs in its window: made without them, SDL
// would replace the window to make the renderer, which a player sees as the screen flashing.
Uint32 RendererWindowFlags();

// Whether SDL's video driver of that name has no window surface of its own, so that SDL emulates
// one over a renderer (one texture, updated where it changed): SDL's Wayland driver. The
// emulation is still the cheaper path without a card: it draws only when something changed and
// never scales.
bool SurfaceOverRenderer(std::string_view videoDriver);
// The flags a window needs whose pixels go through its window surface (or a software renderer
// on it): none, or what the emulation's renderer needs.
Uint32 SurfaceWindowFlags();
