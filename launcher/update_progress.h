#pragma once
// What the player sees while the updater waits for the server: a small modal "KRM Updater"
// window with what it is doing (connecting, or the bytes of a download received so far) and an
// "Abbrechen" button. Behind this interface so
// the update sequence runs in tests without a window.
#include <cstdint>
#include <string>

class UpdateProgress {
public:
    virtual ~UpdateProgress() = default;
    // Shows the window, or refreshes it, with the file being fetched (Windows-1252) and the
    // bytes received so far.
    virtual void Show(const std::string& fileName, int64_t bytesReceived) = 0;
    // Shows the window, or refreshes it, with a short status line (Windows-1252) for a step
    // that is no download, such as connecting.
    virtual void ShowStatus(const std::string& text) = 0;
    // True while the window is shown.
    virtual bool Visible() const = 0;
    // Lets the screen go on painting for about `milliseconds` while clicks and keys stay
    // blocked (but for the window's own button). True once "Abbrechen" was pressed.
    virtual bool Wait(int milliseconds) = 0;
    // Takes the window away; nothing happens when it was never shown.
    virtual void Hide() = 0;
};

inline constexpr const char* cancelButtonText = "Abbrechen";

// The window's text during a download: the file and the bytes so far, in German (Windows-1252).
std::string ProgressText(const std::string& fileName, int64_t bytesReceived);
