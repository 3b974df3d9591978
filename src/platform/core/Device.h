// Facts about the device: a stable unique id, model, memory, operating system and system language.
// Tests override the language.
#pragma once

#include <string>

namespace Engine {

enum class SystemLanguage {
    Unknown,
    English,
    German,
    French,
    Spanish,
    Portuguese,
    Japanese,
    Korean,
    Russian,
    Arabic,
    Chinese, // no script given
    ChineseSimplified,
    ChineseTraditional,
    Italian,
    Other,
};

class Device {
public:
    // Generated once and kept in the stored preferences, so it survives restarts.
    [[nodiscard]] static std::string UniqueIdentifier();
    [[nodiscard]] static std::string Model();
    [[nodiscard]] static int SystemMemoryMB();
    [[nodiscard]] static std::string OperatingSystem();
    [[nodiscard]] static SystemLanguage Language();
    // From a locale text such as "pt_BR.UTF-8" or "zh_TW".
    [[nodiscard]] static SystemLanguage LanguageFromLocale(const std::string& locale);

    static void OverrideLanguage(SystemLanguage language);
    static void ClearOverrides();
};

} // namespace Engine
