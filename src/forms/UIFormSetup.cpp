#include "forms/UIFormSetup.h"

#include "forms/AssetKeyLoadHelper.h"
#include "forms/ButtonClickEvent.h"
#include "forms/DialogForm.h"
#include "forms/FormBgCloseBtn.h"
#include "forms/FormGroupHelper.h"
#include "forms/LoadSceneForm.h"
#include "forms/LoadingForm.h"
#include "forms/MaskForm.h"
#include "forms/TipForm.h"
#include "forms/UIAdapt.h"
#include "forms/UIFormInstances.h"
#include "forms/WidgetTemplates.h"
#include "frame/DebugUtils.h"
#include "frame/GMPWForm.h"
#include "frame/GMUI.h"
#include "levelscreens/EnterForm.h"
#include "levelscreens/GameFailForm.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameQuitForm.h"
#include "levelscreens/GameRetryForm.h"
#include "levelscreens/GameWinForm.h"
#include "levelscreens/GuideForm.h"
#include "levelscreens/TextTeachForm.h"
#include "map/BuyBoosterForm.h"
#include "map/BuyMultiBoosterForm.h"
#include "map/ForceUpdateFrom.h"
#include "map/MainForm.h"
#include "map/QuitForm.h"
#include "map/SettingPanel.h"
#include "map/StoryForm.h"
#include "map/SuperStreakQuitForm.h"
#include "platform/assets/Asset.h"
#include "platform/framework/UIComponent.h"
#include "platform/templates/Template.h"
#include "platform/ui/Animator.h"
#include "playerdata/AccountLoginFailForm.h"
#include "playerdata/AccountLoginSuccessForm.h"
#include "playerdata/DelAccountForm.h"
#include "playerdata/DelAccountInProcessForm.h"
#include "playerdata/DelAccountTipsForm.h"
#include "playerdata/GoogleConnectingForm.h"
#include "playerdata/LoginForm.h"
#include "services/social/FacebookConnectingForm.h"

