// The dialog after a sign-in that the social network (or Apple) refused; it only closes.
#pragma once

#include "forms/FormBase.h"
#include "playerdata/AccountEnum.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class AccountLoginFailForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    // The user data is the AccountEnum of the refused sign-in.
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }
    void OnClickClose();

    [[nodiscard]] AccountEnum accountEnum() const noexcept { return _accountEnum; }
    [[nodiscard]] Engine::GameObject* iApple() const noexcept { return m_iApple.Get(); }
    [[nodiscard]] Engine::GameObject* iFacebook() const noexcept { return m_iFacebook.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_titleText;
    Engine::WeakRef<Engine::Label> m_messageText;
    Engine::WeakRef<Engine::Label> m_btnText;
    Engine::WeakRef<Engine::Button> m_okButton;
    Engine::WeakRef<Engine::Button> m_closeButton;
    Engine::WeakRef<Engine::GameObject> m_iApple;
    Engine::WeakRef<Engine::GameObject> m_iFacebook;
    AccountEnum _accountEnum = AccountEnum::None;
};

} // namespace Korvani::Plinthra
