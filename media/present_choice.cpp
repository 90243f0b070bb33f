/*
 * Reads the display's facts and turns them into the present path and the window flags that path
 * needs, all before the window is made. CurrentDisplayFacts feeds ChoosePresentPath, and the flag
 * functions follow SDL's render-driver hint, else its first render driver.
 */
#include "media/present_choice.h"

#include "media/display_gpu.h"

DisplayFacts CurrentDisplayFacts(int32_t width, int32_t height)
{
    DisplayFacts facts;
    const char* driver = SDL_GetCurrentVideoDriver();
    facts.videoDriver = driver != nullptr ? driver : "";
    // The screen window fills the desktop.
    SDL_Rect desktop{0, 0, width, height};
    // If this fails, desktop keeps the screen's own size, so scaling stays false and the window
    // surface is chosen; a 1920x1080 desktop for a 640x480 screen sets it true.
    SDL_GetDisplayBounds(0, &desktop);
    facts.scaling = desktop.w != width || desktop.h != height;
    // Asked only where the answer matters.
    facts.gpu = facts.scaling ? GpuOfDisplay(facts.videoDriver) : DisplayGpu::Unknown;
    return facts;
}

PresentPath ChoosePresentPath(const DisplayFacts& facts)
{
    // Unknown falls through to the renderer, which OpenRenderer may still let go when it draws on
    // the processor.
    if (!facts.scaling || facts.gpu == DisplayGpu::Absent) return PresentPath::WindowSurface;
    return PresentPath::Renderer;
}

bool RendererOnProcessor(std::string_view rendererName, bool softwareRenderer, std::string_view glRenderer)
{
    if (rendererName.empty() || softwareRenderer) return true;
    for (const std::string_view rasteriser : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(rasteriser) != std::string_view::npos) return true;
    return false;
}

Uint32 RendererWindowFlags()
{
    std::string_view name;
    SDL_RendererInfo first{};
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked != nullptr && *asked != '\0') name = asked;
    else if (SDL_GetRenderDriverInfo(0, &first) == 0 && first.name != nullptr) name = first.name;
    if (name.starts_with("opengl")) return SDL_WINDOW_OPENGL;
    if (name == "metal") return SDL_WINDOW_METAL;
    return 0;
}

bool SurfaceOverRenderer(std::string_view videoDriver)
{
    return videoDriver == "wayland";
}

Uint32 SurfaceWindowFlags()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SurfaceOverRenderer(driver) ? RendererWindowFlags() : 0;
}
