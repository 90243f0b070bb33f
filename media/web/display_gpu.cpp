#include "media/display_gpu.h"

// In a browser SDL's renderer is WebGL, and the canvas's 2D context takes the window surface
// as it is: the page scales the canvas itself, so the window surface is always the path.
DisplayGpu GpuOfDisplay(std::string_view)
{
    return DisplayGpu::Absent;
}
