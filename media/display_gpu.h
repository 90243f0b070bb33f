#pragma once
// What the display tells about a graphics card behind it, asked without loading any graphics
// driver. Apart from the layer's other files, because the X11 headers it needs clash with the
// layer's own names.
#include <string_view>

// Whether the display draws on a graphics card, as far as the display itself tells.
enum class DisplayGpu {
    Absent,   // nothing behind it scales faster than the processor (Xvfb, SDL's dummy driver)
    Present,  // direct rendering on a card (an X server offering DRI3, DRI2 or NVIDIA's GLX)
    Unknown,  // the display does not tell: the renderer SDL makes is asked once it is made
};

// For SDL's video driver of that name: on X11 the server's extensions (a short connection of
// its own, closed at once); Direct3D on Windows; nothing behind the dummy and offscreen drivers.
DisplayGpu GpuOfDisplay(std::string_view videoDriver);
