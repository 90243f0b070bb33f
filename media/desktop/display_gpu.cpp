#include "media/display_gpu.h"

#ifdef KROM_HAS_X11
#include <X11/Xlib.h>
#endif

namespace {
#ifdef KROM_HAS_X11
// An X server renders on a card for its clients when it offers direct rendering: DRI3 or DRI2
// (Mesa's drivers: Xorg with glamor or a card's own driver, Xwayland on a card), or NVIDIA's
// GLX. Xvfb, Xvnc without a card and a server across the network offer none of them; there
// OpenGL would be Mesa's llvmpipe on the processor.
DisplayGpu GpuOfXServer()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return DisplayGpu::Unknown;
    int count = 0;
    char** names = XListExtensions(display, &count);
    bool direct = false;
    for (int i = 0; i < count && !direct; ++i) {
        const std::string_view name = names[i];
        direct = name == "DRI3" || name == "DRI2" || name == "NV-GLX";
    }
    if (names != nullptr) XFreeExtensionList(names);
    XCloseDisplay(display);
    return direct ? DisplayGpu::Present : DisplayGpu::Absent;
}
#endif
}

DisplayGpu GpuOfDisplay(std::string_view videoDriver)
{
    if (videoDriver == "dummy" || videoDriver == "offscreen") return DisplayGpu::Absent;
    if (videoDriver == "windows") return DisplayGpu::Present;  // Direct3D
#ifdef KROM_HAS_X11
    if (videoDriver == "x11") return GpuOfXServer();
#endif
    return DisplayGpu::Unknown;
}
