#include "media/dialog.h"

#include "common/cp1252.h"
#include "media/message_box_record.h"
#include "media/web/sound_rest.h"

#include <emscripten.h>

// In the browser a message box is the page's own: a box over the canvas with the text and an
// "OK" button. The game waits for it the way it waits for a window's box.
namespace {
// The JavaScript of the page: clang-format would read it as C++.
// clang-format off
EM_ASYNC_JS(void, ShowPageMessageBox, (const char* title, const char* text), {
    await Module.kromMessageBox(UTF8ToString(title), UTF8ToString(text));
});
// clang-format on
}

void messageBox(std::string_view title, std::string_view text)
{
    RecordMessageBox(title, text);
    RestSoundWhenSilent();  // a sound begun just before the box is heard during it
    ShowPageMessageBox(Cp1252ToUtf8(title).c_str(), Cp1252ToUtf8(text).c_str());
}
