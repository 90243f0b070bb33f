/*
 * Makes the controls' font once from the stock GUI font's description, with only its height
 * changed.
 */
#include "launcher/win32/control_font.h"

namespace {
constexpr LONG plannedPixelHeight = -11;  // 8 points at 96 dpi; negative: the glyphs' height
}

HFONT ControlFont()
{
    static const HFONT font = [] {
        HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
        LOGFONTW description{};
        // If the stock font's description can't be read, or creating the new font fails, the stock
        // font itself is used, at its own size.
        if (GetObjectW(stock, sizeof description, &description) == 0) return static_cast<HFONT>(stock);
        description.lfHeight = plannedPixelHeight;
        description.lfWidth = 0;
        HFONT made = CreateFontIndirectW(&description);
        return made != nullptr ? made : static_cast<HFONT>(stock);
    }();
    return font;
}
