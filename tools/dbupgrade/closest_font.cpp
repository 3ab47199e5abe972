/*
 * Resolves a wanted font family through fontconfig. A pattern holding the family gets the
 * configured and default substitutions, is matched against the installed fonts, and the match's
 * first family name is returned; the wanted name comes back when no pattern or match could be
 * made.
 */
#include "tools/dbupgrade/closest_font.h"

#include <fontconfig/fontconfig.h>

namespace scalink {

std::string ClosestFontFamily(const std::string& Family)
{
    std::string found = Family;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name) {
            found = reinterpret_cast<const char*>(name);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace scalink
