/*
 * Answers questions about the machine: a lasting identifier, model, memory, system name and
 * language. The identifier is made once and kept in Prefs; the hardware facts are asked of the
 * system on each call. The language comes from an override if one is set, else from the locale
 * variables, whose text LanguageFromLocale maps to an enum value.
 */
#include "platform/core/Device.h"

#include "platform/core/Prefs.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sys/utsname.h>
#include <unistd.h>

namespace Engine {
namespace {
// Changing this key would orphan the stored value and give existing installs a new identifier.
constexpr const char* kDeviceIdKey = "Engine.DeviceId";
// An optional, so that overriding with Unknown differs from having no override.
std::optional<SystemLanguage> g_languageOverride;
} // namespace

std::string Device::UniqueIdentifier() {
    std::string id = Prefs::GetString(kDeviceIdKey);
    if (!id.empty()) {
        return id;
    }
    // Not the game's random source: a seeded level must not shift the device id, nor the other way round.
    std::random_device rd;
    // Four numbers of 8 hex digits and a closing NUL. Each snprintf ends with a NUL that the next
    // one overwrites, and the last lands on index 32. The zero padding in %08x keeps the length
    // fixed: 0x1a2b is written as 00001a2b.
    char buffer[33];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(buffer + i * 8, 9, "%08x", static_cast<unsigned>(rd()));
    }
    id.assign(buffer, 32);
    Prefs::SetString(kDeviceIdKey, id);
    // Saved at once, so that the next start finds the same identifier even if this run ends badly.
    Prefs::Save();
    return id;
}

std::string Device::Model() {
    utsname u{};
    if (uname(&u) == 0) {
        return std::string("Desktop ") + u.machine;
    }
    return "Desktop";
}

// Returns 0 when the system does not tell. The product is formed in long long before dividing:
// 4194304 pages of 4096 bytes are 17179869184 bytes, or 16384 MB.
int Device::SystemMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

std::string Device::OperatingSystem() {
    utsname u{};
    if (uname(&u) == 0) {
        return std::string(u.sysname) + " " + u.release;
    }
    return "Linux";
}

// Drops the encoding and modifier, lower-cases the rest and unifies the separator, so
// "pt_BR.UTF-8" becomes "pt_br", split into "pt" and "br". The region matters only for Chinese,
// where it selects the script.
SystemLanguage Device::LanguageFromLocale(const std::string& locale) {
    std::string l = locale.substr(0, locale.find_first_of(".@"));
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    std::replace(l.begin(), l.end(), '-', '_');
    // "C.UTF-8" has been cut to "c" by now; such locales name no language.
    if (l.empty() || l == "c" || l == "posix") {
        return SystemLanguage::Unknown;
    }
    std::string lang = l.substr(0, l.find('_'));
    std::string region = l.find('_') == std::string::npos ? "" : l.substr(l.find('_') + 1);
    if (lang == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") {
            return SystemLanguage::ChineseTraditional;
        }
        if (region == "cn" || region == "sg" || region == "hans") {
            return SystemLanguage::ChineseSimplified;
        }
        return SystemLanguage::Chinese;
    }
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"en", SystemLanguage::English}, {"de", SystemLanguage::German},     {"fr", SystemLanguage::French},
        {"es", SystemLanguage::Spanish}, {"pt", SystemLanguage::Portuguese}, {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},  {"ru", SystemLanguage::Russian},    {"ar", SystemLanguage::Arabic},
        {"it", SystemLanguage::Italian},
    };
    for (const auto& [code, value] : table) {
        if (lang == code) {
            return value;
        }
    }
    // Other means that a language was named but is not in the table, as with "nl_NL"; Unknown
    // means that none was named.
    return SystemLanguage::Other;
}

SystemLanguage Device::Language() {
    if (g_languageOverride) {
        return *g_languageOverride;
    }
    // The first variable that is set and not empty decides, even if it names no language: LC_ALL=C
    // with LANG=de_DE gives Unknown, not German.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') {
            return LanguageFromLocale(value);
        }
    }
    return SystemLanguage::Unknown;
}

void Device::OverrideLanguage(SystemLanguage language) {
    g_languageOverride = language;
}
void Device::ClearOverrides() {
    g_languageOverride.reset();
}

} // namespace Engine
