// The font on Windows: DejaVu Sans beside the program first (the game folder carries it), then
// only fonts that are really there.
#include "media/font_lookup.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <gtest/gtest.h>

#include <filesystem>

TEST(WindowsFontLookup, TheFontBesideTheProgramComesFirst)
{
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    const std::string beside = std::string(base) + "DejaVuSans.ttf";
    SDL_free(base);

    const auto fonts = FontCandidates();
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts[0].path, beside);
    for (const FontFile& font : fonts) {
        const std::filesystem::path path(std::u8string(font.path.begin(), font.path.end()));
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << font.path;
    }
}
