/*
 * Keeps two lists behind one mutex: the table of logged-in connections indexed by number, and the
 * openings, which are connections still connecting under a number. A close of a number stops its
 * openings and takes its table entry. FinishOpening moves an opening into the table only if no
 * stop has removed it first. So a login racing a close either lands before the close looks or
 * fails.
 */
#include "transfer/connection_table.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

std::mutex tableLock;
std::vector<std::shared_ptr<FtpConnection>>& Table()
{
    // Sixteen empty slots at first; FinishOpening doubles the size as needed.
    static std::vector<std::shared_ptr<FtpConnection>> table(16);
    return table;
}

struct Opening {
    int32_t number;
    std::shared_ptr<FtpConnection> connection;
};
// Guarded by tableLock too, so finishing an opening and a close cannot interleave.
std::vector<Opening>& Openings()
{
    static std::vector<Opening> openings;
    return openings;
}

// Stops and forgets the openings that match; tableLock held.
template <typename Match>
void StopOpeningsWhere(Match match)
{
    auto& openings = Openings();
    // Signals are raised before the erase, while the shared pointers still keep each connection
    // alive.
    for (const Opening& opening : openings)
        if (match(opening)) StopConnection(*opening.connection);
    std::erase_if(openings, match);
}

}  // namespace

bool IsConnectionNumber(int32_t number)
{
    return number >= 0 && number <= kMaxConnectionNumber;
}

std::shared_ptr<FtpConnection> FindConnection(int32_t number)
{
    std::lock_guard lock(tableLock);
    auto& table = Table();
    // A number beyond the current size is simply absent, not an error.
    if (number < 0 || static_cast<size_t>(number) >= table.size()) return nullptr;
    return table[number];
}

std::shared_ptr<FtpConnection> TakeConnection(int32_t number)
{
    std::lock_guard lock(tableLock);
    auto& table = Table();
    if (number < 0 || static_cast<size_t>(number) >= table.size()) return nullptr;
    // Moving leaves the slot empty, so a later find or take of the number gets null.
    return std::move(table[number]);
}

std::vector<std::shared_ptr<FtpConnection>> TakeAllConnections()
{
    std::lock_guard lock(tableLock);
    std::vector<std::shared_ptr<FtpConnection>> open;
    for (auto& entry : Table())
        if (entry) open.push_back(std::move(entry));
    return open;
}

void AddOpening(int32_t number, std::shared_ptr<FtpConnection> connection)
{
    std::lock_guard lock(tableLock);
    Openings().push_back({number, std::move(connection)});
}

void StopOpening(int32_t number)
{
    std::lock_guard lock(tableLock);
    StopOpeningsWhere([number](const Opening& opening) { return opening.number == number; });
}

void StopAllOpening()
{
    std::lock_guard lock(tableLock);
    StopOpeningsWhere([](const Opening&) { return true; });
}

bool FinishOpening(int32_t number, const std::shared_ptr<FtpConnection>& connection,
                   std::shared_ptr<FtpConnection>& displaced)
{
    std::lock_guard lock(tableLock);
    auto& openings = Openings();
    auto found = std::find_if(openings.begin(), openings.end(),
                              [&](const Opening& opening) { return opening.connection == connection; });
    // Matched by pointer rather than number, because several openings may share a number; no match
    // means a stop has already forgotten this one.
    if (found == openings.end() || !IsConnectionNumber(number)) return false;
    openings.erase(found);
    auto& table = Table();  // grows on demand
    size_t size = table.size();
    while (size <= static_cast<size_t>(number)) size *= 2;
    if (size != table.size()) table.resize(size);
    // The old occupant is handed back rather than closed here, so its close can wait outside
    // tableLock.
    displaced = std::exchange(table[number], connection);
    return true;
}

void DropOpening(const std::shared_ptr<FtpConnection>& connection)
{
    std::lock_guard lock(tableLock);
    // No match is harmless: a stop may have removed the entry already.
    std::erase_if(Openings(), [&](const Opening& opening) { return opening.connection == connection; });
}
