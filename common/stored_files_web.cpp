#include "common/stored_files.h"

#include <emscripten.h>

// The page keeps the player's files in IndexedDB (see web/index.html); the game goes on once
// the browser has them, so a reload or a closed tab right after never loses a record.
namespace {
EM_ASYNC_JS(void, StoreOnPage, (const char* path), {
    await Module.kromStoreFile(UTF8ToString(path));
});
}

void StoredFileWritten(const std::string& path)
{
    StoreOnPage(path.c_str());
}