namespace Korvani::Plinthra {
namespace {

using nlohmann::json;

template <class T> T* GetOrAdd(Engine::GameObject& o) {
    if (T* t = o.GetComponent<T>()) {
        return t;
    }
    return o.AddComponent<T>();
}

// A form's logic with the form base's template settings: "fadeTime", "animator" (a node path) and
// "hideAnimationClip" (a state of that animator whose clip length the close fade takes).
template <class T> void RegisterForm(const char* name) {
    Engine::TemplateComponents::Register(name, [](Engine::GameObject& o, const json& j, Engine::TemplateBuild& b,
                                                  const std::string& path) {
        T* form = GetOrAdd<T>(o);
        if (auto it = j.find("fadeTime"); it != j.end()) {
            it->is_number() ? void(form->FadeTime = it->get<float>())
                            : b.Error(path, "\"fadeTime\" should be a number");
        }
        std::string animatorPath = j.value("animator", std::string());
        std::string clip = j.value("hideAnimationClip", std::string());
        if (animatorPath.empty()) {
            return;
        }
        Engine::WeakRef<T> weak = form;
        b.Later([&b, weak, animatorPath, clip, path] {
            T* f = weak.Get();
            Engine::GameObject* node = b.Node(animatorPath, path + " (animator)");
            Engine::Animator* animator = node != nullptr ? node->GetComponent<Engine::Animator>() : nullptr;
            if (f == nullptr || animator == nullptr) {
                return;
            }
            f->animator = animator;
            if (!clip.empty()) {
                const Engine::AnimatorState* state = animator->controller ? animator->controller->Find(clip) : nullptr;
                state != nullptr ? void(f->hideAnimationClip = state->clip)
                                 : b.Error(animatorPath, "has no state \"" + clip + "\"");
            }
        });
    });
}

template <class T> void RegisterPlain(const char* name) {
    Engine::TemplateComponents::Register(
        name, [](Engine::GameObject& o, const json&, Engine::TemplateBuild&, const std::string&) { GetOrAdd<T>(o); });
}

} // namespace

void UIFormSetup::RegisterTemplateTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    RegisterForm<FormBase>("FormBase");
    RegisterForm<DialogForm>("DialogForm");
    RegisterForm<TipForm>("TipForm");
    RegisterForm<LoadingForm>("LoadingForm");
    RegisterForm<LoadSceneForm>("LoadSceneForm");
    RegisterForm<GameForm>("GameForm");
    RegisterForm<GuideForm>("GuideForm");
    RegisterForm<TextTeachForm>("TextTeachForm");
    RegisterForm<GameWinForm>("GameWinForm");
    RegisterForm<GameFailForm>("GameFailForm");
    RegisterForm<GameRetryForm>("GameRetryForm");
    RegisterForm<GameQuitForm>("GameQuitForm");
    RegisterForm<EnterForm>("EnterForm");
    RegisterForm<MainForm>("MainForm");
    RegisterForm<StoryForm>("StoryForm");
    RegisterForm<ForceUpdateFrom>("ForceUpdateFrom");
    RegisterForm<QuitForm>("QuitForm");
    RegisterForm<SuperStreakQuitForm>("SuperStreakQuitForm");
    RegisterForm<BuyMultiBoosterForm>("BuyMultiBoosterForm");
    RegisterForm<BuyBoosterForm>("BuyBoosterForm");
    RegisterForm<GMPWForm>("GMPWForm");
    RegisterForm<LoginForm>("LoginForm");
    RegisterForm<AccountLoginSuccessForm>("AccountLoginSuccessForm");
    RegisterForm<AccountLoginFailForm>("AccountLoginFailForm");
    RegisterForm<GoogleConnectingForm>("GoogleConnectingForm");
    RegisterForm<FacebookConnectingForm>("FacebookConnectingForm");
    RegisterForm<DelAccountForm>("DelAccountForm");
    RegisterForm<DelAccountTipsForm>("DelAccountTipsForm");
    RegisterForm<DelAccountInProcessForm>("DelAccountInProcessForm");
    WidgetTemplates::RegisterTemplateTypes();
    RegisterPlain<MaskForm>("MaskForm");
    RegisterPlain<ButtonClickEvent>("ButtonClickEvent");
    RegisterPlain<GMUI>("GMUI");
    RegisterPlain<SettingPanel>("SettingPanel");
    Engine::TemplateComponents::Register(
        "FormBgCloseBtn", [](Engine::GameObject& o, const json& j, Engine::TemplateBuild& b, const std::string& path) {
            auto* button = GetOrAdd<FormBgCloseBtn>(o);
            if (auto it = j.find("disableDuration"); it != j.end()) {
                it->is_number() ? void(button->_disableDuration = it->get<float>())
                                : b.Error(path, "\"disableDuration\" should be a number");
            }
        });
    Engine::TemplateComponents::Register(
        "UIAdapt", [](Engine::GameObject& o, const json& j, Engine::TemplateBuild&, const std::string&) {
            auto* adapt = GetOrAdd<UIAdapt>(o);
            adapt->limitScale = j.value("limitScale", adapt->limitScale);
            adapt->scale = j.value("scale", adapt->scale);
        });
}

void UIFormSetup::Install(Framework::UIComponent* ui) {
    RegisterTemplateTypes();
    if (ui == nullptr) {
        return;
    }
    ui->SetGroupHelperFactory([](Engine::GameObject& object) -> Framework::IUIGroupHelper* {
        return object.AddComponent<FormGroupHelper>();
    });
    for (const auto& [name, depth] : kUIGroups) {
        ui->AddUIGroup(std::string(name), depth);
    }
    if (Engine::GameObject* root = ui->InstanceRoot()) {
        auto* instances = root->AddComponent<UIFormInstances>();
        instances->UICanvas = root->GetComponent<Engine::Canvas>();
    }
    // The mask starts in the start scene and moves under the "Dialog" group once the groups are up.
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(AssetKeyLoadHelper::LoadRoleModel("MaskForm"));
    auto mask = asset ? Engine::Template::Parse(asset->text(), "MaskForm") : nullptr;
    if (!mask) {
        DebugUtils::LogError(DebugType::UI, "no input mask template \"MaskForm\"");
        return;
    }
    mask->Instantiate(nullptr);
}

} // namespace Korvani::Plinthra
