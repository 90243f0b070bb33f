#pragma once
// Small modal windows of the game: the text input dialog and message boxes.
#include <string>
#include <string_view>

// A 300 x 130 window centred on the desktop with the prompt, an edit field holding the default
// text (caret at its end) and an "OK" button. Enter or "OK" give the edited text, Escape or
// closing give the empty text. All texts are Windows-1252.
std::string textInputDialog(std::string_view title, std::string_view prompt, std::string_view defaultText);
// A modal message box with one "OK" button; texts are Windows-1252.
void messageBox(std::string_view title, std::string_view text);
