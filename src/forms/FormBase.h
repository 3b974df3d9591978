// The base of every form's logic: its own canvas sorted by group and depth, an alpha fade on opening,
// resuming and closing, closing on a close request that names its asset, and, where the form table asks
// for it, a tap-outside button behind the content.
#pragma once

#include "frame/SoundId.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/UIComponent.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Animator.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class CanvasGroup;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class FormBase : public Framework::UIFormLogic {
public:
    // Animates the dialog's content (set in the template); gets the trigger "hide" on close.
    Engine::WeakRef<Engine::Animator> animator;
    // When set, its length is the close fade's duration.
    std::optional<Engine::AnimationClip> hideAnimationClip;
    float FadeTime = 0.3f;
    static constexpr int DepthFactor = 100;

    [[nodiscard]] int OriginalDepth() const noexcept { return m_OriginalDepth; }
    [[nodiscard]] Engine::Canvas* CachedCanvas() const noexcept { return m_CachedCanvas.Get(); }
    [[nodiscard]] Engine::CanvasGroup* CanvasGroup() const noexcept { return m_CanvasGroup.Get(); }
    // The form's asset name inside the form manager (empty before its first opening).
    [[nodiscard]] const std::string& AssetName() const;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnResume() override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

    // At once with `ignoreFade`, else after the close fade.
    virtual void Close(bool ignoreFade);
    virtual void Close() { Close(false); }
    virtual void OnEventCloseUIForm(void* sender, Framework::GameEventArgs& e);
    // The close button's action; forms override it to close their own way.
    virtual void OnClickCloseBtn() { Close(); }

    void FadeToAlpha0(float duration);
    void FadeToAlpha1(float duration);
    void PlayUISound(UISoundId uiSoundId);
    void PlayCommonButtonSound();
    void SetText(Engine::Label* txt, const std::string& context);

    [[nodiscard]] bool IsListeningForClose() const noexcept { return !m_closeSubscription.Empty(); }

private:
    Engine::Routine CloseRoutine(float duration);

    Engine::WeakRef<Engine::Canvas> m_CachedCanvas;
    Engine::WeakRef<Engine::CanvasGroup> m_CanvasGroup;
    std::vector<Engine::Canvas*> m_CachedCanvasContainer;
    int m_OriginalDepth = 0;
    Framework::EventSubscriptions m_closeSubscription;
};

} // namespace Korvani::Plinthra
