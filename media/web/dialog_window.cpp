#include "media/dialog_window.h"

// In a browser the dialogs are the page's own boxes (web/message_box.cpp,
// web/text_input_dialog.cpp): the layer holds no dialog font to close.
void DialogFontRelease() {}
