#pragma once
// The game program beside the launcher: started from the working folder, and the name the
// updater fetches it under.

#ifdef _WIN32
inline constexpr const char* gameProgramName = "KROM.exe";
#else
inline constexpr const char* gameProgramName = "KROM";
#endif

// Starts the game detached, without arguments, in the launcher's working folder, and doesn't
// wait for it. False when it couldn't be started (for example when it is missing).
bool StartGameProgram();
