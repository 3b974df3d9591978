/*
 * Gives a form its own canvas and fade, keeps its sorting order in step with its group and answers
 * close requests sent by asset name. OnInit sets up the components the later calls use; OnOpen
 * fades the form in and subscribes to the close event, which leads to OnClickCloseBtn. Close ends
 * in CloseUIForm, at once or after the fade-out. OnOpen, OnResume and Close first stop the form's
 * running routines, since two fades at once would fight over the same alpha.
 */
#include "forms/FormBase.h"

#include "forms/AssetKeyLoadHelper.h"
#include "forms/FormBgCloseBtn.h"
#include "forms/FormEvents.h"
#include "forms/UIExtension.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "platform/assets/Asset.h"
#include "platform/templates/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <map>

namespace Korvani::Plinthra {
namespace {

constexpr const char* kBgCloseBtnKey = "FormBgCloseBtn";

// Templates loaded by key are parsed once per run.
std::shared_ptr<const Engine::Template> RoleTemplate(const char* key) {
    static std::map<std::string, std::shared_ptr<const Engine::Template>, std::less<>> parsed;
    if (auto it = parsed.find(key); it != parsed.end()) {
        return it->second;
    }
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(AssetKeyLoadHelper::LoadRoleModel(key));
    if (!asset) {
        return nullptr;
    }
    auto made = Engine::Template::Parse(asset->text(), key);
    // Only a successful parse is kept, so a key that failed is tried again at the next call.
    if (made) {
        parsed.emplace(key, made);
    }
    return made;
}

} // namespace

const std::string& FormBase::AssetName() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return uiForm() != nullptr ? uiForm()->UIFormAssetName() : none;
}

void FormBase::OnInit(const std::any& userData) {
    UIFormLogic::OnInit(userData);
    Engine::GameObject& self = *gameObject();
    auto* canvas = self.GetOrAddComponent<Engine::Canvas>();
    canvas->overrideSorting = true;
    m_CachedCanvas = canvas;
    // The order the canvas came with; OnDepthChanged adds it back as a fixed offset.
    m_OriginalDepth = canvas->sortingOrder;
    m_CanvasGroup = self.GetOrAddComponent<Engine::CanvasGroup>();
    self.GetOrAddComponent<Engine::RectTransform>()->StretchOverParent();
    self.GetOrAddComponent<Engine::GraphicRaycaster>();

    if (uiForm() != nullptr && uiForm()->UIResponseBgClose() == 1) {
        auto bg = RoleTemplate(kBgCloseBtnKey);
        Engine::GameObject* button = bg ? bg->Instantiate(&self) : nullptr;
        FormBgCloseBtn* close = button != nullptr ? button->GetComponent<FormBgCloseBtn>() : nullptr;
        if (close == nullptr) {
            DebugUtils::LogError(DebugType::UI, "no tap-outside button for " + AssetName());
        } else {
            // The button gets the form's asset name, the same name OnEventCloseUIForm compares a
            // request with.
            close->Init(AssetName());
        }
    }
}

void FormBase::OnOpen(const std::any& userData) {
    UIFormLogic::OnOpen(userData);
    StopAllRoutines();
    if (Engine::Animator* a = animator.Get()) {
        // The animated content is never faded with the form; only the rest (the dimmed background) is.
        if (a->gameObject()->GetComponent<Engine::CanvasGroup>() == nullptr) {
            a->gameObject()->AddComponent<Engine::CanvasGroup>()->ignoreParentGroups = true;
        }
    }
    if (Engine::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->alpha = 0;
        StartRoutine(UIExtension::FadeToAlpha(group, 1, FadeTime));
    }
    // Cleared before adding, so a form opened again does not listen twice.
    m_closeSubscription.Clear();
    m_closeSubscription.Add(CloseUIFormEventArgs::EventId,
                            [this](void* sender, Framework::GameEventArgs& e) { OnEventCloseUIForm(sender, e); });
}

