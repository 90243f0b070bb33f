#pragma once
// The progress window without a window, for the update check's tests.
#include "launcher/game_program.h"
#include "launcher/update_progress.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Waits without a window: records what the window would show, and presses "Abbrechen" once
// the game program has begun to arrive when told to.
class FakeProgress : public UpdateProgress {
public:
    struct Shown {
        std::string fileName;
        int64_t bytes;
    };
    std::vector<Shown> shown;
    int waits = 0;
    bool cancelOnProgramBytes = false;
    bool visible = false;

    void Show(const std::string& fileName, int64_t bytes) override
    {
        shown.push_back({fileName, bytes});
        visible = true;
    }
    bool Wait(int) override
    {
        ++waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return cancelOnProgramBytes && !shown.empty() && shown.back().fileName == gameProgramName &&
               shown.back().bytes > 0;
    }
    void Hide() override { visible = false; }
};
