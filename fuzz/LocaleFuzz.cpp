// The language environment ("LANG", "LC_ALL": "zh_TW.UTF-8") read as the device language.
#include "FuzzSupport.h"

#include "platform/core/Device.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string locale(Plinthra::Fuzz::Text(data, size));
    const auto language = Engine::Device::LanguageFromLocale(locale);
    Check(language == Engine::Device::LanguageFromLocale(locale), "the same locale, the same language");
    return 0;
}
