#include "media/font_lookup.h"

// The page's data file carries DejaVu Sans beside files/.
std::vector<FontFile> FontCandidates()
{
    return {FontFile{"DejaVuSans.ttf", 0}};
}

const char* const missingFontText = "DejaVuSans.ttf is missing from the page's data file.";
