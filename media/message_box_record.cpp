/*
 * Keeps the most recent boxes for tests and passes each new one to an optional observer. The
 * platform's box code records a box before showing it.
 */
#include "media/message_box_record.h"

#include "media/testing.h"

#include <string>
#include <vector>

namespace {
// The last 64 at most, since the game shows a box or two per run.
constexpr std::size_t kShownKept = 64;
std::vector<MessageBoxRecord> shown;
void (*observer)(const MessageBoxRecord&) = nullptr;
}

void RecordMessageBox(std::string_view title, std::string_view text)
{
    // Dropping the oldest first keeps at most 64 records.
    if (shown.size() >= kShownKept) shown.erase(shown.begin());
    shown.push_back(MessageBoxRecord{std::string(title), std::string(text)});
    if (observer != nullptr) observer(shown.back());
}

std::vector<MessageBoxRecord> messageBoxesShown()
{
    return shown;
}

void messageBoxesClear()
{
    shown.clear();
}

void messageBoxesObserve(void (*newObserver)(const MessageBoxRecord& box))
{
    observer = newObserver;
}
