/*
 * Holds the current language and pushes a change out in two ways: an event for general listeners
 * and a direct Localize call on each registered label. Labels add and remove themselves, and the
 * list keeps plain pointers, so a label must be removed before it dies. Two static helpers map a
 * language to its table column and tell which scripts are drawn smaller.
 */
#include "frame/LanguageManager.h"

#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"
#include "frame/LocalizationText.h"
#include "platform/framework/GameEvent.h"

#include <algorithm>

namespace Korvani::Plinthra {

void LanguageManager::SetCurLanguage(Engine::SystemLanguage language) {
    _curLanguage = language;
    // While there is no event component the language still changes, only without a notice.
    if (GameEntry::Event != nullptr) {
        GameEntry::Event->Fire(this, ChangLanguageEventArgs::Acquire());
    }
}

void LanguageManager::ChangeLanguage(Engine::SystemLanguage language) {
    SetCurLanguage(language);
    // A label may unbind itself while localising; walk a copy.
    std::vector<LocalizationText*> live = OnLocalize;
    for (LocalizationText* text : live) {
        // An earlier Localize call may have removed this label, so its pointer is used only while
        // it is still in the live list.
        if (std::find(OnLocalize.begin(), OnLocalize.end(), text) != OnLocalize.end()) {
            text->Localize();
        }
    }
}

void LanguageManager::AddLocalize(LocalizationText* text) {
    // One entry per label keeps a change from localising it twice.
    if (std::find(OnLocalize.begin(), OnLocalize.end(), text) == OnLocalize.end()) {
        OnLocalize.push_back(text);
    }
}

void LanguageManager::RemoveLocalize(LocalizationText* text) {
    std::erase(OnLocalize, text);
}

LanguageColumn LanguageManager::ColumnOf(Engine::SystemLanguage language) noexcept {
    using Engine::SystemLanguage;
    switch (language) {
    case SystemLanguage::Arabic:
        return LanguageColumn::Ar;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
        return LanguageColumn::Cn;
    case SystemLanguage::ChineseTraditional:
        return LanguageColumn::Tw;
    case SystemLanguage::French:
        return LanguageColumn::Fr;
    case SystemLanguage::German:
        return LanguageColumn::De;
    case SystemLanguage::Italian:
        return LanguageColumn::It;
    case SystemLanguage::Japanese:
        return LanguageColumn::Jp;
    case SystemLanguage::Korean:
        return LanguageColumn::Kr;
    case SystemLanguage::Portuguese:
        return LanguageColumn::Pt;
    case SystemLanguage::Russian:
        return LanguageColumn::Ru;
    case SystemLanguage::Spanish:
        return LanguageColumn::Es;
    // English has no case of its own and arrives here together with the languages that lack a
    // column.
    default:
        return LanguageColumn::En;
    }
}

bool LanguageManager::IsCompactScript(Engine::SystemLanguage language) noexcept {
    using Engine::SystemLanguage;
    return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
           language == SystemLanguage::ChineseTraditional || language == SystemLanguage::Japanese;
}

} // namespace Korvani::Plinthra
