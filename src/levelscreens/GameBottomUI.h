// The level screen's bottom panel: the shooter's three slots, the swap button and the in-level booster
// buttons bound to their booster rows.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace Korvani::Plinthra {

class Bubble;
class GameBooster;

class GameBottomUI : public Engine::Behaviour {
public:
    static constexpr int kBoosterCount = 4;
    // The swap moves the bubbles between the slots in this time.
    static constexpr float kSwitchTime = 0.16f;

    // Finds the slots and the swap button and makes the booster buttons in their slots.
    void Build();
    // Binds the booster-table rows of type 1, in id order, to the buttons.
    void InitBooster();
    // The swap button with one waiting bubble, and with two (three-ball mode); false when refused.
    bool SwitchBubble();
    bool SwitchThreeBubble();

    [[nodiscard]] Engine::GameObject* Slot(int index) const;
    [[nodiscard]] GameBooster* Booster(int index) const;
    [[nodiscard]] Engine::GameObject* SwitchButton() const { return m_switch.Get(); }
    // A swap is moving the bubbles.
    [[nodiscard]] bool Switching() const noexcept { return m_switching; }
    // Ends a swap cut short by the screen's closing, so the shooter is not left locked.
    void StopSwitch();

private:
    bool Switch();
    Engine::Routine SwitchMove();

    Engine::WeakRef<Engine::GameObject> m_slots[3];
    Engine::WeakRef<Engine::GameObject> m_switch;
    Engine::WeakRef<GameBooster> m_boosters[kBoosterCount];
    bool m_switching = false;
    Engine::RoutineId m_move{};
};

} // namespace Korvani::Plinthra
