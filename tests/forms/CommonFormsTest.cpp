/*
 * Opens the shared forms in a booted game and checks what they show: loading progress, the scene
 * change screen, the toast and the mask. Forms are driven the way the game drives them, through
 * fired events, the back key or static calls, and the world is then stepped before the widgets are
 * read. The mask keeps its count in static state, which outlives a single world.
 */
#include "FormsWorld.h"

#include "forms/FormEvents.h"
#include "forms/LoadSceneForm.h"
#include "forms/LoadingForm.h"
#include "forms/MaskForm.h"
#include "forms/TipForm.h"
#include "frame/UtilityToolsComponent.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

TEST(CommonForms, LoadingFormShowsProgressCappedAtAHundred) {
    FormsWorld world;
    auto* loading = world.Open<LoadingForm>(UIFormId::LoadingForm);
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(world.errors.empty()) << world.errors.front();
    ASSERT_NE(loading->txtTips(), nullptr);
    EXPECT_EQ(loading->txtTips()->text, "Loading...");
    EXPECT_EQ(loading->txtPrg()->text, "0%");
    struct Case {
        float progress;
        const char* text;
        float fill;
    };
    // Only the text is capped. A progress of 1.2 reads "100%" while the fill amount is still set
    // to 1.2, and 0.333 reads "33%".
    for (const Case& c :
         {Case{0.5f, "50%", 0.5f}, Case{1.0f, "100%", 1.0f}, Case{1.2f, "100%", 1.2f}, Case{0.333f, "33%", 0.333f}}) {
        Framework::Events()->Fire(nullptr, LoadingFormUpdateProgressEventArgs::Fill("tables", c.progress));
        world.harness.Step(2);
        EXPECT_EQ(loading->txtPrg()->text, c.text) << c.progress;
        EXPECT_FLOAT_EQ(loading->imgFG()->fillAmount, c.fill);
    }
}

TEST(CommonForms, SceneChangeScreenIgnoresCloseRequestsAndTheBackKey) {
    FormsWorld world;
    auto* screen = world.Open<LoadSceneForm>(UIFormId::LoadSceneForm);
    ASSERT_NE(screen, nullptr);
    Framework::Events()->Fire(nullptr, CloseUIFormEventArgs::Create(screen->AssetName()));
    world.harness.PressKey(Engine::Key::Back);
    // 60 steps of 0.02 s are 1.2 s, well beyond the 0.3 s close fade, so a close that had started
    // would have finished by now.
    world.harness.Step(60);
    EXPECT_TRUE(FormsWorld::IsOpen(UIFormId::LoadSceneForm));
}

TEST(CommonForms, ToastStaysThenFadesAndShowsAgainOnTheReusedInstance) {
    FormsWorld world;
    // The second pass gets the instance the first one faded out, so it fails if an alpha is not
    // put back on opening.
    for (const char* text : {"first", "second"}) {
        GameEntry::UtilityTools->OpenTipForm(text);
        ASSERT_TRUE(world.harness.StepUntil([] { return FormsWorld::IsOpen(UIFormId::TipForm); }, 10)) << text;
        auto* tip = dynamic_cast<TipForm*>(UIExtension::GetUIForm(FormsWorld::UI(), UIFormId::TipForm));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->tipText()->text, text);
        // After 1.0 s the toast is still fully opaque; 0.6 s later its fade must have begun.
        world.harness.StepSeconds(1.0f);
        EXPECT_EQ(tip->tipGroup()->alpha, 1.0f) << text;
        EXPECT_GT(tip->CanvasGroup()->alpha, 0.99f) << "the form's fade-in ran on this opening too";
        world.harness.StepSeconds(0.6f);
        EXPECT_LT(tip->tipGroup()->alpha, 1.0f);
        EXPECT_TRUE(world.harness.StepUntil([] { return !FormsWorld::IsOpen(UIFormId::TipForm); }, 60));
        world.harness.Step(2);
    }
    EXPECT_EQ(FormsWorld::UI()->InstanceCount("Assets/Plinthra/UI/UIForms/TipForm.json"), 1);
}

TEST(CommonForms, MaskCountsShowsAndMovesUnderTheDialogGroup) {
    FormsWorld world;
    // The count is static, so it is cleared here and again at the end to keep other tests from
    // starting with a leftover.
    MaskForm::ResetCount();
    world.harness.Step(6);
    MaskForm* mask = MaskForm::Instance();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->gameObject()->parent(), FormsWorld::UI()->GetUIGroup("Dialog")->HelperObject());

    struct Step {
        bool show;
        bool up;
        int count;
    };
    // The mask is up only while the count is above zero. The count is not clamped: one Hide too
    // many takes it to -1, the next Show only returns it to 0 with the mask still down, and a
    // second Show is needed to bring it up.
    for (const Step& s : {Step{true, true, 1}, Step{true, true, 2}, Step{false, true, 1}, Step{false, false, 0},
                          Step{false, false, -1}, Step{true, false, 0}, Step{true, true, 1}}) {
        s.show ? MaskForm::Show() : MaskForm::Hide();
        EXPECT_EQ(MaskForm::ShowCount(), s.count);
        EXPECT_EQ(mask->mask()->activeSelf(), s.up) << s.count;
        EXPECT_EQ(MaskForm::IsShow(), s.up);
    }
    MaskForm::ShowLoadingMask();
    EXPECT_TRUE(MaskForm::IsLoadingMaskShown());
    MaskForm::HideLoadingMask();
    EXPECT_FALSE(MaskForm::IsLoadingMaskShown());
    EXPECT_EQ(MaskForm::ShowCount(), 1) << "the waiting mask is not counted";
    MaskForm::ResetCount();
}
