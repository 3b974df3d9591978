// The spinner dialog of a social-network login: starts the login once it has dropped in, and cannot be
// dismissed by the player; the sign-in road or the failure dialog closes it.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Label;
}

namespace Korvani::Plinthra {

class FacebookConnectingForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // Close requests do nothing.
    void OnClickCloseBtn() override {}

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::GameObject> m_rotateNode;
    Engine::WeakRef<Engine::Label> m_titleText;
    Engine::WeakRef<Engine::Label> m_messageText;
};

} // namespace Korvani::Plinthra
