#pragma once
// A private X server (Xvfb) for tests that must go through a real display's input path, and
// keys held on it the way a player holds them (xdotool, through the XTEST extension).
#include <string>
#include <sys/types.h>

class XDisplay {
public:
    // Starts Xvfb on a free display number of its own choosing, with one screen of the given
    // size and depth; empty name() when it cannot.
    explicit XDisplay(const std::string& screen = "1024x768x24");
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

// Holds a key (an X key name such as "Escape") down on the display until destroyed, and
// returns once the server has let it go.
class HeldKey {
public:
    // With afterWindow, the key goes down once a window of that title exists.
    HeldKey(const XDisplay& display, const std::string& key, const std::string& afterWindow = "");
    ~HeldKey();
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    // True once the server reports the key down (waits for it up to 10 s).
    bool Down() const;

private:
    pid_t holder_ = -1;
    std::string display_;
    std::string key_;
};
