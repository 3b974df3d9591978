/*
 * Checks what start-up does with stored settings and framework state. A Boot runs the start
 * sequence until the preload procedure is current and collects log lines on the way; a callback
 * lets a test change settings after the components exist and before Launch reads them. Results are
 * then read from those lines or from the global components while the Boot is still alive. The
 * language-to-variant mapping is a plain function and is tested without a boot.
 */
#include "frame/procedure/ProcedureLaunch.h"
#include "frame/GameEntry.h"
#include "frame/GlobalVariables.h"
#include "frame/procedure/ProcedurePreload.h"
#include "frame/procedure/ProcedureSplash.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/Procedure.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/SoundComponent.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Korvani::Plinthra;
using Framework::Language;
using Plinthra::Test::GameHarness;

namespace {

// Boots the start scene, lets the settings be prepared before Launch is entered, then runs to Preload.
struct Boot {
    // The harness is a member and so is already built when this body starts; the subscription has
    // to come before the first step, or the earliest procedure change would be missed.
    explicit Boot(const std::function<void()>& beforeLaunch = {}) {
        token = Engine::Log::Subscribe([this](Engine::LogLevel, std::string_view category, std::string_view text) {
            // Other categories are dropped because the step-order test compares lines by index,
            // and extra lines would shift them.
            if (category == "Procedure" || category == "SDK") {
                lines.emplace_back(text);
            }
        });
        h.Step(); // first frame: GameEntry stores the components
        // Calling an empty std::function throws, so the default argument has to be skipped.
        if (beforeLaunch) {
            beforeLaunch();
        }
        // If Preload is not current within the limit of 30, reached is false.
        reached = h.StepUntil(
            [] {
                return GameEntry::Procedure != nullptr && GameEntry::Procedure->Manager().IsCurrent<ProcedurePreload>();
            },
            30);
    }
    // The subscriber writes to lines through this. Members are destroyed in reverse order, so
    // lines goes before the harness; without unsubscribing first, anything logged while the
    // harness shuts down would reach a dead vector.
    ~Boot() { Engine::Log::Unsubscribe(token); }
    GameHarness h;
    std::vector<std::string> lines;
    int token = 0;
    bool reached = false;
};

} // namespace

TEST(Launch, RunsItsStepsInOrderThenSplashThenPreload) {
    Boot boot;
    ASSERT_TRUE(boot.reached);
    const std::vector<std::string> expectedStart = {
        "change none -> ProcedureLaunch",
        "Launch: language English",
        "Launch: editor resource mode, no variant",
        "Launch: sound settings applied",
        "change ProcedureLaunch -> ProcedureSplash",
    };
    // Guards the indexing below. Only the start of the log is compared, as further lines follow
    // the splash change.
    ASSERT_GE(boot.lines.size(), expectedStart.size());
    for (std::size_t i = 0; i < expectedStart.size(); ++i) {
        EXPECT_EQ(boot.lines[i], expectedStart[i]);
    }
    EXPECT_EQ(boot.lines.back(), "Preload: entered");
    EXPECT_FALSE(GlobalVariables::UID.empty()) << "the entry object records the device id";
    EXPECT_EQ(Engine::World::Get().activeSceneName(), "Launcher");
}

TEST(Launch, ServiceKitsStartOneFrameLaterWithoutHoldingStartUp) {
    Boot boot;
    auto kits = std::find(boot.lines.begin(), boot.lines.end(), "init ThinkingAnalytics start");
    auto splash = std::find(boot.lines.begin(), boot.lines.end(), "change ProcedureLaunch -> ProcedureSplash");
    ASSERT_NE(kits, boot.lines.end());
    // Compares positions in the log. A missing splash line would give end(), whose position is
    // past that of the kits, so the check would fail in that case too.
    EXPECT_LT(splash - boot.lines.begin(), kits - boot.lines.begin()) << "Launch did not wait for the kits";
    EXPECT_EQ(GlobalVariables::Channel, "GooglePlay");
}

