// The keys held on the keyboard itself, for the moments when key events cannot tell: a window
// that opens or gains the focus while a key is already down receives no event for that key.
#include "media/device_keys.h"

#include "media/scancode_map.h"

#include <SDL_keyboard.h>
#include <SDL_syswm.h>

#ifdef KROM_HAS_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

namespace {
#ifdef KROM_HAS_X11
// X key codes of the evdev and xfree86 layouts are the Linux key codes plus 8; Linux key codes
// 1 to 88 are the set-1 scan codes themselves, the extended keys are listed here.
struct Extended {
    uint8_t linux;
    uint8_t setOne;
};
constexpr Extended kExtended[] = {
    {96, 0x9C},
    {97, 0x9D},
    {98, 0xB5},
    {99, 0xB7},
    {100, 0xB8},
    {102, 0xC7},
    {103, 0xC8},
    {104, 0xC9},
    {105, 0xCB},
    {106, 0xCD},
    {107, 0xCF},
    {108, 0xD0},
    {109, 0xD1},
    {110, 0xD2},
    {111, 0xD3},
    {119, 0xC5},
    {125, 0xDB},
    {126, 0xDC},
    {127, 0xDD},
    {183, 0x64},
    {184, 0x65},
    {185, 0x66},
};

uint8_t SetOneFromLinux(int code)
{
    if (code >= 1 && code <= 88) return static_cast<uint8_t>(code);
    for (const Extended& e : kExtended)
        if (e.linux == code) return e.setOne;
    return 0;
}

// The X server's own key map, read through the screen window's display connection.
void X11KeysHeld(SDL_Window* window, uint8_t held[256])
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    // Only a server whose main block follows the Linux codes; another layout keeps to events.
    if (XKeysymToKeycode(display, XK_Escape) != 9) return;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    // The extended Linux codes are evdev's; the older xfree86 layout keeps only the main block.
    const bool evdev = XKeysymToKeycode(display, XK_Up) == 111;
    for (int keycode = 9; keycode < 256; ++keycode) {
        if ((keys[keycode / 8] & (1 << (keycode % 8))) == 0) continue;
        const int code = keycode - 8;
        if (code > 88 && !evdev) continue;
        const uint8_t setOne = SetOneFromLinux(code);
        if (setOne != 0 && SdlFromSetOne(setOne) != SDL_SCANCODE_UNKNOWN) held[setOne] = 0x80;
    }
}
#endif
}

void DeviceKeysHeld(SDL_Window* window, uint8_t held[256])
{
    // SDL's own state: right where the video driver reports held keys on focus (and modifiers
    // on X11).
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count; ++i) {
        const uint8_t setOne = state[i] ? SetOneFromSdl(static_cast<SDL_Scancode>(i)) : 0;
        if (setOne != 0) held[setOne] = 0x80;
    }
#ifdef KROM_HAS_X11
    X11KeysHeld(window, held);
#else
    (void)window;
#endif
}
