// The feedback dialog (form 137): a mail to the support address. Closing it, whatever was chosen, ends the
// having-fun prompt.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class FeedbackForm : public FormBase {
public:
    static constexpr int kTitleText = 100106;
    static constexpr int kTipText = 100107;
    static constexpr int kNoText = 100108;
    static constexpr int kOkText = 100109;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // The feedback mail; the dialog stays open.
    void OnClickBthOk();

    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }
    [[nodiscard]] Engine::Button* noBtn() const noexcept { return m_noBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Button> m_okBtn;
    Engine::WeakRef<Engine::Button> m_noBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
};

} // namespace Korvani::Plinthra
