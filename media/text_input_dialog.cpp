/*
 * A modal text-entry window of its own, drawn with SDL's renderer in the layer's font. The
 * constructor turns the Windows-1252 title, prompt and default text into UTF-8, keeps the text as
 * code points and opens the window and renderer. Run reads events until Enter, Escape, the OK
 * button, closing the window or quitting sets result_. Keys, typed text, pastes and clicks edit
 * text_ and caret_ in between, and Render redraws the whole window after each batch of events. The
 * accepted text is turned back into Windows-1252.
 */
#include "media/dialog.h"

#include "common/cp1252.h"
#include "media/layer_state.h"

#include <algorithm>
#include <optional>

namespace {
// Layout of the dialog, in window pixels.
constexpr int kWidth = 300;
constexpr int kHeight = 130;
constexpr SDL_Rect kPrompt{10, 10, 280, 22};
constexpr SDL_Rect kField{10, 32, 275, 21};
constexpr SDL_Rect kButton{110, 67, 80, 25};
constexpr int kTextInset = 3;

// Reads the lead byte's bit pattern for the count of continuation bytes, then shifts in six bits
// from each. For example "é" as C3 A9 gives extra 1 and cp = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29
// = 0xE9. A byte that cannot lead, or a sequence that would run past the end, is dropped one byte
// at a time.
std::u32string DecodeUtf8(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // For a one-byte character the added 1 keeps this test from ever holding. For a longer one
        // it holds when the last continuation byte would lie at or past the end.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += extra + 1;
    }
    return out;
}

