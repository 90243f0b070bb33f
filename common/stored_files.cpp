#include "common/stored_files.h"

// On a computer a written file is stored already.
void StoredFileWritten(const std::string&) {}
