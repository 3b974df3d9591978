// The short toast: a text that stays 1.2 s, fades out over 0.8 s, and then the form closes.
#pragma once

#include "forms/FormBase.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Label;
}

namespace Korvani::Plinthra {

class TipForm : public FormBase {
public:
    static constexpr float kShowSeconds = 1.2f;
    static constexpr float kFadeSeconds = 0.8f;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    [[nodiscard]] Engine::Label* tipText() const noexcept { return _tipText.Get(); }
    [[nodiscard]] Engine::CanvasGroup* tipGroup() const noexcept { return _cg.Get(); }
    // The text a user data shows: a text as it is, a number in decimal.
    [[nodiscard]] static std::string TextOf(const std::any& userData);

private:
    void ShowTip(const std::any& userData);
    void KillSequence();

    Engine::WeakRef<Engine::Label> _tipText;
    Engine::WeakRef<Engine::CanvasGroup> _cg;
    Engine::Sequence _animSequence;
};

} // namespace Korvani::Plinthra
