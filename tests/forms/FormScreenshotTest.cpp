/*
 * Boots the game with drawing on, once for each language, and saves a picture of three form
 * states. Each form is opened, given time to settle, captured and put away before the next. The
 * test asserts that the sprites are loaded, that saving works and that no errors were logged; it
 * does not compare the pictures with stored ones.
 */
#include "FormsWorld.h"

#include "forms/ArtSprites.h"
#include "forms/FormEvents.h"
#include "frame/LanguageManager.h"
#include "frame/TextId.h"
#include "frame/UtilityToolsComponent.h"
#include "platform/core/Device.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

// Keeps the fixed step of the other form tests and only adds rendering, so the waits below cover
// the same animation time.
Plinthra::Test::HarnessOptions Drawn() {
    auto o = FormsWorld::Fixed();
    o.render = true;
    return o;
}

} // namespace

// The dialog, the toast and the loading screen drawn with the game's sprites, in English and in Chinese,
// kept as form-*.png in the build folder for review.
TEST(FormScreenshots, DialogTipAndLoadingInEnglishAndChinese) {
    struct Language {
        const char* tag;
        Engine::SystemLanguage language;
    };
    for (const Language& l :
         {Language{"en", Engine::SystemLanguage::English}, Language{"zh", Engine::SystemLanguage::ChineseSimplified}}) {
        // A new world for each language, so no form or text from the previous pass remains.
        FormsWorld world(Drawn());
        auto* art = Engine::GameObject::Find("GameFramework/UI");
        ASSERT_NE(art, nullptr);
        ASSERT_TRUE(art->GetComponent<ArtSprites>()->Loaded());
        LanguageManager::Instance()->ChangeLanguage(l.language);
        const std::string prefix = std::string("form-");

        ASSERT_NE(world.Open(UIFormId::MainForm), nullptr);
        ASSERT_NE(world.Open(UIFormId::DialogForm, TextId::kNetworkError), nullptr);
        // Twice the 0.3 s fade-in, so the dialog is captured fully opaque.
        world.harness.StepSeconds(0.6f);
        EXPECT_TRUE(world.harness.runtime().SaveScreenshot(prefix + "dialog-" + l.tag + ".png"));
        UIExtension::CloseUIForm(FormsWorld::UI(), UIFormId::DialogForm);

        GameEntry::UtilityTools->OpenTipForm(UtilityToolsComponent::ReadLanguageconfig(TextId::kScrollTip));
        // Late enough for the fade-in to end and early enough to come before the toast's own fade,
        // which starts after more than 1 s.
        world.harness.StepSeconds(0.5f);
        EXPECT_TRUE(world.harness.runtime().SaveScreenshot(prefix + "tip-" + l.tag + ".png"));

        // Waits for the toast to go, so it does not show in the loading picture.
        world.harness.StepUntil([] { return !FormsWorld::IsOpen(UIFormId::TipForm); }, 200);
        ASSERT_NE(world.Open(UIFormId::LoadingForm), nullptr);
        Framework::Events()->Fire(nullptr, LoadingFormUpdateProgressEventArgs::Fill("tables", 0.64f));
        world.harness.Step(3);
        EXPECT_TRUE(world.harness.runtime().SaveScreenshot(prefix + "loading-" + l.tag + ".png"));
        EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    }
}
