/*
 * Hands out the configured package name and a locale captured once, on first request.
 */
#include "frame/GeneralConfig.h"

#include "frame/GameSettings.h"

const std::string& GeneralConfig::PackageName() {
    return GameSettings::Get().packageName;
}

const std::locale& GeneralConfig::OriginalCulture() {
    static const std::locale culture;
    return culture;
}
