/*
 * Builds the launcher's shaped frame window and its controls from the frame pixels. The
 * constructor registers the window class once, creates a borderless pop-up centred on the screen
 * and clips it to the region made of all non-key pixels; image 1 is blitted as the background on
 * every erase. Children are created through AddChild, which gives each one the control font and
 * uses its id as the child id. Bitmaps loaded for buttons and pictures are kept in `bitmaps` and
 * freed with the window. Procedure ties the HWND to its FrameWindow through GWLP_USERDATA, set on
 * WM_NCCREATE, and forwards later messages to OnMessage, which paints, draws buttons, colours the
 * text statics and reports clicks by id.
 */
#include "launcher/win32/frame_window.h"

#include "launcher/frame_pixels.h"
#include "launcher/win32/control_font.h"
#include "launcher/win32/wide_text.h"

#include <algorithm>

namespace {
// Registration and creation both use this name, so the two must stay the same.
constexpr const wchar_t* windowClassName = L"KromLauncherFrame";

// The value is 0xRRGGBB, while RGB wants red in the low byte; 0x336699 gives red 0x33, green 0x66
// and blue 0x99.
COLORREF Colour(uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void RegisterFrameClass(WNDPROC procedure)
{
    // The function-local static makes the registration run once per process, with the procedure of
    // the first call; a failed registration is not tried again, and window creation then fails.
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = nullptr;  // image 1 is the background
        windowClass.lpszClassName = windowClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// Image 1 as a bitmap for painting.
HBITMAP FrameBitmap(const Pixels& pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    // The negative height makes a top-down bitmap, so the order of pixels.rgb is the order of the
    // rows on screen.
    info.bmiHeader.biHeight = -pixels.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Each value becomes one 32-bit BI_RGB pixel, whose memory order is blue, green, red; read as
    // a number, that is 0x00RRGGBB, the layout Colour takes. If creation fails, null is returned
    // and nothing is copied.
    if (bitmap != nullptr) std::copy(pixels.rgb.begin(), pixels.rgb.end(), static_cast<uint32_t*>(bits));
    return bitmap;
}

// The window's region: every pixel that isn't the key colour.
HRGN ShapeRegion(const Pixels& pixels)
{
    // Starts from an empty region and ORs each rectangle into it; each temporary part is deleted
    // once it has been merged.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const Place& rect : ShapeRects(pixels)) {
        HRGN part = CreateRectRgn(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}
}

// The bitmap and brush are made before the window, because painting and WM_CTLCOLORSTATIC use
// them. Centring example: with a side of 600 on a 1920-pixel-wide screen, left is (1920 - 600) / 2
// = 660. `this` goes in as the creation parameter, which Procedure stores at WM_NCCREATE.
FrameWindow::FrameWindow(std::function<void(int)> onClick) : onClick(std::move(onClick))
{
    RegisterFrameClass(&FrameWindow::Procedure);
    const Pixels pixels = DrawFramePixels();
    frame = FrameBitmap(pixels);
    green = CreateSolidBrush(Colour(frameGreenRgb));
    const int left = (GetSystemMetrics(SM_CXSCREEN) - frameSide) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - frameSide) / 2;
    window = CreateWindowExW(0, windowClassName, Wide(launcherTitle).c_str(), WS_POPUP | WS_CLIPCHILDREN,
                             left, top, frameSide, frameSide, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // The system owns the region from here on.
    if (window != nullptr) SetWindowRgn(window, ShapeRegion(pixels), FALSE);
}

FrameWindow::~FrameWindow()
{
    // The window and its children go first, so no static still shows a bitmap when the bitmaps are
    // deleted.
    closing = true;
    if (window != nullptr) DestroyWindow(window);
    for (HBITMAP bitmap : bitmaps) DeleteObject(bitmap);
    if (frame != nullptr) DeleteObject(frame);
    if (green != nullptr) DeleteObject(green);
}

HWND FrameWindow::AddChild(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD extendedStyle,
                           int id, Place place)
{
    // For a child window the HMENU argument carries its id, which Control (GetDlgItem) and
    // WM_COMMAND's LOWORD report.
    HWND child = CreateWindowExW(extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.x,
                                 place.y, place.width, place.height, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (child != nullptr)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont()), FALSE);
    return child;
}

HBITMAP FrameWindow::LoadBitmapFile(const char* bitmapName)
{
    // LR_LOADFROMFILE takes the name as a file path, so a relative name is looked up in the
    // working folder. The name is converted from Windows-1252 first.
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, Wide(bitmapName).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap != nullptr) bitmaps.push_back(bitmap);
    return bitmap;
}

HWND FrameWindow::AddImageButton(int id, const char* bitmapName, Place place)
{
    HWND button = AddChild(L"BUTTON", L"", BS_OWNERDRAW, 0, id, place);
    // The button's own value slot holds its bitmap (owned by this window) for drawing.
    if (button != nullptr) SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(LoadBitmapFile(bitmapName)));
    return button;
}

