/*
 * Checks which fonts FontCandidates finds: DejaVuSans first on the installed system, and under a
 * fontconfig setup written by OwnFonts only the copied files, or none. OwnFonts points
 * FONTCONFIG_FILE at its own file while it lives and restores the earlier state when destroyed, so
 * each test builds it before the lookup and keeps it to the end. With no font at all, the media
 * layer must still start and give its reason on standard error.
 */
#include "media/font_lookup.h"
#include "media/media.h"

#include "media_files.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {
// The trailing slash lets a bare file name be appended to form a full path.
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

bool EndsWith(const std::string& text, const std::string& end)
{
    // Comparing sizes first keeps text.size() - end.size() from wrapping around when end is longer
    // than text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// fontconfig reads a configuration of the test's own: one font folder with the given files
// copied from the installed DejaVu fonts, and a cache beside it.
class OwnFonts {
public:
    explicit OwnFonts(const std::vector<std::string>& fonts)
    {
        const auto dir = folder_.path() / "fonts";
        std::filesystem::create_directories(dir);
        for (const std::string& f : fonts) std::filesystem::copy_file(kDejaVuFolder + f, dir / f);
        const auto conf = folder_.path() / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir.string() << "</dir><cachedir>"
                            << (folder_.path() / "cache").string() << "</cachedir></fontconfig>\n";
        // The value is copied into old_ before setenv runs, since setenv may overwrite the storage
        // getenv pointed to; hadOld_ tells an unset variable from one set to an empty string.
        const char* old = std::getenv("FONTCONFIG_FILE");
        if (old != nullptr) old_ = old;
        hadOld_ = old != nullptr;
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
    ~OwnFonts()
    {
        if (hadOld_) setenv("FONTCONFIG_FILE", old_.c_str(), 1);
        else unsetenv("FONTCONFIG_FILE");
    }

private:
    TempFolder folder_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(FontLookup, DejaVuSansComesFirst)
{
    const auto fonts = FontCandidates();
    ASSERT_FALSE(fonts.empty());
    EXPECT_TRUE(EndsWith(fonts[0].path, "/DejaVuSans.ttf")) << fonts[0].path;
}

TEST(FontLookup, AnotherFontStandsInWithoutDejaVuSans)
{
    const OwnFonts own({"DejaVuSansMono.ttf"});
    const auto fonts = FontCandidates();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_TRUE(EndsWith(fonts[0].path, "/DejaVuSansMono.ttf")) << fonts[0].path;
}

// No font at all: the layer still starts, says why on standard error, and text draws nothing.
TEST(FontLookup, NoFontIsSaidOnStandardError)
{
    const OwnFonts own({});
    EXPECT_TRUE(FontCandidates().empty());
    ::testing::internal::CaptureStderr();
    ASSERT_NE(mediaStart(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("KROM: no font found"), std::string::npos) << said;
    ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
    drawStart(screenDrawingOutput());
    // The expected 10 equals the x the text starts at.
    EXPECT_EQ(drawText(10, 10, "LEVEL: 1"), 10);
    drawStop();
    mediaStop();
}
}
