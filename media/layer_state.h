#pragma once
// State shared by the layer's own files; never included by the public headers, so the game
// does not see SDL.
#include "media/sdl_handles.h"

#include <cstdint>
#include <vector>

// How the back buffer reaches the window (present.h).
enum class PresentPath {
    WindowSurface,  // SDL's window surface, filled by the layer (scaled where needed)
    Renderer,       // a texture that SDL's renderer draws into the window (the display card)
};

struct ScreenState {
    bool started = false;  // mediaStart succeeded
    WindowPtr window;
    RendererPtr renderer;  // Renderer path only
    TexturePtr texture;    // Renderer path only
    PresentPath path = PresentPath::WindowSurface;
    // The back buffer, 0x00RRGGBB pixels with pitch counted in pixels: memory of the layer's own,
    // kept from frame to frame whatever shows it, so what it holds is known after a flip.
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    std::vector<uint32_t> back;
    // The frame last shown, where the window surface is scaled: to find what really changed.
    // The screen's size, as the back buffer; let go when the screen closes.
    std::vector<uint32_t> front;
    bool repaintAll = true;  // the window lost what it showed (exposed, resized, reset)
    int32_t width = 0;
    int32_t height = 0;
    bool active = false;       // screen open and window focused
    bool outputTaken = false;  // screenDrawingOutput handed out the back buffer
    bool drawing = false;      // between drawStart and drawStop
    bool pacing = true;
    bool presenting = true;            // hand the changes on to the window on a flip
    bool forceRenderer = false;        // tests: the Renderer path whatever renderer SDL offers
    bool surfaceOverRenderer = false;  // the window surface is SDL's emulation over a renderer
    FontPtr font;
};
ScreenState& Screen();

// Handles every pending window event: keys and mouse into the input state, focus into active.
void PumpEvents();
// Focus changes of the screen window into active; false for an event of another window.
bool ScreenWindowEvent(const SDL_WindowEvent& event);
void KeyboardHandleEvent(const SDL_Event& event);
void KeyboardForgetKeys();
// Adds the keys held on the keyboard itself (0x80 each) to the event-fed state: called when the
// screen opens or gains the focus, since a key already down then sends no event.
void KeyboardTakeHeldKeys();
void MouseHandleEvent(const SDL_Event& event);
void MouseRelease();
void KeyboardStop();
void MouseStop();
// The load serial of a sprite (its pixels never change under one serial), 0 for no sprite.
uint64_t SpriteSerial(int32_t sprite);
// Releases the sprite table, the sound table and the worker list at the end of a run.
void SpritesFree();
void InputStop();
void SoundsStop();
void ThreadsStop();
