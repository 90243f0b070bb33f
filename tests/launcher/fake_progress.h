#pragma once
// The progress window without a window, for the update check's tests.
#include "launcher/game_program.h"
#include "launcher/update_progress.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Waits without a window: records what the window would show, and presses "Abbrechen" once
// the game program has begun to arrive, or once the window shows a given text, when told to.
class FakeProgress : public UpdateProgress {
public:
    struct Shown {
        std::string fileName;  // "" for a status line
        int64_t bytes;
        std::string status;
    };
    std::vector<Shown> shown;
    int waits = 0;
    bool cancelOnProgramBytes = false;
    std::string cancelOnShowing;  // a status line or file name; "" for none
    bool visible = false;
    std::function<void(const Shown&)> onShow;  // called with each Show, for a test to act then

    void Show(const std::string& fileName, int64_t bytes) override
    {
        shown.push_back({fileName, bytes, ""});
        visible = true;
        if (onShow) onShow(shown.back());
    }
    void ShowStatus(const std::string& text) override
    {
        shown.push_back({"", 0, text});
        visible = true;
    }
    bool Visible() const override { return visible; }
    bool Wait(int) override
    {
        ++waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!cancelOnShowing.empty() && visible && !shown.empty() &&
            (shown.back().status == cancelOnShowing || shown.back().fileName == cancelOnShowing))
            return true;
        return cancelOnProgramBytes && !shown.empty() && shown.back().fileName == gameProgramName &&
               shown.back().bytes > 0;
    }
    void Hide() override { visible = false; }
};
