#pragma once
// The text resolution the desktop asks for. Apart from the layer's other files, because the X11
// headers it needs clash with the layer's own names.

// Xft.dpi of the X server's resources (GNOME and KDE set 96 times their scale factor there),
// 0 where none is set or the display is not X11's.
float DesktopTextDpi();
