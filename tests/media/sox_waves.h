#pragma once
// Wave files written by sox (Debian's sox) at test time, as players and modders make them.
#include "media_files.h"

#include <string>
#include <vector>

// Runs `sox -n FORMAT... FILE synth EFFECTS...` with FILE in the folder and returns FILE's path,
// or "" when sox failed or could not be started. Only errors are printed.
std::string SoxWave(const TempFolder& folder, const std::string& name, const std::vector<std::string>& format,
                    const std::vector<std::string>& synth);
