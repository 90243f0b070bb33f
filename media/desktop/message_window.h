#pragma once
// The layer's own message box: the text (UTF-8, line breaks kept, long lines wrapped) and one
// "OK" button in a window sized to the text, at the dialogs' scale and no larger than the
// display. Returns when Enter, Escape, Space, a click on "OK" or closing the window ends it;
// false if no window could be made.
#include <string>

bool ShowMessageWindow(const std::string& utf8Title, const std::string& utf8Text);
