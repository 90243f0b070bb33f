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
    std::vector<uint32_t> backBuffer;  // 0x00RRGGBB, width * height, no row padding
    int32_t width = 0;
    int32_t height = 0;
    bool active = false;        // screen open and window focused
    bool outputTaken = false;   // screenDrawingOutput handed out the back buffer
    bool drawing = false;       // between drawStart and drawStop
    bool pacing = true;
    FontPtr font;
};
ScreenState& Screen();

// Handles every pending window event: keys and mouse into the input state, focus into active.
void PumpEvents();
// Focus changes of the screen window into active; false for an event of another window.
bool ScreenWindowEvent(const SDL_WindowEvent& event);
void KeyboardHandleEvent(const SDL_Event& event);
void KeyboardForgetKeys();
void MouseHandleEvent(const SDL_Event& event);
void MouseRelease();
void KeyboardStop();
void MouseStop();
// Releases the sprite table, the sound table and the worker list at the end of a run.
void SpritesFree();
void InputStop();
void SoundsStop();
void ThreadsStop();