HWND FrameWindow::AddPicture(const char* bitmapName, Place place)
{
    // Without SS_NOTIFY a static lets clicks through to the window, which ignores them.
    HWND picture = AddChild(L"STATIC", L"", SS_BITMAP, 0, nextPictureId++, place);
    if (HBITMAP bitmap = LoadBitmapFile(bitmapName)) {
        SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        // Setting the image sizes the control to the bitmap; the plan's box clips it.
        SetWindowPos(picture, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return picture;
}

HWND FrameWindow::AddText(const std::string& text, Place place, bool sunken)
{
    // Sunken text is left-aligned and wraps; a label is one line, centred both ways.
    const DWORD style = SS_NOPREFIX | (sunken ? SS_LEFT | SS_EDITCONTROL : SS_CENTER | SS_CENTERIMAGE);
    // WideLines turns "\n" into the "\r\n" that statics break lines on. Listing the control in
    // `texts` is what makes WM_CTLCOLORSTATIC colour it.
    HWND control = AddChild(L"STATIC", WideLines(text), style, sunken ? WS_EX_CLIENTEDGE : 0, nextPictureId++, place);
    texts.push_back(control);
    return control;
}

HWND FrameWindow::AddList(const ListPlan& plan)
{
    // A drop-down's height is that of its opened list; the closed box is sized below.
    Place opened = plan.place;
    // Example: with a planned height of 21, the window is created openedListHeight tall, and
    // CB_SETITEMHEIGHT below sets the field to 21 - 6 = 15.
    opened.height = openedListHeight;
    HWND list = AddChild(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, plan.id, opened);
    for (const char* entry : plan.entries)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
    // The closed box: the selection field plus the combo box's border of 3 pixels each side.
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), plan.place.height - 6);
    EnableWindow(list, plan.enabled ? TRUE : FALSE);
    return list;
}

HWND FrameWindow::AddEditField(int id, const std::string& text, Place place)
{
    // The control's text is taken from Windows-1252 through Wide.
    return AddChild(L"EDIT", Wide(text), ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, id, place);
}

void FrameWindow::Show()
{
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    // UpdateWindow paints the window at once, so it does not wait for the message queue.
    UpdateWindow(window);
}

void FrameWindow::CloseForGood()
{
    closing = true;
    // Hiding is all this does; the window is destroyed only by the destructor.
    ShowWindow(window, SW_HIDE);
}

void FrameWindow::PaintBackground(HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    // The frame is selected into a memory DC for blitting. The old object is put back before the
    // DC is deleted, so the frame bitmap stays usable for the next paint.
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, frame);
    // Tiled, should the client area ever be larger than image 1.
    for (int y = 0; y < client.bottom; y += frameSide)
        for (int x = 0; x < client.right; x += frameSide) BitBlt(dc, x, y, frameSide, frameSide, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void FrameWindow::DrawButton(const DRAWITEMSTRUCT& item)
{
    const RECT& area = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    auto* bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(item.hwndItem, GWLP_USERDATA));
    BITMAP size{};
    // No bitmap, or one whose size can't be read, gives a plain system push-button face that
    // follows the pressed state.
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof size, &size) == 0) {
        RECT face = area;
        DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        return;
    }
    // The green fill covers whatever the centred image leaves uncovered.
    FillRect(item.hDC, &area, green);
    // The image centred on the button, shifted down a pixel while pressed.
    const int shift = pushed ? 1 : 0;
    // Example: an 80-pixel-wide button with a 64-pixel bitmap gives x = (80 - 64) / 2 = 8, and 9
    // while pressed.
    const int x = (area.right - area.left - size.bmWidth) / 2 + shift;
    const int y = (area.bottom - area.top - size.bmHeight) / 2 + shift;
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(item.hDC, x, y, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

LRESULT CALLBACK FrameWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before WM_NCCREATE find no pointer and go to DefWindowProcW. Setting
    // `window` here makes it valid before CreateWindowExW returns.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FrameWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window = window;
    }
    auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // WM_NCDESTROY is the window's last message. Clearing the slot keeps any later call from
    // reaching the object, and the message itself is still handled below.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT FrameWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        PaintBackground(reinterpret_cast<HDC>(wParam));
        // Returning 1 tells the system the background is erased, so it does not clear it again.
        return 1;
    case WM_CLOSE:
        // Alt+F4 and the task bar's close leave the window open; only the close button ends.
        return 0;
    case WM_COMMAND:
        // A nonzero lParam means a control sent the command, not a menu or an accelerator; only
        // clicks are passed on.
        if (lParam != 0 && HIWORD(wParam) == BN_CLICKED && onClick) onClick(LOWORD(wParam));
        return 0;
    case WM_DRAWITEM:
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        auto* control = reinterpret_cast<HWND>(lParam);
        // Statics that are not in `texts`, namely the pictures, get the default handling.
        if (std::find(texts.begin(), texts.end(), control) == texts.end()) break;
        auto* dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, Colour(textWhiteRgb));
        SetBkColor(dc, Colour(frameGreenRgb));
        // The returned brush fills the static's background. It stays owned by this window.
        return reinterpret_cast<LRESULT>(green);
    }
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
