// The level-won dialog (form 121): the level's stars and score; closing it queues the way back to the map
// (streak notice, booster unlocks, interstitial, back to the map).
#pragma once

#include "forms/FormBase.h"

#include <array>

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class GameWinForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override { OnClickClose(); }
    void OnClickClose();

    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }
    [[nodiscard]] Engine::Button* nextBtn() const noexcept { return m_nextBtn.Get(); }
    [[nodiscard]] Engine::Label* score() const noexcept { return m_score.Get(); }
    // The full picture of star i (0 to 2), shown for each star won.
    [[nodiscard]] Engine::GameObject* starFull(int i) const noexcept { return m_starFull.at(i).Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_score;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::Button> m_nextBtn;
    std::array<Engine::WeakRef<Engine::GameObject>, 3> m_starFull;
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
