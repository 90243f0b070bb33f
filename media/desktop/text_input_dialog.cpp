/*
 * Runs a modal one-line text dialog in a DialogWindow with a fixed 300 x 130 layout. Dialog keeps
 * the text as Windows-1252 bytes with a byte caret. Typed text and pasted clipboard text are
 * converted to Windows-1252 and filtered through Typeable, while keys edit the text or move the
 * caret, and Render scrolls the field so the caret stays visible. An empty result_ means the
 * dialog keeps running. Enter, Escape, the button, closing the window or quitting sets result_;
 * Run then stops and hands back the text only when ok is set. textInputDialog wraps this in a
 * ScreenInputPause and turns a cancel into the empty string.
 */
#include "media/dialog.h"

#include "common/cp1252.h"
#include "media/dialog_window.h"
#include "media/layer_state.h"

#include <algorithm>
#include <optional>

namespace {
// Layout of the dialog, in window pixels.
constexpr int kWidth = 300;
constexpr int kHeight = 130;
constexpr SDL_Rect kPrompt{10, 10, 280, 22};
// The button is centred in the window: 110 + 80 / 2 = 150, half of kWidth.
constexpr SDL_Rect kField{10, 32, 275, 21};
constexpr SDL_Rect kButton{110, 67, 80, 25};
// The gap from the field's left edge to the start of the text. Render and PlaceCaret both use it,
// so drawing and clicks agree.
constexpr int kTextInset = 3;

// The name is edited as Windows-1252 bytes, one byte per character, so the caret counts bytes.
// Control characters and the five bytes that Windows-1252 leaves unused are not typeable.
bool Typeable(unsigned char byte)
{
    switch (byte) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D: return false;
    default: return byte >= 0x20;
    }
}

// One dialog's state from opening to result. It owns a DialogWindow, whose copies are deleted, so
// it cannot be copied either.
class Dialog {
public:
    // caret_ can start from text_.size() because text_ is declared before caret_. The title and
    // prompt are converted to UTF-8 once, while the text stays in Windows-1252.
    Dialog(std::string_view title, std::string_view prompt, std::string_view text)
        : window_(Cp1252ToUtf8(title), kWidth, kHeight),
          prompt_(Cp1252ToUtf8(prompt)),
          text_(text),
          caret_(text_.size())
    {
    }

    // The edited text, or nothing when cancelled.
    std::optional<std::string> Run()
    {
        // If the window could not be made, the dialog counts as cancelled and text input is never
        // switched on.
        if (!window_.IsOpen()) return std::nullopt;
        // Text input delivers the SDL_TEXTINPUT events used for typing; it is stopped again after
        // the loop.
        SDL_StartTextInput();
        window_.Run(
            [this](const SDL_Event& event) {
                Handle(event);
                // Handing back true while result_ is empty makes the loop end right after the
                // event that set it.
                return !result_;
            },
            [this] { Render(); });
        SDL_StopTextInput();
        // result_ always holds a value here: the window was open, and Run's loop ends only when
        // handle returns false.
        return result_->ok ? std::optional(text_) : std::nullopt;
    }

private:
    // Wrapping ok in a struct lets the optional tell "still open" (empty) apart from "ended" (ok
    // or cancelled).
    struct Result {
        bool ok;
    };

    void Insert(std::string_view utf8)
    {
        // Characters without a Windows-1252 byte become 0 and are refused like controls.
        for (char c : Utf8ToCp1252(utf8, '\0')) {
            if (c == '\r' || c == '\n') break;  // a pasted text keeps its first line
            if (!Typeable(static_cast<unsigned char>(c))) continue;
            // Each byte goes in at the caret and moves it on; for example, pasting "ab" at caret 1
            // in "xy" gives "xaby" with the caret at 3.
            text_.insert(caret_, 1, c);
            ++caret_;
        }
    }

