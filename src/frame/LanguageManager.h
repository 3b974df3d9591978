// The language every text is looked up in (the device's system language, fixed for the run at the end of
// preloading) and the live localised labels that read their texts again when it changes.
#pragma once

#include "frame/Singleton.h"
#include "platform/core/Device.h"

#include <set>
#include <vector>

namespace Korvani::Plinthra {

class LocalizationText;

// The language table's text columns, in table order.
enum class LanguageColumn { En, De, Fr, Es, Pt, Jp, Kr, Ru, Ar, Cn, Tw, It };
inline constexpr int kLanguageColumnCount = 12;

class LanguageManager : public Singleton<LanguageManager> {
public:
    [[nodiscard]] Engine::SystemLanguage CurLanguage() const noexcept { return _curLanguage; }
    // Also announces the change (ChangLanguageEventArgs).
    void SetCurLanguage(Engine::SystemLanguage language);
    // What the start-up procedures do at the end of preloading: the device's language, no notice.
    void StoreSystemLanguage() { _curLanguage = Engine::Device::Language(); }

    // Sets the language and has every live label read its text again.
    void ChangeLanguage(Engine::SystemLanguage language);

    void AddLocalize(LocalizationText* text);
    void RemoveLocalize(LocalizationText* text);

    [[nodiscard]] static LanguageColumn ColumnOf(Engine::SystemLanguage language) noexcept;
    // Chinese and Japanese labels are drawn a little smaller.
    [[nodiscard]] static bool IsCompactScript(Engine::SystemLanguage language) noexcept;
    [[nodiscard]] const std::set<Engine::SystemLanguage>& SupportedLanguages() const noexcept {
        return _supportedLanguages;
    }

private:
    friend class Singleton<LanguageManager>;
    LanguageManager() = default;

    // The enumeration's first value has no column, so texts read before preloading ends are English.
    Engine::SystemLanguage _curLanguage{};
    std::vector<LocalizationText*> OnLocalize;
    std::set<Engine::SystemLanguage> _supportedLanguages{
        Engine::SystemLanguage::English,
        Engine::SystemLanguage::French,
        Engine::SystemLanguage::Spanish,
        Engine::SystemLanguage::Japanese,
        Engine::SystemLanguage::Korean,
        Engine::SystemLanguage::Portuguese,
        Engine::SystemLanguage::Russian,
        Engine::SystemLanguage::German,
        Engine::SystemLanguage::Italian,
        Engine::SystemLanguage::Arabic,
        Engine::SystemLanguage::ChineseSimplified,
        Engine::SystemLanguage::ChineseTraditional,
    };
};

} // namespace Korvani::Plinthra
