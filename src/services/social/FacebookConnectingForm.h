// The spinner dialog of a social-network login: starts the login once it has dropped in; the sign-in road
// or the failure dialog closes it, and the player can close it once no login is outstanding any more.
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
    // Ignored while the login is outstanding (that login always ends, at the latest by its time-out).
    void OnClickCloseBtn() override;

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::GameObject> m_rotateNode;
    Engine::WeakRef<Engine::Label> m_titleText;
    Engine::WeakRef<Engine::Label> m_messageText;
};

} // namespace Korvani::Plinthra
