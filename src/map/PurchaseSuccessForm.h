// The goods-received dialog (form 128) after a shop's purchase: drops in with its sound; either button
// closes it.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
}

namespace Korvani::Plinthra {

class PurchaseSuccessForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override { Close(true); }

    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_tip;
    Engine::WeakRef<Engine::Label> m_btnText;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::Button> m_okBtn;
};

} // namespace Korvani::Plinthra
