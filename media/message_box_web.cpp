#include "media/dialog.h"

#include "common/cp1252.h"
#include "media/testing.h"

#include <emscripten.h>

// In the browser a message box is the page's own: a box over the canvas with the text and an
// "OK" button. The game waits for it the way it waits for a window's box.
namespace {
// The record of the boxes shown, for tests: the last 64 at most, since the game shows a box or
// two per run.
constexpr std::size_t kShownKept = 64;
std::vector<MessageBoxRecord> shown;
void (*observer)(const MessageBoxRecord&) = nullptr;

EM_ASYNC_JS(void, ShowPageMessageBox, (const char* title, const char* text), {
    await Module.kromMessageBox(UTF8ToString(title), UTF8ToString(text));
});
}

void messageBox(std::string_view title, std::string_view text)
{
    if (shown.size() >= kShownKept) shown.erase(shown.begin());
    shown.push_back(MessageBoxRecord{std::string(title), std::string(text)});
    if (observer != nullptr) observer(shown.back());
    ShowPageMessageBox(Cp1252ToUtf8(title).c_str(), Cp1252ToUtf8(text).c_str());
}

std::vector<MessageBoxRecord> messageBoxesShown()
{
    return shown;
}

void messageBoxesClear()
{
    shown.clear();
}

void messageBoxesObserve(void (*newObserver)(const MessageBoxRecord& box))
{
    observer = newObserver;
}
