#include "media/input.h"

#include "media/device_keys.h"
#include "media/layer_state.h"
#include "media/scancode_map.h"

#include <algorithm>
#include <cstring>

namespace {
// Acquire states: 0 no keyboard, 1 made but not acquired, 2 acquired.
int acquire = 0;
uint8_t live[256] = {};      // fed by key events, 0x80 for a held key
uint8_t snapshot[256] = {};  // taken by keyboardRead
}

void KeyboardHandleEvent(const SDL_Event& event)
{
    const uint8_t code = SetOneFromSdl(event.key.keysym.scancode);
    if (code != 0) live[code] = event.type == SDL_KEYDOWN ? 0x80 : 0;
}

void KeyboardForgetKeys()
{
    // Keys released while another window has the focus send us nothing.
    std::memset(live, 0, sizeof live);
}

void KeyboardTakeHeldKeys()
{
    DeviceKeysHeld(Screen().window.get(), live);
}

void KeyboardStop()
{
    acquire = 0;
    KeyboardForgetKeys();
    std::memset(snapshot, 0, sizeof snapshot);
}

int32_t keyboardStart()
{
    if (!Screen().started) return 0;
    acquire = std::max(acquire, 1);
    return 1;
}

int32_t keyboardRead()
{
    if (acquire == 0) return 0;
    PumpEvents();
    const ScreenState& s = Screen();
    if (s.window && !s.active) {
        acquire = 1;
        return 0;
    }
    acquire = 2;
    std::memcpy(snapshot, live, sizeof snapshot);
    return 1;
}

int32_t keyHeld(int32_t scanCode)
{
    if (acquire != 2) return 0;
    if (scanCode == -1) return std::any_of(snapshot, snapshot + 255, [](uint8_t k) { return k != 0; }) ? 1 : 0;
    if (scanCode < 0 || scanCode > 255) return 0;
    return snapshot[scanCode] & 0x80;
}