    void HandleKey(const SDL_KeyboardEvent& key)
    {
        const SDL_Scancode code = key.keysym.scancode;
        // Ctrl is tracked from its own key events as well as the modifier mask. It is updated
        // before the key-up return, so releasing it clears ctrl_.
        if (code == SDL_SCANCODE_LCTRL || code == SDL_SCANCODE_RCTRL) ctrl_ = key.type == SDL_KEYDOWN;
        if (key.type != SDL_KEYDOWN) return;
        switch (code) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: result_ = Result{true}; break;
        case SDL_SCANCODE_ESCAPE: result_ = Result{false}; break;
        case SDL_SCANCODE_BACKSPACE:
            // The caret moves back first, so the byte to its left is the one removed.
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
            // A paste goes through Insert, so it gets the same filtering as typing. The clipboard
            // buffer comes from SDL and goes back through SDL_free.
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
            // While Ctrl is held, text events are ignored, so Ctrl+V does not also type a "v".
            if (!ctrl_) Insert(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // Only the press is recorded here; the button fires on a release that is also inside
            // it.
            buttonDown_ = InsideRect(kButton, event.button.x, event.button.y);
            if (InsideRect(kField, event.button.x, event.button.y)) PlaceCaret(event.button.x);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            if (buttonDown_ && InsideRect(kButton, event.button.x, event.button.y)) result_ = Result{true};
            buttonDown_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) result_ = Result{false};
            break;
        case SDL_QUIT: result_ = Result{false}; break;
        default: break;
        }
    }

    // DialogTextWidth measures UTF-8, so the Windows-1252 bytes are converted before measuring.
    static int TextWidth(std::string_view cp1252) { return DialogTextWidth(Cp1252ToUtf8(cp1252)); }

    void PlaceCaret(int x)
    {
        // This is the click position in text coordinates. For example, a click at x 50 with no
        // scroll gives 50 - 10 - 3 = 37.
        const int target = x - kField.x - kTextInset + scroll_;
        // The caret moves on while the first caret_ + 1 bytes still fit within the target. It
        // stops after the last character whose right edge is at or left of the click.
        caret_ = 0;
        while (caret_ < text_.size() && TextWidth(std::string_view(text_).substr(0, caret_ + 1)) <= target) ++caret_;
    }

    void Render()
    {
        DialogWindow& w = window_;
        w.Fill({0, 0, kWidth, kHeight}, 0xF0);
        w.Clip(&kPrompt);
        w.DrawText(prompt_, kPrompt.x, kPrompt.y + 2);
        w.Clip(nullptr);

        // The field scrolls sideways so that the caret stays in view.
        const int inner = kField.w - 2 * kTextInset;
        const int caretX = TextWidth(std::string_view(text_).substr(0, caret_));
        // With inner = 275 - 6 = 269, a caret at text x 300 and no scroll gives scroll 300 - 268 =
        // 32. This puts the caret on the last visible column.
        if (caretX - scroll_ > inner - 1) scroll_ = caretX - (inner - 1);
        // When the caret moves left past the visible start, the field scrolls back so the caret
        // sits at its left edge.
        if (caretX < scroll_) scroll_ = caretX;
        w.Fill(kField, 0xFF);
        w.Frame(kField, true);
        // Clipping 2 pixels inside the field keeps the text and the caret off the sunken frame.
        const SDL_Rect clip{kField.x + 2, kField.y + 2, kField.w - 4, kField.h - 4};
        w.Clip(&clip);
        w.DrawText(Cp1252ToUtf8(text_), kField.x + kTextInset - scroll_, kField.y + 2);
        // The caret is a 1-pixel bar, 21 - 6 = 15 pixels tall, starting 3 pixels below the field's
        // top.
        w.Fill({kField.x + kTextInset - scroll_ + caretX, kField.y + 3, 1, kField.h - 6}, 0x00);
        w.Clip(nullptr);

        w.DrawButton(kButton, "OK", buttonDown_);
        w.Present();
    }

    DialogWindow window_;
    std::string prompt_;
    std::string text_;  // Windows-1252
    std::size_t caret_;
    int scroll_ = 0;
    bool ctrl_ = false;
    bool buttonDown_ = false;
    std::optional<Result> result_;
};
}

std::string textInputDialog(std::string_view title, std::string_view prompt, std::string_view defaultText)
{
    // Without a started screen, the result is the empty text, the same as a cancel.
    if (!Screen().started) return {};
    const ScreenInputPause pause;
    Dialog dialog(title, prompt, defaultText);
    // A cancel and a window that failed to open both give the empty string.
    return dialog.Run().value_or(std::string());
}
