#pragma once
// Text files addressed by a number that the caller chooses, read by lines and written through
// a 4096-byte buffer that reaches the disk at close. Names are the system's own file names
// (Windows-1252, backslashes) and go through MapPath. Re-using a number closes its old file
// first; an operation on a number that names no open file does nothing and returns 0.
// Only regular files are files here: a folder, FIFO or device at the name opens as no file.
// Used from one thread at a time.
#include <cstdint>
#include <string>
#include <string_view>

// Creates the file, emptying an existing one; read and write. 1 on success, else 0.
int32_t fileCreate(int32_t number, std::string_view name);
// Opens for reading and writing; a missing file is created empty and an existing one is never
// shortened, so writing from the start leaves any longer old tail. 1 on success, else 0.
int32_t fileOpen(int32_t number, std::string_view name);
// Opens an existing file for reading only. 1 on success, 0 when it is missing or unreadable.
int32_t fileOpenRead(int32_t number, std::string_view name);

// The bytes up to CR, LF, CR LF, a zero byte or the end of the file; at the end, the empty text.
std::string fileReadLine(int32_t number);
// Writes the text followed by CR LF. 1 on success, else 0.
int32_t fileWriteLine(int32_t number, std::string_view text);
// Writes the text without a line end. 1 on success, else 0.
int32_t fileWrite(int32_t number, std::string_view text);
// 1 when no byte is left to read, else 0 (also 0 for an unknown number).
int32_t fileEof(int32_t number);
// Writes what is buffered and closes, in every case. 1 when everything was written, else 0.
int32_t fileClose(int32_t number);
void fileCloseAll();
