// Product values: the Android package name (for store pages and share links) and the culture the game
// started in, used to read dates.
#pragma once

#include <locale>
#include <string>

class GeneralConfig {
public:
    [[nodiscard]] static const std::string& PackageName();
    // The global locale when this is first asked for.
    [[nodiscard]] static const std::locale& OriginalCulture();
};
