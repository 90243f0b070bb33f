/*
 * Turns a host and port into socket addresses of both families. A name registered for testing maps
 * to its numeric addresses, and each of those is looked up without name resolution; any other host
 * goes to getaddrinfo. Either way the result is reordered so IPv6 and IPv4 take turns. The
 * test-name map is shared state behind one mutex, taken both by lookups and by registration.
 */
#include "transfer/addresses.h"

#include <cstring>
#include <map>
#include <mutex>

#ifndef _WIN32
#include <netdb.h>
#include <netinet/in.h>
#endif

#include "transfer/ftp_testing.h"

namespace {

// Guards the map that TestNames returns; that map is a function-local static, built on first use.
std::mutex testNamesLock;
std::map<std::string, std::vector<std::string>>& TestNames()
{
    static std::map<std::string, std::vector<std::string>> names;
    return names;
}

// The addresses getaddrinfo gives for one numeric address or name.
std::vector<Endpoint> Lookup(const char* host, uint16_t port, int flags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    std::vector<Endpoint> endpoints;
    // Any lookup error gives an empty list rather than an error code.
    if (getaddrinfo(host, service.c_str(), &hints, &found) != 0) return endpoints;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        // Only IPv4 and IPv6 entries that fit the storage are copied, so the memcpy never writes
        // past address.
        if ((entry->ai_family != AF_INET && entry->ai_family != AF_INET6) ||
            entry->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        Endpoint endpoint;
        std::memcpy(&endpoint.address, entry->ai_addr, entry->ai_addrlen);
        endpoint.size = static_cast<socklen_t>(entry->ai_addrlen);
        endpoint.family = entry->ai_family;
        endpoints.push_back(endpoint);
    }
    freeaddrinfo(found);
    return endpoints;
}

}  // namespace

std::vector<Endpoint> InterleaveFamilies(const std::vector<Endpoint>& found)
{
    std::vector<Endpoint> six, four, ordered;
    for (const Endpoint& endpoint : found) (endpoint.family == AF_INET6 ? six : four).push_back(endpoint);
    // With IPv6 a1,a2 and IPv4 b1,b2,b3 the result is a1,b1,a2,b2,b3: the loop runs to the longer
    // list and skips a family once it runs out.
    for (size_t i = 0; i < six.size() || i < four.size(); ++i) {
        if (i < six.size()) ordered.push_back(six[i]);
        if (i < four.size()) ordered.push_back(four[i]);
    }
    return ordered;
}

std::vector<Endpoint> ResolveEndpoints(const char* host, uint16_t port)
{
    // A null or empty host gives no addresses without asking the resolver.
    if (host == nullptr || *host == '\0') return {};
    {
        // The lock is held through the numeric lookups, so a registration cannot change the list
        // while it is read.
        std::lock_guard<std::mutex> guard(testNamesLock);
        const auto named = TestNames().find(host);
        if (named != TestNames().end()) {
            std::vector<Endpoint> endpoints;
            for (const std::string& address : named->second) {
                // AI_NUMERICHOST keeps each registered address away from name resolution; an entry
                // that is not numeric gives nothing.
                const auto one = Lookup(address.c_str(), port, AI_NUMERICHOST);
                endpoints.insert(endpoints.end(), one.begin(), one.end());
            }
            return InterleaveFamilies(endpoints);
        }
    }
    return InterleaveFamilies(Lookup(host, port, 0));
}

void ftpResolveNameForTesting(const std::string& name, std::vector<std::string> numericAddresses)
{
    std::lock_guard<std::mutex> guard(testNamesLock);
    // An empty list removes the registration, so the name resolves normally again; otherwise the
    // list replaces any earlier one.
    if (numericAddresses.empty())
        TestNames().erase(name);
    else
        TestNames()[name] = std::move(numericAddresses);
}
