#pragma once
// Window 0 on Win32: the 600 x 600 pop-up window without caption or border, centred on the
// screen, shaped by the frame image's colour key as its window region and painted with the
// frame image as background. Its controls are known by their ids; a click on a button is
// passed on by id. Close requests of the system are ignored.
#include "launcher/layout_plan.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class FrameWindow {
public:
    // Hidden until Show.
    explicit FrameWindow(std::function<void(int id)> onClick);
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    HWND Handle() const { return window; }

    // An owner-drawn button that is its bitmap; without a loadable bitmap a plain button face.
    HWND AddImageButton(int id, const char* bitmapName, Place place);
    // A picture that takes no clicks; nothing is shown when the bitmap can't be loaded.
    HWND AddPicture(const char* bitmapName, Place place);
    // Static text, white on the frame's green, shown as it is ("&" is no shortcut mark).
    // `sunken`: with a sunken border, left-aligned and wrapped (the panel); else one line
    // centred in its box (a label).
    HWND AddText(const std::string& text, Place place, bool sunken);
    // A selection-only drop-down list with its entries; disabled unless the plan says otherwise.
    HWND AddList(const ListPlan& plan);
    // A one-line edit field with a sunken border, scrolling sideways.
    HWND AddEditField(int id, const std::string& text, Place place);

    HWND Control(int id) const { return GetDlgItem(window, id); }
    // Shows the window and brings it to the front.
    void Show();
    // The one way to close the window.
    void CloseForGood();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND AddChild(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD extendedStyle,
                  int id, Place place);
    // Loaded from the file, or null; kept until the window goes.
    HBITMAP LoadBitmapFile(const char* bitmapName);
    void DrawButton(const DRAWITEMSTRUCT& item);
    void PaintBackground(HDC dc);

    std::function<void(int)> onClick;
    HWND window = nullptr;
    HBITMAP frame = nullptr;  // image 1
    HBRUSH green = nullptr;
    std::vector<HBITMAP> bitmaps;
    std::vector<HWND> texts;   // the statics painted white on green
    int nextPictureId = 1000;  // pictures and texts: never an id with an action
    bool closing = false;
};
