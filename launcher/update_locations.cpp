#include "launcher/update_locations.h"

#include <charconv>

#ifndef KROM_UPDATE_URL
#error "KROM_UPDATE_URL names the update addresses (or none); the build sets it"
#endif

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes %XX escapes; nothing for a broken escape or one that makes a NUL, CR or LF (which no
// FTP command may carry).
std::optional<std::string> Decoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return std::nullopt;
        const char c = static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
        if (c == '\0' || c == '\r' || c == '\n') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

}  // namespace

std::optional<UpdateLocation> ParseUpdateLocation(std::string_view address)
{
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '?' || c == '#') return std::nullopt;
    UpdateLocation location;
    std::string_view rest;
    if (StartsWith(address, "https://")) {
        location.kind = UpdateLocation::Kind::https;
        location.port = 443;
        rest = address.substr(8);
    } else if (StartsWith(address, "ftp://")) {
        location.kind = UpdateLocation::Kind::ftp;
        location.port = 21;
        location.user = "anonymous";
        location.password = "anonymous@";
        rest = address.substr(6);
    } else {
        return std::nullopt;
    }
    const size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);

    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        if (location.kind != UpdateLocation::Kind::ftp) return std::nullopt;  // no passwords in web addresses
        const std::string_view userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const size_t colon = userInfo.find(':');
        const auto user = Decoded(userInfo.substr(0, colon));
        const auto password = Decoded(colon == std::string_view::npos ? std::string_view{} : userInfo.substr(colon + 1));
        if (!user || !password || user->empty()) return std::nullopt;
        location.user = *user;
        location.password = *password;
    }
    std::string_view portText;
    bool hasPort = false;
    if (StartsWith(authority, "[")) {  // a numeric IPv6 address
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        location.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') return std::nullopt;
        hasPort = !after.empty();
        if (hasPort) portText = after.substr(1);
        if (location.host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return std::nullopt;
    } else {
        const size_t colon = authority.find(':');
        location.host = std::string(authority.substr(0, colon));
        hasPort = colon != std::string_view::npos;
        if (hasPort) portText = authority.substr(colon + 1);
        if (location.host.find_first_of("[]%") != std::string::npos) return std::nullopt;
    }
    if (location.host.empty()) return std::nullopt;
    if (hasPort) {
        unsigned port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || port == 0 ||
            port > 65535)
            return std::nullopt;
        location.port = static_cast<uint16_t>(port);
    }
    for (size_t at = 0; at < path.size();) {
        const size_t next = path.find('/', at + 1);
        const std::string_view segment = path.substr(at + 1, (next == std::string_view::npos ? path.size() : next) - at - 1);
        if (!segment.empty()) {
            const auto folder = Decoded(segment);
            if (!folder) return std::nullopt;
            location.folders.push_back(*folder);
        }
        at = next == std::string_view::npos ? path.size() : next;
    }
    location.address = std::string(address);
    if (location.address.back() != '/') location.address += '/';
    return location;
}

std::optional<std::vector<UpdateLocation>> ParseUpdateLocations(std::string_view addresses)
{
    std::vector<UpdateLocation> locations;
    size_t at = 0;
    while (at < addresses.size()) {
        if (addresses[at] == ' ' || addresses[at] == '\t') {
            ++at;
            continue;
        }
        size_t end = addresses.find_first_of(" \t", at);
        if (end == std::string_view::npos) end = addresses.size();
        const auto location = ParseUpdateLocation(addresses.substr(at, end - at));
        if (!location) return std::nullopt;
        locations.push_back(*location);
        at = end;
    }
    return locations;
}

std::string FileAddress(const UpdateLocation& location, std::string_view fileName)
{
    return location.address + std::string(fileName);
}

std::vector<UpdateLocation> BuiltInUpdateLocations()
{
    return ParseUpdateLocations(KROM_UPDATE_URL).value_or(std::vector<UpdateLocation>{});
}
