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
    bool scaling = false;          // the window (the desktop) is not of the screen's size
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
