// The app version text of the configuration ("1.2.13"), turned into the number the version check compares.
#include "FuzzSupport.h"

#include "frame/GlobalVariables.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string text(Plinthra::Fuzz::Text(data, size));
    const int version = GlobalVariables::GetVersion(text);
    Check(version == GlobalVariables::GetVersion(text), "the same text, the same version");
    Check(version >= 0 || text.find('-') != std::string::npos, "a version without a minus sign is not negative");
    return 0;
}
