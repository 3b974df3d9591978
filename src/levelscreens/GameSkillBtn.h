// One of the level screen's four skill buttons: charged by matches of its colour, full when its level's
// charge count is reached; a full skill turns the ready bubble into its skill bubble, an empty one offers it
// for sale.
#pragma once

#include "frame/BoosterId.h"
#include "platform/framework/GameEvent.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace Engine {
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class LevelData;

class GameSkillBtn : public Engine::Behaviour {
public:
    // The effect from the button to the launcher takes this long.
    static constexpr float kUseTime = 0.6f;
    // BuyBoosterForm's booster id of skill 0; the others follow.
    static constexpr int kFirstSkillBoosterId = BoosterId::FirstSkill;

    // Finds its parts ("Fill", "Num") and listens to the board's skill events for its whole life.
    void Awake() override;
    void OnDestroy() override;

    // Button `index` (0 to 3) for this level: shown when the level has the skill, empty.
    void Init(int index, const LevelData& level);
    void BtnClicked();
    // The screen closes: a use in flight is dropped and its mask lowered.
    void Stop();

    [[nodiscard]] int Index() const noexcept { return m_index; }
    [[nodiscard]] int Charge() const noexcept { return m_charge; }
    [[nodiscard]] int Need() const noexcept { return m_need; }
    [[nodiscard]] bool IsFull() const noexcept { return m_need > 0 && m_charge >= m_need; }
    // A text tutorial points at this button ("1_" + position + 1, while the level uses the skill).
    [[nodiscard]] bool IsTeachTarget() const noexcept { return m_teachTarget; }
    // Effect layer the use effect flies on; the button itself without one.
    Engine::WeakRef<Engine::GameObject> effectLayer;
    // Where the use effect ends: the ready slot.
    Engine::WeakRef<Engine::GameObject> target;

private:
    void AddCharge(int charges);
    void Empty();
    void Refresh();
    void TriggerTeach(const std::string& trigger);
    Engine::Routine UseSkill();

    Engine::WeakRef<Engine::Image> m_fill;
    Engine::WeakRef<Engine::Label> m_num;
    Framework::EventSubscriptions m_events;
    int m_index = 0;
    int m_need = 0;
    int m_charge = 0;
    bool m_maskHeld = false;
    bool m_teachTarget = false;
};

} // namespace Korvani::Plinthra
