#pragma once
// The record of the message boxes shown, which tests read (testing.h): one for every platform's box.
#include <string_view>

// Records a box about to be shown and tells the test's observer.
void RecordMessageBox(std::string_view title, std::string_view text);
