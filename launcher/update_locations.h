#pragma once
// Where updates come from: the addresses a launcher is built with (KROM_UPDATE_URL), one or more
// https://host[:port]/path/ or ftp://[user[:password]@]host[:port]/path/ separated by blanks,
// tried in turn as mirrors. Without any the launcher asks its FTP update server
// (KROM_UPDATE_HOST) with the update account, in the update folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UpdateLocation {
    enum class Kind {
        ftp,
        https
    };
    Kind kind = Kind::https;
    std::string host;                  // a name, or a numeric address without brackets
    uint16_t port = 0;                 // 443 or 21 where the address names none
    std::vector<std::string> folders;  // the path's folders, decoded, outermost first
    std::string user;                  // FTP only: "anonymous" where the address names none
    std::string password;
    std::string address;  // the address as given, with one "/" at its end
};

// The location one address names; nothing for anything else than the two forms above (another
// scheme, no host, a host name of other characters than letters, digits, "-", "_" and "." or
// longer than DNS allows, a port that is no number from 1 to 65535, a user in an https://
// address, a query or fragment, a blank, a control character, a byte that is no ASCII, a
// character that must be escaped, or a "%" not followed by two hexadecimal digits), and then
// `reason` (when given) says why, quoting the address. The build checks KROM_UPDATE_URL with
// this same parser (update_url_check.cpp), so a launcher never holds a list it refuses.
std::optional<UpdateLocation> ParseUpdateLocation(std::string_view address, std::string* reason = nullptr);
// Every address of a blank-separated list, in order; nothing when one of them is no location.
std::optional<std::vector<UpdateLocation>> ParseUpdateLocations(std::string_view addresses,
                                                                std::string* reason = nullptr);
// The address of one file under an HTTPS location.
std::string FileAddress(const UpdateLocation& location, std::string_view fileName);

// The locations this launcher was built with (KROM_UPDATE_URL), none when it was built without;
// nothing when the list cannot be read, and then no source may be asked.
std::optional<std::vector<UpdateLocation>> BuiltInUpdateLocations();
