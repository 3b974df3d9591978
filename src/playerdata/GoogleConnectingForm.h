// The spinner dialog of a Google Play Games sign-in: starts the sign-in once it has dropped in, and cannot
// be dismissed by the player; the sign-in road closes it.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Label;
}

namespace Korvani::Plinthra {

class GoogleConnectingForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // Close requests do nothing.
    void OnClickCloseBtn() override {}

    // Turns `rotateNode` once every 6 s without end.
    static void StartSpinner(Engine::GameObject* rotateNode);

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::GameObject> m_rotateNode;
    Engine::WeakRef<Engine::Label> m_titleText;
};

} // namespace Korvani::Plinthra
