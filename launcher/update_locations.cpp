/*
 * Turns the build's update addresses into UpdateLocation records and refuses any address that does
 * not fit. ParseUpdateLocations cuts a blank-separated list into addresses and hands each one to
 * ParseUpdateLocation. That function first screens every byte, then reads, in order, the scheme
 * with its default port, an FTP user and password, the host and port, and the decoded path
 * folders. Every refusal passes through one lambda, which quotes the address through Printable
 * into `reason`. FileAddress later appends a file name to the stored address, which a parsed
 * location keeps ending in one '/'.
 */
#include "launcher/update_locations.h"

#include <charconv>

namespace {

constexpr size_t kMaxHostName = 253;    // the longest name DNS can carry
constexpr size_t kMaxNumericHost = 45;  // the longest text form of an IPv6 address
// This is the whole set of characters a host outside brackets may use; any other byte refuses the
// address.
constexpr const char* kHostCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.";

// The address as a reason may quote it: control characters and other bytes as \xXX.
std::string Printable(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Each escaped byte becomes four characters: a newline (0x0A) gives "\x0A" and '"' gives
        // "\x22". A quoted address in a reason therefore can't close its quotes early or break the
        // line.
        if (byte < ' ' || byte >= 0x7F || c == '"' || c == '\\') {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Gives the value of one hexadecimal digit in either case, or -1, which Decoded treats as a broken
// escape.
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
        // Two characters must follow the '%', so a trailing "%4" or "%G1" refuses the whole text.
        // As an example, "%41" gives 4*16+1 = 65, which is 'A'.
        if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return std::nullopt;
        const char c = static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
        if (c == '\0' || c == '\r' || c == '\n') return std::nullopt;
        out += c;
        // Skips the two digits that were just consumed.
        i += 2;
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view start)
{
    // substr clips to the text's size, so a text shorter than `start` simply compares unequal.
    return text.substr(0, start.size()) == start;
}

}  // namespace

std::optional<UpdateLocation> ParseUpdateLocation(std::string_view address, std::string* reason)
{
    // Every refusal returns through here, so `reason` is written only on failure and is left
    // untouched on success.
    const auto refuse = [&](const char* why) -> std::optional<UpdateLocation> {
        // Appended in turn: GCC 12 warns falsely (-Wrestrict) about a literal + string at -O2.
        if (reason != nullptr) *reason = std::string("\"").append(Printable(address)).append("\": ").append(why);
        return std::nullopt;
    };
    // Bytes are screened before any splitting, so the later steps see only printable ASCII without
    // blanks, quotes or the listed characters. A tab counts as a control character here.
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte == 0x7F) return refuse("a control character");
        if (byte == ' ') return refuse("a blank");
        if (byte > 0x7F) return refuse("a character that is no ASCII (write it as %XX escapes)");
        if (c == '?' || c == '#') return refuse("a query or fragment");
        // Not allowed unescaped in an address, and the build writes the address into a C string.
        if (std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos)
            return refuse("a character that must be written as a %XX escape");
    }
    UpdateLocation location;
    std::string_view rest;
    // The scheme fixes the default port. FTP also starts with the anonymous account, which a user
    // part replaces further down.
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
        return refuse("neither https:// nor ftp://");
    }
    const size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);

    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        if (location.kind != UpdateLocation::Kind::ftp) return refuse("a user or password in an https:// address");
        const std::string_view userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const size_t colon = userInfo.find(':');
        const auto user = Decoded(userInfo.substr(0, colon));
        // With no ':' the password is empty.
        const auto password = Decoded(colon == std::string_view::npos ? std::string_view{} : userInfo.substr(colon + 1));
        if (!user || !password) return refuse("a broken %XX escape in the user or password");
        if (user->empty()) return refuse("an empty user");
        location.user = *user;
        location.password = *password;
    }
    std::string_view portText;
    bool hasPort = false;
    if (StartsWith(authority, "[")) {  // a numeric IPv6 address
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return refuse("a \"[\" without \"]\"");
        // The host is stored without its brackets. "[]" leaves it empty, and the no-host check
        // below refuses it.
        location.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        // Only ":port" or nothing may follow ']'; for example, "[::1]:8080" yields host "::1" and
        // port text "8080".
        if (!after.empty() && after[0] != ':') return refuse("something else than a port after \"]\"");
        hasPort = !after.empty();
        if (hasPort) portText = after.substr(1);
        if (location.host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos ||
            location.host.size() > kMaxNumericHost)
            return refuse("no numeric IPv6 address between \"[\" and \"]\"");
    } else {
        // Outside brackets, the first ':' ends the host.
        const size_t colon = authority.find(':');
        location.host = std::string(authority.substr(0, colon));
        hasPort = colon != std::string_view::npos;
        if (hasPort) portText = authority.substr(colon + 1);
        if (location.host.find_first_not_of(kHostCharacters) != std::string::npos)
            return refuse("a host name with a character other than letters, digits, \"-\", \"_\" and \".\"");
        if (location.host.size() > kMaxHostName) return refuse("a host name longer than 253 characters");
    }
    if (location.host.empty()) return refuse("no host");
    if (hasPort) {
        unsigned port = 0;
        // from_chars refuses a sign and reports values beyond unsigned as out of range. The end
        // check refuses trailing text such as "80x", and an empty port as in "host:" is refused
        // outright.
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || port == 0 ||
            port > 65535)
            return refuse("a port that is no number from 1 to 65535");
        // The range check above makes this narrowing exact.
        location.port = static_cast<uint16_t>(port);
    }
    // Walks the path slash by slash. Each slash starts a segment, and the empty segments from "//"
    // or a final '/' are dropped. Tracing "/a//b%20c" gives the segments "a", "" and "b%20c", so
    // the folders are "a" and "b c".
    for (size_t at = 0; at < path.size();) {
        const size_t next = path.find('/', at + 1);
        const std::string_view segment = path.substr(at + 1, (next == std::string_view::npos ? path.size() : next) - at - 1);
        if (!segment.empty()) {
            const auto folder = Decoded(segment);
            if (!folder) return refuse("a broken %XX escape in the path, or one that makes NUL, CR or LF");
            location.folders.push_back(*folder);
        }
        at = next == std::string_view::npos ? path.size() : next;
    }
    location.address = std::string(address);
    if (location.address.back() != '/') location.address += '/';
    return location;
}

std::optional<std::vector<UpdateLocation>> ParseUpdateLocations(std::string_view addresses, std::string* reason)
{
    std::vector<UpdateLocation> locations;
    size_t at = 0;
    // Blanks and tabs separate addresses, and runs of them are skipped. An empty or all-blank list
    // therefore yields an empty vector, not nothing.
    while (at < addresses.size()) {
        if (addresses[at] == ' ' || addresses[at] == '\t') {
            ++at;
            continue;
        }
        size_t end = addresses.find_first_of(" \t", at);
        if (end == std::string_view::npos) end = addresses.size();
        const auto location = ParseUpdateLocation(addresses.substr(at, end - at), reason);
        // The first bad address fails the whole list, and `reason` then quotes that address.
        if (!location) return std::nullopt;
        locations.push_back(*location);
        at = end;
    }
    return locations;
}

std::string FileAddress(const UpdateLocation& location, std::string_view fileName)
{
    // This is plain concatenation: the name is appended as given after the stored address's final
    // '/'.
    return location.address + std::string(fileName);
}