TEST(Launch, LanguageRule) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        Language system;
        Language expected;
        const char* storedAfter;
    };
    // Japanese can be read but is not supported, so English replaces it both in use and in the
    // store. With nothing stored, a supported system language is kept and nothing is written.
    const Case cases[] = {
        {"Japanese", Language::English, Language::English, "English"},
        {"Korean", Language::English, Language::Korean, "Korean"},
        {"ChineseTraditional", Language::English, Language::ChineseTraditional, "ChineseTraditional"},
        {"Klingon", Language::Korean, Language::Korean, "Klingon"},  // unreadable: the system language stays
        {"Klingon", Language::German, Language::English, "English"}, // ... and then the supported rule applies
        {nullptr, Language::ChineseSimplified, Language::ChineseSimplified, nullptr},
    };
    for (const auto& c : cases) {
        Boot boot([&c] {
            GameEntry::Localization->language = c.system;
            if (c.stored != nullptr) {
                GameEntry::Setting->SetString("Setting.Language", c.stored);
            }
        });
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(none)");
        EXPECT_EQ(GameEntry::Localization->language, c.expected);
        // A null storedAfter means the key must not exist at all, so it is looked up by name
        // instead of being read.
        if (c.storedAfter != nullptr) {
            EXPECT_EQ(GameEntry::Setting->GetString("Setting.Language"), c.storedAfter);
        } else {
            EXPECT_FALSE(GameEntry::Setting->HasSetting("Setting.Language"));
        }
    }
}

// The two values tell the rules apart: following the store would give Korean, and applying the
// supported rule to Japanese would overwrite the stored text with English. Neither happens.
TEST(Launch, EditorLanguageWinsOverTheStoredOne) {
    Boot boot([] {
        GameEntry::Base->editorLanguage = Language::Japanese;
        GameEntry::Setting->SetString("Setting.Language", "Korean");
    });
    EXPECT_EQ(GameEntry::Localization->language, Language::English) << "left as the framework had it";
    EXPECT_EQ(GameEntry::Setting->GetString("Setting.Language"), "Korean");
    EXPECT_TRUE(GameEntry::Resource->currentVariant.empty()) << "no variant in editor-resource mode";
}

TEST(Launch, VariantOfEachLanguage) {
    EXPECT_EQ(ProcedureLaunch::VariantOf(Language::ChineseSimplified), "zh-cn");
    EXPECT_EQ(ProcedureLaunch::VariantOf(Language::ChineseTraditional), "zh-tw");
    EXPECT_EQ(ProcedureLaunch::VariantOf(Language::English), "en-us");
    EXPECT_EQ(ProcedureLaunch::VariantOf(Language::Korean), "ko-kr");
    // Japanese shares the zh-cn variant here, although the language rule turns a stored Japanese
    // into English.
    EXPECT_EQ(ProcedureLaunch::VariantOf(Language::Japanese), "zh-cn");
}

// The mode has to be switched off before Launch is entered, because that is where the variant is
// chosen.
TEST(Launch, VariantIsSetOutsideEditorResourceMode) {
    Boot boot([] {
        GameEntry::Base->editorResourceMode = false;
        GameEntry::Setting->SetString("Setting.Language", "Korean");
    });
    EXPECT_EQ(GameEntry::Resource->currentVariant, "ko-kr");
}

TEST(Launch, SoundGroupsDefaultToMusicAtThreeTenths) {
    Boot boot;
    auto* sound = GameEntry::Sound;
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->GetSoundGroup("Music")->volume, 0.3f);
    EXPECT_FLOAT_EQ(sound->GetSoundGroup("Sound")->volume, 1.0f);
    EXPECT_FLOAT_EQ(sound->GetSoundGroup("UISound")->volume, 1.0f);
    for (const char* g : {"Music", "Sound", "UISound"}) {
        EXPECT_FALSE(sound->GetSoundGroup(g)->mute) << g;
    }
}

TEST(Launch, StoredSoundSettingsApply) {
    Boot boot([] {
        GameEntry::Setting->SetBool("Setting.MusicMuted", true);
        GameEntry::Setting->SetFloat("Setting.UISoundVolume", 0.5f);
    });
    EXPECT_TRUE(GameEntry::Sound->GetSoundGroup("Music")->mute);
    EXPECT_FLOAT_EQ(GameEntry::Sound->GetSoundGroup("UISound")->volume, 0.5f);
}
