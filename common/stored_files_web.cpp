#include "common/stored_files.h"

#include <emscripten.h>

// The page keeps the player's files in IndexedDB (see web/index.html); the game goes on once
// the browser has them, so a reload or a closed tab right after never loses a record.
namespace {
// The JavaScript of the page: clang-format would read it as C++.
// clang-format off
EM_ASYNC_JS(void, StoreOnPage, (const char* path), {
    await Module.kromStoreFile(UTF8ToString(path));
});
// clang-format on
}

void StoredFileWritten(const std::string& path)
{
    StoreOnPage(path.c_str());
}
