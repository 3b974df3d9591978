/*
 * Keeps one shared count of requests to block input and shows the blocker while that count is
 * above zero. The count lives apart from the mask object, so Show and Hide work before the mask
 * has started, and Refresh later brings the object in line. Start publishes the instance and
 * begins a routine that moves it under the dialog group. The waiting mask is switched directly,
 * without a count.
 */
#include "forms/MaskForm.h"

#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "platform/framework/UIComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Korvani::Plinthra {
namespace {

// Destroying a mask leaves this count as it is; ResetCount sets it back to 0.
int g_showCount = 0;
Engine::WeakRef<MaskForm> g_instance;

} // namespace

MaskForm* MaskForm::Instance() {
    return g_instance.Get();
}

void MaskForm::Show() {
    ++g_showCount;
    if (MaskForm* self = Instance()) {
        // Objects added under the same parent since the last Show would otherwise lie above the
        // mask.
        self->gameObject()->SetAsLastSibling();
        self->Refresh();
    }
}

void MaskForm::Hide() {
    if (g_showCount <= 0) {
        DebugUtils::Log(DebugType::UI,
                        "MaskForm.Hide without a matching Show; count " + std::to_string(g_showCount - 1));
    }
    // The count goes down even after the log above: from 0 it becomes -1, and the next Show then
    // only brings it back to 0, with the blocker still down.
    --g_showCount;
    if (MaskForm* self = Instance()) {
        self->Refresh();
    }
}

bool MaskForm::IsShow() {
    return g_showCount > 0;
}

int MaskForm::ShowCount() {
    return g_showCount;
}

void MaskForm::ResetCount() {
    g_showCount = 0;
    if (MaskForm* self = Instance()) {
        self->Refresh();
    }
}

void MaskForm::ShowLoadingMask() {
    if (MaskForm* self = Instance()) {
        self->gameObject()->SetAsLastSibling();
        if (Engine::GameObject* waiting = self->m_loadingMask.Get()) {
            waiting->SetActive(true);
        }
    }
}

void MaskForm::HideLoadingMask() {
    if (MaskForm* self = Instance()) {
        if (Engine::GameObject* waiting = self->m_loadingMask.Get()) {
            waiting->SetActive(false);
        }
    }
}

bool MaskForm::IsLoadingMaskShown() {
    MaskForm* self = Instance();
    Engine::GameObject* waiting = self != nullptr ? self->m_loadingMask.Get() : nullptr;
    return waiting != nullptr && waiting->activeSelf();
}

void MaskForm::Awake() {
    m_mask = gameObject()->FindChild("Mask");
    m_loadingMask = gameObject()->FindChild("LoadingMask");
    if (!m_mask || !m_loadingMask) {
        DebugUtils::LogError(DebugType::UI, "the mask template lacks \"Mask\" or \"LoadingMask\"");
    }
}

void MaskForm::Start() {
    g_instance = this;
    StartRoutine(MoveUnderDialogGroup());
}

void MaskForm::OnDestroy() {
    // Another mask may have taken the reference in its own Start, and that one must stay.
    if (g_instance.Is(this)) {
        g_instance.Reset();
    }
}

Engine::Routine MaskForm::MoveUnderDialogGroup() {
    // The group is looked up once, after five frames, so it has to exist by then; if it does not,
    // the error is logged and the mask stays where it was.
    for (int i = 0; i < 5; ++i) {
        co_await Engine::NextFrame{};
    }
    Framework::UIGroup* dialog = GameEntry::UI != nullptr ? GameEntry::UI->GetUIGroup("Dialog") : nullptr;
    Engine::GameObject* helper = dialog != nullptr ? dialog->HelperObject() : nullptr;
    if (helper == nullptr) {
        DebugUtils::LogError(DebugType::UI, "no \"Dialog\" UI group for the input mask");
        co_return;
    }
    gameObject()->SetParent(helper, false);
    if (auto* rect = gameObject()->GetComponent<Engine::RectTransform>()) {
        rect->StretchOverParent();
    }
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    // Shows counted before the move keep the blocker up.
    Refresh();
    // The waiting mask has no count to restore, so one shown during the five frames is hidden here
    // too.
    HideLoadingMask();
}

void MaskForm::Refresh() {
    if (Engine::GameObject* blocker = m_mask.Get()) {
        blocker->SetActive(g_showCount > 0);
    }
}

} // namespace Korvani::Plinthra
