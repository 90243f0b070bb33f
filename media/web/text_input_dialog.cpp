#include "media/dialog.h"

#include "common/cp1252.h"

#include <emscripten.h>

#include <cstdlib>

// In the browser the name question is the page's own: a box over the canvas with the prompt, an
// edit field holding the default text and an "OK" button; Enter or "OK" give the text, Escape
// the empty text.
namespace {
// The answer as UTF-8 in memory the caller frees; null for none.
// The JavaScript of the page: clang-format would read it as C++.
// clang-format off
EM_ASYNC_JS(char*, AskOnPage, (const char* title, const char* prompt, const char* defaultText), {
    const answer = await Module.kromAskText(UTF8ToString(title), UTF8ToString(prompt), UTF8ToString(defaultText));
    if (answer === null || answer === undefined) return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const memory = _malloc(size);
    stringToUTF8(answer, memory, size);
    return memory;
});
// clang-format on
}

std::string textInputDialog(std::string_view title, std::string_view prompt, std::string_view defaultText)
{
    char* answer = AskOnPage(Cp1252ToUtf8(title).c_str(), Cp1252ToUtf8(prompt).c_str(),
                             Cp1252ToUtf8(defaultText).c_str());
    if (answer == nullptr) return {};
    std::string text = Utf8ToCp1252(answer);
    std::free(answer);
    return text;
}
