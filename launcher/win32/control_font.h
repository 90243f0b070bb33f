#pragma once
// The font of the launcher's controls.
#include <windows.h>

// Windows' dialog font (DEFAULT_GUI_FONT's face) at the pixel height the layouts were planned
// for, 8 points at 96 dpi: the launcher draws at the display's own pixels (it is DPI aware),
// and a font that grew with the display's scale would no longer fit its fixed-size controls.
// Made once and kept for the process's life.
HFONT ControlFont();
