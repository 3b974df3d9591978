#include "frame/KorvaniPlugins.h"

#include "frame/DebugUtils.h"

#include <cstdlib>

namespace Korvani::Plinthra {
namespace {
// The desktop stand-in of the native plug-in: the region of the locale ("en_US.UTF-8" gives "US"), "IV"
// when it names none.
std::string AcquireCountryCode() {
    const char* locale = std::getenv("LANG");
    std::string text = locale != nullptr ? locale : "";
    std::size_t underscore = text.find('_');
    if (underscore == std::string::npos || underscore + 3 > text.size()) {
        return "IV";
    }
    return text.substr(underscore + 1, 2);
}
} // namespace

void KorvaniPlugins::OnCreated() {
    // No code asks for this instance, so the base's registration is not needed.
    countryCode = AcquireCountryCode();
    DebugUtils::Debug("Plugins", "country code: " + AcquireCountryCode());
}

} // namespace Korvani::Plinthra
