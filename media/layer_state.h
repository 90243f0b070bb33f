#pragma once
// State shared by the layer's own files; never included by the public headers, so the game
// does not see SDL.
#include "media/sdl_handles.h"

#include <cstdint>
#include <vector>

struct ScreenState {
    bool started = false;       // mediaStart succeeded
    WindowPtr window;
    RendererPtr renderer;
    TexturePtr texture;
    // The back buffer, 0x00RRGGBB pixels with pitch counted in pixels. It is the streaming
    // texture's own memory, kept locked between flips, so that showing it needs no copy of the
    // whole screen; spare stands in where the texture cannot be locked.
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    bool locked = false;
    std::vector<uint32_t> spare;
    int32_t width = 0;
    int32_t height = 0;
    bool active = false;        // screen open and window focused
    bool outputTaken = false;   // screenDrawingOutput handed out the back buffer
    bool drawing = false;       // between drawStart and drawStop
    bool pacing = true;
    bool presenting = true;     // draw the texture into the window on a flip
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
// Releases the sprite table, the sound table and the worker list at the end of a run.
void SpritesFree();
void InputStop();
void SoundsStop();
void ThreadsStop();
