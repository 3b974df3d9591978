// The connect prompt (form 18): invites a player without a linked social account to log in; closing it
// without logging in tells the prompt's popup state.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class ConnectFacebookForm : public FormBase {
public:
    static constexpr int kTitleText = 100212;
    static constexpr int kTip1Text = 100213;
    static constexpr int kTip2Text = 100214;
    static constexpr int kTip3Text = 100215;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickOk();

private:
    bool toLogin = false;
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Button> m_okButton;
    Engine::WeakRef<Engine::Button> m_closeButton;
};

} // namespace Korvani::Plinthra