// Uses one to four bytes by the range of the code point. For example U+20AC gives E2 82 AC.
std::string EncodeUtf8(std::u32string_view s)
{
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Only characters that the name can keep in Windows-1252, and no control characters.
bool Typeable(char32_t cp)
{
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
    // A result of "?" is read as unmappable, so '?' itself has to be let through on its own test.
    return cp == U'?' || Utf8ToCp1252(EncodeUtf8(std::u32string(1, cp))) != "?";
}

bool Inside(const SDL_Rect& r, int x, int y)
{
    // Half-open: the right and bottom edges are outside, so kButton takes x from 110 to 189.
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

class Dialog {
public:
    Dialog(std::string_view title, std::string_view prompt, std::string_view text)
        : prompt_(Cp1252ToUtf8(prompt)), text_(DecodeUtf8(Cp1252ToUtf8(text))), caret_(text_.size())
    {
        const std::string utf8Title = Cp1252ToUtf8(title);
        window_.reset(SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                       kHeight, SDL_WINDOW_SHOWN));
        // When the window fails the renderer stays null and Run gives nothing at once.
        if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    }

    // The edited text, or nothing when cancelled.
    std::optional<std::string> Run()
    {
        if (!window_) return std::nullopt;
        SDL_RaiseWindow(window_.get());
        SDL_StartTextInput();
        Render();
        while (!result_) {
            SDL_Event event;
            // A timeout of 100 ms loops back without redrawing.
            if (!SDL_WaitEventTimeout(&event, 100)) continue;
            Handle(event);
            while (!result_ && SDL_PollEvent(&event)) Handle(event);
            if (!result_) Render();
        }
        SDL_StopTextInput();
        // A cancel yields nullopt, which textInputDialog turns into an empty string.
        return result_->ok ? std::optional(Utf8ToCp1252(EncodeUtf8(text_))) : std::nullopt;
    }

private:
    struct Result {
        bool ok;
    };

    void Insert(std::string_view utf8)
    {
        for (char32_t cp : DecodeUtf8(utf8)) {
            // Characters after the line break are dropped as well, not only the break itself.
            if (cp == U'\r' || cp == U'\n') break;  // a pasted text keeps its first line
            if (!Typeable(cp)) continue;
            text_.insert(caret_, 1, cp);
            ++caret_;
        }
    }

    void HandleKey(const SDL_KeyboardEvent& key)
    {
        const SDL_Scancode code = key.keysym.scancode;
        // ctrl_ follows both key-down and key-up events of either Control key. Handle uses it to
        // drop the text event that a Control chord may also produce.
        if (code == SDL_SCANCODE_LCTRL || code == SDL_SCANCODE_RCTRL) ctrl_ = key.type == SDL_KEYDOWN;
        if (key.type != SDL_KEYDOWN) return;
        switch (code) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: result_ = Result{true}; break;
        case SDL_SCANCODE_ESCAPE: result_ = Result{false}; break;
        case SDL_SCANCODE_BACKSPACE:
            // The pre-decrement moves the caret first, so the character left of the caret goes.
            if (caret_ > 0) text_.erase(--caret_, 1);
            break;
        case SDL_SCANCODE_DELETE:
            if (caret_ < text_.size()) text_.erase(caret_, 1);
            break;
        case SDL_SCANCODE_LEFT: caret_ = caret_ > 0 ? caret_ - 1 : 0; break;
        case SDL_SCANCODE_RIGHT: caret_ = std::min(caret_ + 1, text_.size()); break;
        case SDL_SCANCODE_HOME: caret_ = 0; break;
        case SDL_SCANCODE_END: caret_ = text_.size(); break;
        case SDL_SCANCODE_V:
            // Tests both the tracked keys and the event's modifier state.
            if (ctrl_ || (key.keysym.mod & KMOD_CTRL)) {
                if (char* clip = SDL_GetClipboardText()) {
                    Insert(clip);
                    SDL_free(clip);
                }
            }
            break;
        default: break;
        }
    }

    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event.key); break;
        case SDL_TEXTINPUT:
            if (!ctrl_) Insert(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            buttonDown_ = Inside(kButton, event.button.x, event.button.y);
            if (Inside(kField, event.button.x, event.button.y)) PlaceCaret(event.button.x);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            if (buttonDown_ && Inside(kButton, event.button.x, event.button.y)) result_ = Result{true};
            buttonDown_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) result_ = Result{false};
            break;
        case SDL_QUIT: result_ = Result{false}; break;
        default: break;
        }
    }

    int TextWidth(std::u32string_view s) const
    {
        TTF_Font* font = Screen().font.get();
        int w = 0;
        // Gives 0 for an empty string or a missing font.
        if (font != nullptr && !s.empty()) TTF_SizeUTF8(font, EncodeUtf8(s).c_str(), &w, nullptr);
        return w;
    }

    void PlaceCaret(int x)
    {
        // Turns the click into a pixel offset within the whole text, scrolled part included. The
        // caret then moves past each character whose prefix ends at or left of that offset. Each
        // step measures its prefix anew.
        const int target = x - kField.x - kTextInset + scroll_;
        caret_ = 0;
        while (caret_ < text_.size() && TextWidth(std::u32string_view(text_).substr(0, caret_ + 1)) <= target) ++caret_;
    }

    void DrawText(const std::string& utf8, int x, int y, SDL_Color color)
    {
        TTF_Font* font = Screen().font.get();
        if (font == nullptr || utf8.empty()) return;
        // The surface and texture are made for each call and freed at its end.
        SurfacePtr surface(TTF_RenderUTF8_Blended(font, utf8.c_str(), color));
        if (!surface) return;
        TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.get(), surface.get()));
        const SDL_Rect to{x, y, surface->w, surface->h};
        SDL_RenderCopy(renderer_.get(), texture.get(), nullptr, &to);
    }

    void Fill(const SDL_Rect& r, Uint8 grey)
    {
        SDL_SetRenderDrawColor(renderer_.get(), grey, grey, grey, 255);
        SDL_RenderFillRect(renderer_.get(), &r);
    }

    // A two-tone frame: sunken (dark above and left) or raised.
    void Frame(const SDL_Rect& r, bool sunken)
    {
        const Uint8 dark = 0x80, light = 0xFF;
        Fill({r.x, r.y, r.w, 1}, sunken ? dark : light);
        Fill({r.x, r.y, 1, r.h}, sunken ? dark : light);
        Fill({r.x, r.y + r.h - 1, r.w, 1}, sunken ? light : dark);
        Fill({r.x + r.w - 1, r.y, 1, r.h}, sunken ? light : dark);
    }

    void Render()
    {
        SDL_Renderer* r = renderer_.get();
        if (r == nullptr) return;
        const SDL_Color black{0, 0, 0, 255};
        Fill({0, 0, kWidth, kHeight}, 0xF0);
        SDL_RenderSetClipRect(r, &kPrompt);
        DrawText(prompt_, kPrompt.x, kPrompt.y + 2, black);
        SDL_RenderSetClipRect(r, nullptr);

        // The field scrolls sideways so that the caret stays in view.
        const int inner = kField.w - 2 * kTextInset;
        // Scrolls just enough that the caret stays between the field's insets. For example inner
        // is 275 - 6 = 269. A caret 300 px into the text with scroll_ 0 exceeds 268, so scroll_
        // becomes 32 and the caret lands at x = 10 + 3 - 32 + 300 = 281, inside the clip of 12 to
        // 282.
        const int caretX = TextWidth(std::u32string_view(text_).substr(0, caret_));
        if (caretX - scroll_ > inner - 1) scroll_ = caretX - (inner - 1);
        if (caretX < scroll_) scroll_ = caretX;
        Fill(kField, 0xFF);
        Frame(kField, true);
        // The clip stays 2 px inside the field so that text never covers the frame.
        const SDL_Rect clip{kField.x + 2, kField.y + 2, kField.w - 4, kField.h - 4};
        SDL_RenderSetClipRect(r, &clip);
        DrawText(EncodeUtf8(text_), kField.x + kTextInset - scroll_, kField.y + 2, black);
        // The caret is a 1-px black bar, shifted by the same scroll as the text.
        Fill({kField.x + kTextInset - scroll_ + caretX, kField.y + 3, 1, kField.h - 6}, 0x00);
        SDL_RenderSetClipRect(r, nullptr);

        // The default button: a dark outline around a raised (or, while held, sunken) face.
        Fill(kButton, 0x00);
        const SDL_Rect face{kButton.x + 1, kButton.y + 1, kButton.w - 2, kButton.h - 2};
        Fill(face, buttonDown_ ? 0xD8 : 0xE6);
        Frame(face, buttonDown_);
        int w = 0, h = 0;
        if (TTF_Font* font = Screen().font.get()) TTF_SizeUTF8(font, "OK", &w, &h);
        // Centres the label using its measured size; without a font the size stays 0 and DrawText
        // draws nothing.
        DrawText("OK", kButton.x + (kButton.w - w) / 2, kButton.y + (kButton.h - h) / 2, black);
        SDL_RenderPresent(r);
    }

    WindowPtr window_;
    RendererPtr renderer_;
    std::string prompt_;
    std::u32string text_;
    // Index in code points, from 0 to text_.size().
    std::size_t caret_;
    // Pixels of the text hidden left of the field; only Render changes it.
    int scroll_ = 0;
    bool ctrl_ = false;
    bool buttonDown_ = false;
    // Empty while the dialog is open; set once, it ends Run's loop.
    std::optional<Result> result_;
};
}

std::string textInputDialog(std::string_view title, std::string_view prompt, std::string_view defaultText)
{
    // An unstarted layer, a cancel and an empty entry all give the same empty string.
    if (!Screen().started) return {};
    Dialog dialog(title, prompt, defaultText);
    return dialog.Run().value_or(std::string());
}