void FormBase::OnResume() {
    UIFormLogic::OnResume();
    if (Engine::CanvasGroup* group = m_CanvasGroup.Get()) {
        group->alpha = 0;
        StopAllRoutines();
        StartRoutine(UIExtension::FadeToAlpha(group, 1, FadeTime));
    }
}

void FormBase::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    Engine::Canvas* own = m_CachedCanvas.Get();
    // Read before the base call and the loop below, as the shift is measured from the order the
    // canvas has now.
    const int oldDepth = own != nullptr ? own->sortingOrder : 0;
    UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    // With an original order of 5, group depth 2 and depth 0 in the group, the first call shifts
    // by 20000 - 5 + 5 = 20000, giving 20005. The same call again shifts by 20000 - 20005 + 5 = 0,
    // so repeats do not add up.
    const int deltaDepth = 10000 * uiGroupDepth + DepthFactor * depthInUIGroup - oldDepth + m_OriginalDepth;
    m_CachedCanvasContainer = gameObject()->GetComponentsInChildren<Engine::Canvas>(true);
    for (Engine::Canvas* c : m_CachedCanvasContainer) {
        // Every canvas found gets the same shift, so their order among themselves is kept.
        c->sortingOrder += deltaDepth;
    }
    // These are bare pointers; dropping them avoids holding on to a canvas that is destroyed
    // later.
    m_CachedCanvasContainer.clear();
}

void FormBase::OnEventCloseUIForm(void* /*sender*/, Framework::GameEventArgs& e) {
    // The cast below is valid only for this event type, so the id is checked first.
    if (e.Id() != CloseUIFormEventArgs::EventId) {
        return;
    }
    if (static_cast<CloseUIFormEventArgs&>(e).UIFormAssetName != AssetName()) {
        return;
    }
    // One request is enough: a second one while the form fades out does nothing.
    m_closeSubscription.Clear();
    OnClickCloseBtn();
}

void FormBase::OnClose(bool isShutdown, const std::any& userData) {
    // A closed form must not react to requests for its name; OnOpen subscribes again.
    m_closeSubscription.Clear();
    UIFormLogic::OnClose(isShutdown, userData);
}

void FormBase::Close(bool ignoreFade) {
    StopAllRoutines();
    if (Engine::Animator* a = animator.Get()) {
        // The trigger is set even when the fade is skipped.
        a->SetTrigger("hide");
    }
    if (ignoreFade) {
        UIExtension::CloseUIForm(GameEntry::UI, this);
        return;
    }
    // The fade lasts as long as the hide clip, so the form is not closed halfway through it: a
    // clip of 0.4 gives a fade of 0.4.
    const float duration = hideAnimationClip ? hideAnimationClip->length : FadeTime;
    StartRoutine(CloseRoutine(duration));
}

Engine::Routine FormBase::CloseRoutine(float duration) {
    // The form closes only after the fade has finished. If OnOpen or OnResume stops the routines
    // before then, this pending close is dropped.
    co_await UIExtension::FadeToAlpha(m_CanvasGroup.Get(), 0, duration);
    UIExtension::CloseUIForm(GameEntry::UI, this);
}

// Only fades: the form stays open, and routines already running are not stopped as they are in
// Close.
void FormBase::FadeToAlpha0(float duration) {
    StartRoutine(UIExtension::FadeToAlpha(m_CanvasGroup.Get(), 0, duration));
}

void FormBase::FadeToAlpha1(float duration) {
    StartRoutine(UIExtension::FadeToAlpha(m_CanvasGroup.Get(), 1, duration));
}

void FormBase::PlayUISound(UISoundId uiSoundId) {
    SoundExtension::PlayUISound(GameEntry::Sound, uiSoundId);
}

void FormBase::PlayCommonButtonSound() {
    PlayUISound(UISoundId::Shoot);
}

void FormBase::SetText(Engine::Label* txt, const std::string& context) {
    // A null label is ignored, so forms can pass on a lookup that found nothing.
    if (txt != nullptr) {
        txt->SetText(context);
    }
}

} // namespace Korvani::Plinthra
