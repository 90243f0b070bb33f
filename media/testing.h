#pragma once
// Hooks for tests and benchmarks of the layer and of the game: feed input as the window system
// would, drive the clock and the frame pace, and look at what sounds and message boxes did.
// Input goes through the same event path as real input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A key going down or up, by PC set-1 scan code.
void inputInjectKey(int32_t scanCode, int32_t down);
// Typed text (UTF-8), as a text-input event.
void inputInjectText(std::string_view utf8);
void inputInjectMouseMotion(int32_t dx, int32_t dy);
// Button 1 left, 2 right, 3 middle, at window position (x, y).
void inputInjectMouseButton(int32_t button, int32_t down, int32_t x = 0, int32_t y = 0);
// A touch on the screen window: phase 1 lands, 0 moves, -1 lifts; x and y from 0 to 1 across.
void inputInjectTouch(int32_t phase, float x, float y, int64_t finger = 1);
// The screen window gaining (1) or losing (0) the focus.
void inputInjectFocus(int32_t gained);
// The window system telling the screen window that its content was lost and must be drawn.
void inputInjectExposed();
// A close request to the window in front (the window frame's close button).
void inputInjectCloseRequest();

// 0 lets screenFlip return without waiting for the next frame slot (benchmarks).
void screenSetPacing(int32_t on);
// 0 lets screenFlip stop once it has taken what changed since the last flip, without handing
// it to the window (benchmarks: under the dummy driver that is a software scaling into a
// window nobody sees). The next shown frame is drawn whole.
void screenSetPresenting(int32_t on);

// 1 makes screens opened later show the back buffer through SDL's renderer (a texture drawn
// into the window) whatever renderer SDL offers; 0, the default, lets the cost choose.
void screenForceRenderer(int32_t on);
// How the open screen is shown: 0 through the window surface, 1 through a renderer, -1 no screen.
int32_t screenPresentPath();
// What the screen window shows, 0x00RRGGBB pixels of the whole window; empty without a screen.
struct ShownImage {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};
ShownImage screenShown();

// Switches to a manual clock at the given tick, driven by the calling thread: its own sleeps and
// each paced flip move the clock forward, other threads' sleeps wait until the clock has
// passed their end. clockAdvance returns once the woken threads are asleep again or ended.
void clockUseManual(uint32_t startTick);
void clockAdvance(uint32_t ms);
void clockUseReal();

// Message boxes are recorded (the last 64); under the dummy video driver they are recorded and
// not shown.
struct MessageBoxRecord {
    std::string title;  // Windows-1252
    std::string text;
};
std::vector<MessageBoxRecord> messageBoxesShown();
void messageBoxesClear();
// Called with each message box as it is shown, before the box returns; nullptr for none.
void messageBoxesObserve(void (*observer)(const MessageBoxRecord& box));

// What the mixer did with one sound number since it last started playing.
struct SoundProbe {
    int32_t playing = 0;  // 1 while its channel plays
    int32_t starts = 0;   // plays begun since loading
    int32_t cuts = 0;     // plays stopped before their end
    int64_t length = 0;   // bytes of the converted sound
};
SoundProbe soundProbe(int32_t number);
// The converted samples of a loaded sound, as the mixer plays them; empty for none.
std::vector<uint8_t> soundSamples(int32_t number);
// Number of mixer channels playing anything.
int32_t soundChannelsPlaying();
