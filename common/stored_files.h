#pragma once
// Where the player's files outlive the program by more than being written: in a browser they
// live in the page's storage (IndexedDB), which takes them only when told.
#include <string>

// The file at this path (as MapPath gives it) was just written whole.
void StoredFileWritten(const std::string& path);
