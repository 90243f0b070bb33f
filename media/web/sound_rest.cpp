#include "media/web/sound_rest.h"

#include <SDL_mixer.h>
#include <emscripten.h>

namespace {
// The JavaScript of the page: clang-format would read it as C++.
// clang-format off
// Only a context this code suspended is resumed by it: before the player's first gesture the
// browser holds the sound, and the page resumes it on that gesture.
EM_JS(void, PageSoundRest, (int playing), {
    const context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context) return;
    const now = performance.now();
    if (playing) {
        Module.kromSoundHeard = now;
        // SDL makes a new context when the sound is opened again: only this one is resumed.
        if (Module.kromSoundRests === context && context.state === 'suspended') context.resume();
    } else if (context.state === 'running' && !Module.kromSoundSuspending && now - (Module.kromSoundHeard || 0) > 1000) {
        // Also after the page's own resume at a click (SDL's, for the browser's first hold).
        Module.kromSoundRests = context;
        Module.kromSoundSuspending = true;
        context.suspend().finally(() => { Module.kromSoundSuspending = false; });
    }
});
// clang-format on
}

void RestSoundWhenSilent()
{
    PageSoundRest(Mix_Playing(-1) > 0 ? 1 : 0);
}
