/*
 * Prepares what the rest of start-up relies on, then leaves for the splash procedure on the first
 * update. OnEnter runs its steps in a fixed order: clock, language, resource variant, sound and
 * finally the service kits. The language step writes its choice to the localisation component, and
 * the variant step reads it back from there. Components that are missing cause their step to be
 * skipped.
 */
#include "frame/procedure/ProcedureLaunch.h"

#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "frame/TimerHelper.h"
#include "frame/procedure/ProcedureSplash.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/SettingComponent.h"
#include "services/SdkManager.h"

namespace Korvani::Plinthra {
namespace {
constexpr const char* kLanguageSetting = "Setting.Language";

// Keep this in step with VariantOf: a language accepted here but without a case there would get
// the "zh-cn" resources.
bool IsSupported(Framework::Language language) {
    using Framework::Language;
    return language == Language::ChineseSimplified || language == Language::ChineseTraditional ||
           language == Language::English || language == Language::Korean;
}
} // namespace

void ProcedureLaunch::OnEnter(Framework::ProcedureOwner& owner) {
    Framework::ProcedureBase::OnEnter(owner);
    if (TimerHelper* clock = TimerHelper::Instance()) {
        clock->OnInit();
    }
    // Must come before InitCurrentVariant, which would otherwise choose resources for the language
    // set before the player's stored choice was applied.
    InitLanguageSettings();
    InitCurrentVariant();
    InitSoundSettings();
    if (SdkManager* sdk = SdkManager::Instance()) {
        sdk->InitSDK();
    }
}

void ProcedureLaunch::OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    Framework::ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // The change waits for an update, so the whole of OnEnter has run first.
    ChangeState<ProcedureSplash>(owner);
}

void ProcedureLaunch::InitLanguageSettings() {
    auto* base = GameEntry::Base;
    auto* localization = GameEntry::Localization;
    auto* setting = GameEntry::Setting;
    if (localization == nullptr || setting == nullptr) {
        DebugUtils::Error("Procedure", "Launch: localisation or settings component missing");
        return;
    }
    // In editor resource mode, a language chosen in the editor wins: the stored setting is neither
    // read nor changed.
    if (base != nullptr && base->editorResourceMode && base->editorLanguage != Framework::Language::Unspecified) {
        DebugUtils::Debug("Procedure", "Launch: editor language " +
                                           std::string(Framework::ToString(base->editorLanguage)) + " kept");
        return;
    }
    // The component's current language is the fallback when nothing is stored or the stored text
    // cannot be parsed.
    Framework::Language language = localization->language;
    if (setting->HasSetting(kLanguageSetting)) {
        std::string stored = setting->GetString(kLanguageSetting);
        if (auto parsed = Framework::ParseLanguage(stored)) {
            language = *parsed;
        } else {
            DebugUtils::Warning("Procedure", "Launch: stored language '" + stored + "' is unknown");
        }
    }
    // Covers both sources. A stored language that parses but is not among the four supported ones
    // becomes English, and the setting is overwritten, so the next launch reads English directly.
    // A supported language is not written back.
    if (!IsSupported(language)) {
        language = Framework::Language::English;
        setting->SetString(kLanguageSetting, "English");
        setting->SaveAtEndOfFrame();
    }
    localization->language = language;
    DebugUtils::Info("Procedure", "Launch: language " + std::string(Framework::ToString(language)));
}

std::string ProcedureLaunch::VariantOf(Framework::Language language) {
    using Framework::Language;
    switch (language) {
    case Language::ChineseTraditional:
        return "zh-tw";
    case Language::English:
        return "en-us";
    case Language::Korean:
        return "ko-kr";
    // Simplified Chinese shares the default branch, so an unlisted value also gives "zh-cn". After
    // a completed InitLanguageSettings only the four supported languages reach this switch from
    // launch.
    case Language::ChineseSimplified:
    default:
        return "zh-cn";
    }
}

void ProcedureLaunch::InitCurrentVariant() {
    auto* base = GameEntry::Base;
    // Tests the mode alone, so the variant is skipped even when no editor language was set.
    if (base != nullptr && base->editorResourceMode) {
        DebugUtils::Debug("Procedure", "Launch: editor resource mode, no variant");
        return;
    }
    if (GameEntry::Resource == nullptr || GameEntry::Localization == nullptr) {
        return;
    }
    GameEntry::Resource->currentVariant = VariantOf(GameEntry::Localization->language);
    DebugUtils::Debug("Procedure", "Launch: variant " + GameEntry::Resource->currentVariant);
}

void ProcedureLaunch::InitSoundSettings() {
    auto* setting = GameEntry::Setting;
    if (setting == nullptr) {
        return;
    }
    struct GroupDefault {
        const char* group;
        float volume;
    };
    // The volumes are defaults for settings not yet saved. On a first run Music starts at 0.3 and
    // the other two at 1.0, and none is muted.
    for (const auto& [group, volume] :
         {GroupDefault{"Music", 0.3f}, GroupDefault{"Sound", 1.0f}, GroupDefault{"UISound", 1.0f}}) {
        std::string name = group;
        // The group name builds the keys, for example "Setting.MusicMuted" and
        // "Setting.MusicVolume". Renaming a group would therefore lose the player's saved values.
        SoundExtension::Mute(name, setting->GetBool("Setting." + name + "Muted", false));
        SoundExtension::SetVolume(name, setting->GetFloat("Setting." + name + "Volume", volume));
    }
    DebugUtils::Debug("Procedure", "Launch: sound settings applied");
}

} // namespace Korvani::Plinthra
