/*
 * Asks fontconfig, with a configuration loaded afresh on each call, for up to two font files.
 * DejaVu Sans counts only when the match really is that family, and the sans-serif match follows
 * unless it is the same file. Match substitutes a pattern, FamilyIs checks the result, and FileOf
 * reads its path and face index.
 */
#include "media/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <strings.h>

namespace {
// These deleters free the configuration and the patterns on every return path.
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The best regular, scalable match for a family name, as fontconfig substitutes it.
PatternPtr Match(FcConfig* config, const char* family)
{
    // A name that fontconfig cannot parse yields no pattern and so no match.
    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family)));
    if (!pattern) return nullptr;
    // Only outline fonts may match; this is set before substitution so that defaults cannot
    // override it.
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(config, pattern.get(), &result));
}

bool FileOf(const FcPattern* font, FontFile& out)
{
    FcChar8* file = nullptr;
    // A match without a file is not a candidate.
    if (font == nullptr || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return false;
    out.path = reinterpret_cast<const char*>(file);
    int index = 0;
    // A font without FC_INDEX leaves out.index as it was.
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
    return true;
}

bool FamilyIs(const FcPattern* font, const char* family)
{
    FcChar8* name = nullptr;
    // A font may list several family names; any of them matching, case aside, counts.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    return false;
}
}

const char* const missingFontText =
    "no font found through fontconfig (neither DejaVu Sans nor any sans-serif font), so texts are left out. "
    "Installing fonts-dejavu-core gives the game its font.";

std::vector<FontFile> FontCandidates()
{
    // A configuration of its own, read afresh: FONTCONFIG_FILE and the font folders as they are now.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    std::vector<FontFile> files;
    // The list stays empty when fontconfig loads no configuration.
    if (!config) return files;
    FontFile file;
    // fontconfig answers every request with some font; DejaVu Sans counts only as itself.
    if (PatternPtr dejaVu = Match(config.get(), "DejaVu Sans"); dejaVu && FamilyIs(dejaVu.get(), "DejaVu Sans") &&
                                                                FileOf(dejaVu.get(), file))
        files.push_back(file);
    // Skipped when sans-serif resolves to the file already listed, for example DejaVu Sans itself.
    if (PatternPtr sans = Match(config.get(), "sans-serif"); sans && FileOf(sans.get(), file) &&
                                                             (files.empty() || files[0].path != file.path))
        files.push_back(file);
    return files;
}
