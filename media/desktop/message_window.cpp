/*
 * Shows a modal message box in a DialogWindow. Room measures how much of the first display the box
 * may take, LayOutMessage wraps the text and places the "OK" button inside that room, and the
 * window's event loop runs until a key, a click or a close ends it. The handle lambda returns true
 * to keep the box open. held tracks a left press that began on the button, so only a release there
 * counts as a click. After each batch of events, render redraws the whole box.
 */
#include "media/desktop/message_window.h"

#include "media/dialog_window.h"
#include "media/message_layout.h"

namespace {
SDL_Rect SdlRect(const LayoutRect& r)
{
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// The largest box, in layout pixels, that the display it opens on holds with a title bar above
// it; 0 where the display does not say.
LayoutRect Room()
{
    constexpr int kTitleBar = 40;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    // The usable bounds are in screen pixels, and dividing by the scale turns them into layout
    // pixels; for example, 1920 wide at scale 1.5 gives 1280. The title bar is taken off after
    // scaling.
    const float scale = DialogScale();
    return {0, 0, static_cast<int>(usable.w / scale), static_cast<int>(usable.h / scale) - kTitleBar};
}

// There is only one button, so all four keys end the box the same way.
bool EndsTheBox(SDL_Scancode code)
{
    return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER || code == SDL_SCANCODE_ESCAPE ||
           code == SDL_SCANCODE_SPACE;
}
}

bool ShowMessageWindow(const std::string& utf8Title, const std::string& utf8Text)
{
    const LayoutRect room = Room();
    const MessageLayout layout = LayOutMessage(utf8Text, DialogTextWidth, DialogLineHeight(), room.w, room.h);
    DialogWindow window(utf8Title, layout.width, layout.height);
    if (!window.IsOpen()) return false;
    const SDL_Rect button = SdlRect(layout.button);
    bool held = false;
    auto handle = [&](const SDL_Event& event) {
        switch (event.type) {
        case SDL_KEYDOWN:
            // A key already held when the box came up repeats; it is not meant for the box.
            return event.key.repeat != 0 || !EndsTheBox(event.key.keysym.scancode);
        case SDL_MOUSEBUTTONDOWN:
            // held changes only on a left press in this window: true on the button, false anywhere
            // else in it.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.windowID == window.Id())
                held = InsideRect(button, event.button.x, event.button.y);
            return true;
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            // A click needs both the press and the release on the button in this window. Any left
            // release clears held, so a later release cannot complete an old press.
            const bool clicked = held && event.button.windowID == window.Id() &&
                                 InsideRect(button, event.button.x, event.button.y);
            held = false;
            return !clicked;
        }
        case SDL_WINDOWEVENT:
            // Only a close request ends the box; any other window event keeps it open and leads to
            // a redraw.
            return event.window.event != SDL_WINDOWEVENT_CLOSE;
        case SDL_QUIT:
            return false;
        default:
            return true;
        }
    };
    auto render = [&] {
        // Each frame starts from a full grey fill, because the whole box is drawn again every
        // time.
        window.Fill({0, 0, layout.width, layout.height}, 0xF0);
        for (std::size_t i = 0; i < layout.lines.size(); ++i)
            window.DrawText(layout.lines[i], layout.text.x, layout.text.y + static_cast<int>(i) * layout.lineHeight);
        window.DrawButton(button, "OK", held);
        window.Present();
    };
    // Once the window has opened, the result is true, whatever ended it.
    window.Run(handle, render);
    return true;
}
