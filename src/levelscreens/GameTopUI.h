// The level screen's top panel: the level, the score, the score bar with its three star marks, and the goal
// picture with its counter.
#pragma once

#include "board/LevelData.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace Engine {
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class GameTopUI : public Engine::Behaviour {
public:
    // The goal picture's bounce when the count rises: these scales, each reached in kBounceStep.
    static constexpr float kBounce[] = {1.2f, 0.9f, 1.1f, 0.95f, 1.0f};
    static constexpr float kBounceStep = 0.1f;

    // Finds its parts and measures the score bar once.
    void Awake() override;

    // A new attempt: the level's goal, score 0, the bar empty with its marks placed.
    void InitTopUI();
    void InitScoreBar();
    // "{n}/{goal}", never past the goal; a count above 0 bounces the picture.
    void SetGoalNum(int num);
    void SetScore(int num);
    void SetLevel();
    void SetTarget();
    // The bar shows `p` (at most 1); each star lights once when the bar reaches it.
    void SetScorePercent(float p);

    [[nodiscard]] Engine::GameObject* GoalImgNode() const { return m_goalImg.Get(); }
    [[nodiscard]] Engine::GameObject* GoalNum() const { return m_goalNum.Get(); }
    [[nodiscard]] Engine::GameObject* ScoreLabel() const { return m_score.Get(); }
    [[nodiscard]] Engine::GameObject* LevelLabel() const { return m_level.Get(); }
    [[nodiscard]] Engine::GameObject* ScoreBar() const { return m_bar.Get(); }
    [[nodiscard]] Engine::GameObject* StarMark(int i) const { return i >= 0 && i < 3 ? m_starBg[i].Get() : nullptr; }
    [[nodiscard]] Engine::GameObject* Star(int i) const { return i >= 0 && i < 3 ? m_star[i].Get() : nullptr; }
    [[nodiscard]] float ScoreBarW() const noexcept { return m_barW; }

private:
    Engine::Routine Bounce();

    LevelData m_levelData;
    Engine::WeakRef<Engine::GameObject> m_goalImg;
    Engine::WeakRef<Engine::GameObject> m_goalNum;
    Engine::WeakRef<Engine::GameObject> m_score;
    Engine::WeakRef<Engine::GameObject> m_level;
    Engine::WeakRef<Engine::GameObject> m_bar;
    Engine::WeakRef<Engine::GameObject> m_starBg[3];
    Engine::WeakRef<Engine::GameObject> m_star[3];
    float m_barW = 0.0f;
    Engine::RoutineId m_bounce{};
};

} // namespace Korvani::Plinthra
