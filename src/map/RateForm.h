// The rate dialog (form 136): the store page, except on the Amazon channel, and the turning light behind it.
// Closing it, whatever was chosen, ends the having-fun prompt.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class RateForm : public FormBase {
public:
    static constexpr int kTitleText = 100110;
    static constexpr int kTipText = 100111;
    static constexpr int kNoText = 100108;
    static constexpr int kOkText = 100112;
    static constexpr float kLightTurnSeconds = 20.0f;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // The store page, except on the Amazon channel; the dialog stays open.
    void OnClickBthOk();
    void ShowLightAni();

    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }
    [[nodiscard]] Engine::Button* noBtn() const noexcept { return m_noBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::GameObject> m_light;
    Engine::WeakRef<Engine::Button> m_okBtn;
    Engine::WeakRef<Engine::Button> m_noBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
};

} // namespace Korvani::Plinthra
