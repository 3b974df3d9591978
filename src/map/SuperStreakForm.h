// The super-streak progress dialog (form 140): the wins of the running event on a three-step bar with the
// cat along it, the reward of each step, and the time left. Opened with a bool: true from the map's icon.
#pragma once

#include "forms/FormBase.h"

#include <array>
#include <cstdint>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class SuperStreakForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClickCloseBtn() override;
    void OnClickOk();
    // The bars at their targets without animation.
    void InitProgress();

    [[nodiscard]] float progressFill() const;
    [[nodiscard]] float catProgress() const noexcept { return m_catProgress; }
    [[nodiscard]] Engine::Label* des() const noexcept { return m_des.Get(); }
    [[nodiscard]] Engine::Label* currentNum() const noexcept { return m_currentNum.Get(); }
    [[nodiscard]] Engine::Label* time() const noexcept { return m_time.Get(); }
    [[nodiscard]] Engine::GameObject* light(int step) const { return m_light.at(step).Get(); }
    [[nodiscard]] Engine::Image* catImg() const noexcept { return m_catImg.Get(); }
    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }

private:
    void SetBars(bool animate);
    void SetCat(float value);
    void SetFill(float value);
    void ReleaseMask();

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_des;
    std::array<Engine::WeakRef<Engine::Label>, 3> m_rTip;
    std::array<Engine::WeakRef<Engine::Label>, 3> m_rWin;
    std::array<Engine::WeakRef<Engine::GameObject>, 3> m_light;
    Engine::WeakRef<Engine::Label> m_btnText;
    Engine::WeakRef<Engine::Label> m_currentText;
    Engine::WeakRef<Engine::Label> m_currentNum;
    Engine::WeakRef<Engine::Label> m_time;
    Engine::WeakRef<Engine::Image> m_progress;
    Engine::WeakRef<Engine::GameObject> m_catSlider;
    Engine::WeakRef<Engine::Image> m_catImg;
    Engine::WeakRef<Engine::Button> m_okBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    float m_catProgress = 0.0f;
    std::int64_t startTime = -1;
    bool formIcon = false;
    // The bar animation holds the input mask; a close in the middle lowers it.
    bool m_maskHeld = false;
};

} // namespace Korvani::Plinthra
