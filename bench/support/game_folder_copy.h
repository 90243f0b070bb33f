#pragma once
// A working folder as a player has it: a fresh temporary folder holding a copy of the generated
// files/ of the build's game folder, removed when the benchmark ends.

// Makes such a folder the current folder; aborts with a message when files/ was not generated.
void EnterGameFolderCopy();
