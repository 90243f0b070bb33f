#include "media/dialog_window.h"

// In a browser the dialogs are the page's own boxes (message_box_web.cpp,
// text_input_dialog_web.cpp): the layer holds no dialog font to close.
void DialogFontRelease() {}
