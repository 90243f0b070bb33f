#include "transfer/connection_table.h"

#include <mutex>

namespace {

std::mutex tableLock;
std::vector<std::shared_ptr<FtpConnection>>& Table()
{
    static std::vector<std::shared_ptr<FtpConnection>> table(16);
    return table;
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
    if (number < 0 || static_cast<size_t>(number) >= table.size()) return nullptr;
    return table[number];
}

std::shared_ptr<FtpConnection> TakeConnection(int32_t number)
{
    std::lock_guard lock(tableLock);
    auto& table = Table();
    if (number < 0 || static_cast<size_t>(number) >= table.size()) return nullptr;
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

std::shared_ptr<FtpConnection> PutConnection(int32_t number,
                                             std::shared_ptr<FtpConnection> connection)
{
    if (!IsConnectionNumber(number)) return connection;
    std::lock_guard lock(tableLock);
    auto& table = Table();
    size_t size = table.size();
    while (size <= static_cast<size_t>(number)) size *= 2;
    if (size != table.size()) table.resize(size);
    std::swap(table[number], connection);
    return connection;
}
