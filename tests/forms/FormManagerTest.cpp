/*
 * Checks how forms are opened, stacked, paused, found and reused. One test works on a form parsed
 * from text and calls its logic directly; the others go through UIExtension and the running UI
 * component. Opening yields a serial id, or an empty optional when it is refused, and the form
 * itself may arrive some frames later, so the tests step before they look it up.
 */
#include "FormsWorld.h"

#include "forms/DialogForm.h"
#include "forms/LoadSceneForm.h"
#include "forms/LoadingForm.h"
#include "frame/datatable/AssetUtility.h"
#include "platform/assets/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

// A form canvas at template order 0 with nested canvases at 2 and 5.
constexpr const char* kNestedCanvases = R"({"root": {"name": "Form",
  "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 0}, {"type": "FormBase"}],
  "children": [
    {"name": "A", "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 2}]},
    {"name": "B", "active": false, "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 5}]}]}})";

// Reads the form canvas first, then A, then B. B is inactive in the template, so the comparison
// also proves that the depth rule reaches canvases on inactive nodes.
std::vector<int> Orders(Engine::GameObject* root) {
    return {root->GetComponent<Engine::Canvas>()->sortingOrder,
            root->FindChild("A")->GetComponent<Engine::Canvas>()->sortingOrder,
            root->FindChild("B")->GetComponent<Engine::Canvas>()->sortingOrder};
}

} // namespace

TEST(FormManager, DepthRuleKeepsNestedCanvasesAboveTheFormsBeneath) {
    FormsWorld world;
    auto form = Engine::Template::Parse(kNestedCanvases, "nested");
    ASSERT_NE(form, nullptr);
    Engine::GameObject* root = form->Instantiate();
    auto* logic = root->GetComponent<FormBase>();
    ASSERT_NE(logic, nullptr);
    // The form was instantiated from the template and not opened through the UI component, so the
    // test calls OnInit itself before it changes the depth.
    logic->OnInit({});

    struct Case {
        int groupDepth, depthInGroup;
        std::vector<int> want;
    };
    // The order is group depth times 10000 plus depth in group times 100 plus the order in the
    // template. For group 2, depth 3 and nested order 5 that is 20000 + 300 + 5 = 20305. A nested
    // order of 100 or more would reach into the range of the next form.
    for (const Case& c :
         {Case{2, 1, {20100, 20102, 20105}}, Case{2, 3, {20300, 20302, 20305}}, Case{1, 1, {10100, 10102, 10105}}}) {
        logic->OnDepthChanged(c.groupDepth, c.depthInGroup);
        EXPECT_EQ(Orders(root), c.want) << c.groupDepth << "/" << c.depthInGroup;
    }
}

TEST(FormManager, SingleInstanceOpensOnceAndItsInstanceIsReused) {
    FormsWorld world;
    auto* ui = FormsWorld::UI();
    const auto first = UIExtension::OpenUIForm(ui, UIFormId::DialogForm, TextIdOk());
    // Requested without a step in between, so the first opening is still loading and the form
    // cannot yet be found as open. The refusal must therefore cover loading forms as well as open
    // ones.
    const auto second = UIExtension::OpenUIForm(ui, UIFormId::DialogForm, TextIdOk());
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(second.has_value()) << "a second opening while the first still loads";
    EXPECT_TRUE(ui->IsLoadingUIForm(*first));
    world.harness.StepUntil([] { return FormsWorld::IsOpen(UIFormId::DialogForm); }, 10);
    EXPECT_FALSE(UIExtension::OpenUIForm(ui, UIFormId::DialogForm, TextIdOk()).has_value()) << "already open";

    FormBase* dialog = UIExtension::GetUIForm(ui, UIFormId::DialogForm);
    UIExtension::CloseUIForm(ui, UIFormId::DialogForm);
    EXPECT_FALSE(FormsWorld::IsOpen(UIFormId::DialogForm)) << "closing by id does not wait for a fade";
    // Steps between closing and opening again, so that the closed instance is free when the next
    // request asks for one.
    world.harness.Step(2);
    const auto again = UIExtension::OpenUIForm(ui, UIFormId::DialogForm, TextIdOk());
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(FormsWorld::IsOpen(UIFormId::DialogForm)) << "a free instance opens at once";
    // The same pointer and an instance count of 1 show that the old object came back, while the
    // serial id is new. An id kept from the first opening therefore does not match the second.
    EXPECT_EQ(UIExtension::GetUIForm(ui, UIFormId::DialogForm), dialog);
    EXPECT_EQ(ui->InstanceCount(dialog->AssetName()), 1);
    EXPECT_NE(*again, *first) << "every opening has its own serial id";
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST(FormManager, GroupLookupAndUnknownIds) {
    FormsWorld world;
    ASSERT_NE(world.Open(UIFormId::DialogForm, TextIdOk()), nullptr);
    auto* ui = FormsWorld::UI();
    // With a group name the lookup succeeds only for the form's own group; a wrong or unknown
    // group gives null, not an error.
    EXPECT_NE(UIExtension::GetUIForm(ui, UIFormId::DialogForm, "Dialog"), nullptr);
    EXPECT_EQ(UIExtension::GetUIForm(ui, UIFormId::DialogForm, "Tip"), nullptr) << "open, but in another group";
    EXPECT_EQ(UIExtension::GetUIForm(ui, UIFormId::DialogForm, "NoSuchGroup"), nullptr);
    EXPECT_FALSE(UIExtension::OpenUIForm(ui, 99).has_value()) << "no row";
    // Every form ships its template; this one's is pointed at a file that is not there.
    Engine::Assets::Initialize();
    ASSERT_TRUE(Engine::Assets::Catalogue().Add(AssetUtility::GetUIFormAsset("InviteFriendForm"),
                                                "ui/no-such-form.json", Engine::AssetKind::Template));
    EXPECT_FALSE(UIExtension::OpenUIForm(ui, UIFormId::InviteFriendForm).has_value()) << "no template shipped";
}

TEST(FormManager, PauseCoveredHidesTheFormBelowUntilTheTopOneCloses) {
    FormsWorld world;
    auto* loading = world.Open<LoadingForm>(UIFormId::LoadingForm);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->CanvasGroup()->alpha, 1.0f) << "the loading form does not fade";
    auto* scene = world.Open<LoadSceneForm>(UIFormId::LoadSceneForm);
    ASSERT_NE(scene, nullptr);
    // Pausing deactivates the covered form's object but keeps the form loaded, so the pointer
    // stays usable and closing the upper form brings it back.
    EXPECT_FALSE(loading->gameObject()->activeSelf()) << "paused under a form that pauses covered forms";
    EXPECT_TRUE(scene->gameObject()->activeSelf());
    // Depth in the group and canvas order must agree, since the first decides which form is
    // covered and the second which is drawn on top.
    EXPECT_GT(scene->uiForm()->DepthInUIGroup(), loading->uiForm()->DepthInUIGroup());
    EXPECT_GT(scene->CachedCanvas()->sortingOrder, loading->CachedCanvas()->sortingOrder);

    UIExtension::CloseUIForm(FormsWorld::UI(), UIFormId::LoadSceneForm);
    EXPECT_TRUE(loading->gameObject()->activeSelf()) << "resumed";
    EXPECT_EQ(loading->CanvasGroup()->alpha, 1.0f);
    const auto all = FormsWorld::UI()->GetAllLoadedUIForms();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front()->Logic(), loading);
}
