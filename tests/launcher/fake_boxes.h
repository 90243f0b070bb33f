#pragma once
// Message boxes that record what they were asked to show and answer Yes or No as told.
#include "launcher/message_boxes.h"

#include <string>
#include <vector>

class FakeBoxes : public MessageBoxes {
public:
    struct Box {
        std::string caption;
        std::string text;
        bool yesNo = false;
    };
    std::vector<Box> shown;
    bool answerYes = true;

    void ShowMessage(const std::string& caption, const std::string& text) override
    {
        shown.push_back({caption, text, false});
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override
    {
        shown.push_back({caption, text, true});
        return answerYes;
    }
};
