// The extra-shots offer (form 132) at the start of a retried level: a rewarded video for one to three more
// shots, by how many the level has left. Closing it, by any way, tells its popup state it is done.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Button;
class GameObject;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class WatchVideoForm : public FormBase {
public:
    static constexpr const char* kPlace = "RewardBall";
    // One turn of the light behind the offer.
    static constexpr float kLightTurnSeconds = 20.0f;

    // Shots offered for the shots left: 1 to 20 one, 21 to 40 two, more three, none for none.
    [[nodiscard]] static int CountFor(int shotsLeft) noexcept;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;
    void OnClickOk();

    [[nodiscard]] int Count() const noexcept { return count; }
    [[nodiscard]] Engine::Label* Title() const noexcept { return title.Get(); }
    [[nodiscard]] Engine::Label* Tip() const noexcept { return tip.Get(); }
    [[nodiscard]] Engine::Label* NumText() const noexcept { return numText.Get(); }
    [[nodiscard]] Engine::Label* BtnText() const noexcept { return btnText.Get(); }
    [[nodiscard]] Engine::Button* OkBtn() const noexcept { return okBtn.Get(); }
    [[nodiscard]] Engine::Button* CloseBtn() const noexcept { return closeBtn.Get(); }
    [[nodiscard]] Engine::GameObject* Light() const noexcept { return light.Get(); }

private:
    void SpinLight();

    Engine::WeakRef<Engine::Label> title;
    Engine::WeakRef<Engine::Label> tip;
    Engine::WeakRef<Engine::Label> numText;
    Engine::WeakRef<Engine::Label> btnText;
    Engine::WeakRef<Engine::Button> okBtn;
    Engine::WeakRef<Engine::Button> closeBtn;
    Engine::WeakRef<Engine::GameObject> light;
    int count = 0;
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
