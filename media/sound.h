#pragma once
// Short sounds from wave files, addressed by a number the caller chooses (0 to 4095); each
// number plays on its own channel, so playing it again cuts the sound off and restarts it.
#include <cstdint>
#include <string_view>

// Opens the audio output. Nonzero on success; without it loading and playing report 0.
int32_t soundStart();
// Loads an uncompressed RIFF wave file (the system's Windows-1252 name) into the number,
// freeing what it held. Nonzero on success, 0 for a missing, broken or unsupported file.
int32_t soundLoad(int32_t number, std::string_view fileName);
// Plays the sound once from its start. Nonzero if playing began.
int32_t soundPlay(int32_t number);
