// The retry dialog (form 124) after a lost or left level: plays the level again with the same start boosters
// for one life, or goes back to the map.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
}

namespace Korvani::Plinthra {

class GameRetryForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }
    void OnClickClose();
    void OnClickRetry();

    [[nodiscard]] Engine::Button* retryBtn() const noexcept { return m_retryBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    void Retry();

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Button> m_retryBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
