// The level-won dialog (form 121): slides in, counts the score up, pops in the stars with their sounds; its
// buttons queue the way back to the map (streak progress, booster unlocks, interstitial, back to the map).
#pragma once

#include "forms/FormBase.h"
#include "frame/DelayUtils.h"
#include "platform/framework/GameEvent.h"
#include "platform/tween/Tween.h"

#include <array>
#include <memory>

namespace Engine {
class Button;
class Label;
class Template;
} // namespace Engine

namespace Korvani::Plinthra {

class DRLevel;
class FBRankPanel;

class GameWinForm : public FormBase {
public:
    // The friends' score board under the dialog; nothing here asks it to refresh.
    [[nodiscard]] FBRankPanel* rankPanel() const noexcept { return m_rankPanel.Get(); }
    [[nodiscard]] Engine::GameObject* rankNode() const noexcept { return m_rankNode.Get(); }
    // The count-up reaches the score in at most this many ticks, one each kCountUpTick seconds.
    static constexpr int kCountUpTicks = 20;
    static constexpr float kCountUpTick = 0.04f;
    // The slide's first leg: the count-up and the stars start when it ends.
    static constexpr float kSlideInFirst = 0.16f;
    static constexpr float kStarEffectLife = 0.6f;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;
    void FBLoginSucc(void* sender, Framework::GameEventArgs& e);
    // A star burst under `parent` for kStarEffectLife seconds; null without the effect template.
    Engine::GameObject* ShowStarEffect(Engine::GameObject* parent);

    // The count-up's step for a score.
    [[nodiscard]] static int CountUpStep(int score);

    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }
    [[nodiscard]] Engine::Button* nextBtn() const noexcept { return m_nextBtn.Get(); }
    [[nodiscard]] Engine::Label* score() const noexcept { return m_finalScore.Get(); }
    [[nodiscard]] Engine::Label* level() const noexcept { return m_level.Get(); }
    [[nodiscard]] Engine::GameObject* difficultNode() const noexcept { return m_difficultNode.Get(); }
    [[nodiscard]] Engine::GameObject* light() const noexcept { return m_light.Get(); }
    // Star i (0 to 2), shown as it is won.
    [[nodiscard]] Engine::GameObject* star(int i) const noexcept { return m_enterStar.at(i).Get(); }

private:
    // One opening's count-up; it runs to its end even when the dialog has closed first.
    struct CountUp {
        int score = 0;
        int step = 1;
        DelayHandle timer;
        Engine::Sequence pulse;
    };

    void StartScoreAndStars();

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::GameObject> m_rankNode;
    Engine::WeakRef<FBRankPanel> m_rankPanel;
    Engine::WeakRef<Engine::Button> m_nextBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::GameObject> m_difficultNode;
    Engine::WeakRef<Engine::Label> m_level;
    Engine::WeakRef<Engine::Label> m_finalScore;
    std::array<Engine::WeakRef<Engine::GameObject>, 3> m_enterStar;
    Engine::WeakRef<Engine::GameObject> m_light;
    Engine::Sequence m_formAni;
    const DRLevel* m_config = nullptr;
    std::array<Engine::Sequence, 3> m_starSeq;
    std::shared_ptr<const Engine::Template> m_starEff;
    Framework::EventSubscriptions m_events;
    // A second tap while the dialog fades out must not queue the way back twice.
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
