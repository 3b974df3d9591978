// The start screen: the play button lets start-up go on; the social button signs in first when the save
// is not linked to the social network.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class LoginForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnClickLogin();
    void OnClickFBLogin();
    // Online, the social button shows only while the save has no social-network id; offline it shows.
    void Refresh();

    [[nodiscard]] Engine::Button* loginBtn() const noexcept { return m_loginBtn.Get(); }
    [[nodiscard]] Engine::Button* fbBtn() const noexcept { return m_fbBtn.Get(); }
    [[nodiscard]] Engine::GameObject* reward() const noexcept { return m_reward.Get(); }

private:
    Engine::WeakRef<Engine::Button> m_loginBtn;
    Engine::WeakRef<Engine::Button> m_fbBtn;
    Engine::WeakRef<Engine::Label> m_fbBtnText;
    Engine::WeakRef<Engine::Label> m_starBtnText;
    Engine::WeakRef<Engine::GameObject> m_reward;
    Framework::EventSubscriptions m_subscriptions;
};

} // namespace Korvani::Plinthra
