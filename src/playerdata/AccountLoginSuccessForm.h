// The dialog after a sign-in that found (or made) the account's cloud copy. Closing it lets the start screen
// go on and refreshes everything that shows the save or the account.
#pragma once

#include "forms/FormBase.h"
#include "playerdata/AccountEnum.h"
#include "playerdata/CouldDataEnum.h"

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class AccountLoginSuccessForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    // The user data is a text: the account kind's name, one blank, the fetch result's name.
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }
    void OnClickClose();

    [[nodiscard]] AccountEnum accountEnum() const noexcept { return _accountEnum; }
    [[nodiscard]] CouldDataEnum couldDataEnum() const noexcept { return _couldDataEnum; }
    [[nodiscard]] Engine::GameObject* reward() const noexcept { return m_reward.Get(); }
    [[nodiscard]] Engine::GameObject* iFacebook() const noexcept { return m_iFacebook.Get(); }
    [[nodiscard]] Engine::Label* messageText() const noexcept { return m_messageText.Get(); }
    [[nodiscard]] Engine::Button* okButton() const noexcept { return m_okButton.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_titleText;
    Engine::WeakRef<Engine::Label> m_messageText;
    Engine::WeakRef<Engine::Label> m_btnText;
    Engine::WeakRef<Engine::Button> m_okButton;
    Engine::WeakRef<Engine::Button> m_closeButton;
    Engine::WeakRef<Engine::GameObject> m_reward;
    Engine::WeakRef<Engine::GameObject> m_iFacebook;
    AccountEnum _accountEnum = AccountEnum::None;
    CouldDataEnum _couldDataEnum = CouldDataEnum::NetworkErro;
};

} // namespace Korvani::Plinthra
