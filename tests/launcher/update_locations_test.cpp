// The update addresses a launcher is built with, as the check reads them.
#include "launcher/update_locations.h"

#include <gtest/gtest.h>

namespace {

using Kind = UpdateLocation::Kind;

TEST(UpdateLocations, TheTwoFormsAndWhatTheyName)
{
    // clang-format off
    const struct {
        const char* address;
        Kind kind;
        const char* host;
        uint16_t port;
        std::vector<std::string> folders;
        const char* user;
        const char* fileAddress;  // of "Version.txt"
    } cases[] = {
        {"https://updates.example.org/krom/", Kind::https, "updates.example.org", 443, {"krom"}, "",
         "https://updates.example.org/krom/Version.txt"},
        {"https://localhost:8443/krom", Kind::https, "localhost", 8443, {"krom"}, "",
         "https://localhost:8443/krom/Version.txt"},
        {"https://[::1]:8443/a/b/", Kind::https, "::1", 8443, {"a", "b"}, "", "https://[::1]:8443/a/b/Version.txt"},
        {"https://cdn.example.org", Kind::https, "cdn.example.org", 443, {}, "", "https://cdn.example.org/Version.txt"},
        {"ftp://ftp.example.org/pub/krom%20files/", Kind::ftp, "ftp.example.org", 21, {"pub", "krom files"},
         "anonymous", "ftp://ftp.example.org/pub/krom%20files/Version.txt"},
        {"ftp://maker:se%3Acret@[::1]:2121/krom", Kind::ftp, "::1", 2121, {"krom"}, "maker",
         "ftp://maker:se%3Acret@[::1]:2121/krom/Version.txt"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto location = ParseUpdateLocation(c.address);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->kind, c.kind);
        EXPECT_EQ(location->host, c.host);
        EXPECT_EQ(location->port, c.port);
        EXPECT_EQ(location->folders, c.folders);
        EXPECT_EQ(location->user, c.user);
        EXPECT_EQ(FileAddress(*location, "Version.txt"), c.fileAddress);
    }
    EXPECT_EQ(ParseUpdateLocation("ftp://maker:se%3Acret@host/")->password, "se:cret");
}

TEST(UpdateLocations, AnythingElseIsNoLocation)
{
    for (const char* address : {"", "http://example.org/krom/", "example.org/krom/", "https://", "https:///krom/",
                                "https://example.org:0/", "https://example.org:65536/", "https://example.org:/",
                                "https://example.org:84x3/", "https://example.org/krom/?v=1", "https://example.org/#top",
                                "https://user:pw@example.org/", "https://[::1/", "https://[::1]x/",
                                "ftp://example.org/a%0d%0aDELE%20x/", "ftp://example.org/bad%zz/", "ftp://:pw@host/",
                                "https://exa mple.org/"}) {
        EXPECT_FALSE(ParseUpdateLocation(address)) << address;
    }
}

// Each refusal says why, quoting the address with its control characters spelled out; the build
// stops with this reason (update_url_config_test.sh).
TEST(UpdateLocations, RefusalsSayWhy)
{
    const std::string longHost = "https://" + std::string(254, 'a') + "/krom/";
    const struct {
        std::string address;
        const char* reason;
    } cases[] = {
        {"https://example.org:0/", "a port that is no number from 1 to 65535"},
        {"https://example.org:99999/", "a port that is no number from 1 to 65535"},
        {"https://user:password@example.org/", "a user or password in an https:// address"},
        {"https://example.org/bad%zz/", "a broken %XX escape"},
        {"https://[::1:8443/", "a \"[\" without \"]\""},
        {"https://example.org/a\x01b/", "a control character"},
        {longHost, "a host name longer than 253 characters"},
        {"https://b\xC3\xBC"
         "cher.example/",
         "a character that is no ASCII"},
        {"https://exa\"mple.org/", "a character that must be written as a %XX escape"},
        {"https://exa\\mple.org/", "a character that must be written as a %XX escape"},
        {"https://exa!mple.org/", "a host name with a character other than"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(ParseUpdateLocations("https://good.example/ " + c.address, &reason)) << c.address;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(reason.find_first_of("\x01\x7F\x80"), std::string::npos) << reason;
    }
    std::string reason;
    EXPECT_TRUE(ParseUpdateLocations("https://[2001:db8::1]:8443/krom/ https://example.org/krom%20files/", &reason));
    EXPECT_EQ(reason, "");
}

TEST(UpdateLocations, ListsAreSeparatedByBlanks)
{
    const auto list = ParseUpdateLocations("  https://a.example/krom/\thttps://b.example/krom/  ftp://c.example/ ");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[1].host, "b.example");
    EXPECT_EQ((*list)[2].kind, Kind::ftp);
    EXPECT_TRUE(ParseUpdateLocations("")->empty());
    EXPECT_FALSE(ParseUpdateLocations("https://a.example/ gopher://b.example/"));
}

}  // namespace
