// The level screen's bottom panel: the shooter's four slots (the launcher, the waiting slot, and the two
// waiting slots of three-ball mode), the glow under the ready bubble, the swap button, the in-level booster
// buttons bound to their booster rows, the shot counter, the combo and moves-left banners and the shooter's
// animation.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class SkeletonAnimation;
}

namespace Korvani::Plinthra {

class Bubble;
class GameBooster;
class GameSkillBtn;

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

    // A banner slides in, stays this long and goes.
    static constexpr float kBannerTime = 2.0f;
    static constexpr float kBannerSlideTime = 0.2f;

    // Hears the level's end while the level screen is open.
    void OnOpen();
    void OnClose();
    // Both counter labels show `num`; the warning one only when `warn` and five shots or fewer are left.
    void SetShootBubbleNum(int num, bool warn);
    // The combo banner with the board's combo, and the moves-left banner with the shots left.
    void ShowCombo();
    void ShowWarning();
    // The shooter's animation: idle, a shot, then idle again; the end of a level plays its win or loss loop.
    void ShowShootAni();
    void ResetGirlAni();
    // The animation the shooter plays now on its skeleton's first track.
    [[nodiscard]] std::string ShooterAnimation() const;
    // The circle round the launcher, the swap arrow and the glow under the ready bubble turn endlessly, each
    // a full way round in its own time.
    void StartTurns();
    static constexpr float kCircleTurn = 12.0f;
    static constexpr float kSwitchArrowTurn = 10.0f;
    static constexpr float kGlowTurn = 8.0f;
    [[nodiscard]] Engine::GameObject* Circle() const { return m_circle.Get(); }
    [[nodiscard]] Engine::GameObject* SwitchArrow() const { return m_switchArrow.Get(); }
    // Under the input mask, one after the other with a flying icon each: the start boosters chosen for this
    // attempt (1005 five more shots, 1006 an empty skill filled), then the win-streak rewards (colour ball,
    // shots, skill); then the end is announced.
    void StartProcessStartBoosters();
    // `num` more shots when the "+num" icon reaches the counter, then `callback`.
    void ProcessAddBall(int num, std::function<void()> callback);
    // The rewards of the save's win streak, in the order they are given.
    [[nodiscard]] static std::vector<int> StreakRewards(int streakWinCount);
    [[nodiscard]] Engine::GameObject* StartBoosterNode() const { return m_startBooster.Get(); }
    // A new attempt: the waiting slots emptied, the normal-mode slot shown; and the three-ball slots shown.
    void ResetSlots();
    void ShowThreeBallSlots();
    static constexpr int kStreakColourBall = 1003;

    // The skill buttons, entry i for skill colour i + 1; the board's charge, fill and empty-all events go to
    // them.
    Engine::WeakRef<GameSkillBtn> skillBtn[4];
    void ChargeSkill(int color);
    void FillSkill(int color);
    void EmptyAllSkills();

    // The glow under the ready bubble: -1 hides it, any other colour shows it in that colour.
    void UpdateReadyBubbleBg(int color);
    void HideReadyBubbleBg();
    [[nodiscard]] Engine::GameObject* ReadyBubbleBg() const { return m_readyBubbleBg.Get(); }

    // The booster band reaches down over the part of the screen below the safe area: `offset` is half the
    // height the safe area leaves out.
    void RectAdapt(float offset);
    static constexpr float kBoosterBandHeight = 100.0f;
    [[nodiscard]] Engine::GameObject* BoosterNode() const { return m_boosterNode.Get(); }

    [[nodiscard]] Engine::GameObject* Counter() const { return m_counter.Get(); }
    [[nodiscard]] Engine::GameObject* CounterLabel() const { return m_num.Get(); }
    [[nodiscard]] Engine::GameObject* CounterWarnLabel() const { return m_warnNum.Get(); }
    [[nodiscard]] Engine::GameObject* ComboBanner() const { return m_combo.Get(); }
    [[nodiscard]] Engine::GameObject* MovesLeftBanner() const { return m_movesLeft.Get(); }

    static constexpr const char* kAniIdle = "daiji";
    static constexpr const char* kAniShoot = "fashe";
    static constexpr const char* kAniWin = "shengli";
    static constexpr const char* kAniFail = "shibai";

private:
    void ShowBanner(Engine::GameObject* banner, int value, float slideX, Engine::RoutineId& running);
    Engine::Routine Banner(Engine::WeakRef<Engine::GameObject> banner, float slideX);
    Engine::Routine ShootThenIdle();
    Engine::Routine Turns();
    void PlayShooter(const char* animation, bool loop);
    bool Switch();
    void NextStartBooster();
    void NextStreakReward();
    void ProcessStartSkill(std::function<void()> callback);
    // Flies an icon from the panel to `target`; `arrived` runs when it gets there (at once without the icon's
    // template). Dropped when the attempt ends first.
    void FlyIcon(const char* sprite, const std::string& text, Engine::Vec3 target, std::function<void()> arrived);
    void EndStartBoosters();
    Engine::Routine SwitchMove();

    Engine::WeakRef<Engine::GameObject> m_slots[4];
    Engine::WeakRef<Engine::GameObject> m_readyBubbleBg;
    Engine::WeakRef<Engine::GameObject> m_switch;
    Engine::WeakRef<GameBooster> m_boosters[kBoosterCount];
    Engine::WeakRef<Engine::GameObject> m_boosterNode;
    bool m_switching = false;
    Engine::RoutineId m_move{};
    Engine::WeakRef<Engine::GameObject> m_counter;
    Engine::WeakRef<Engine::GameObject> m_num;
    Engine::WeakRef<Engine::GameObject> m_warnNum;
    Engine::WeakRef<Engine::GameObject> m_combo;
    Engine::WeakRef<Engine::GameObject> m_movesLeft;
    Engine::RoutineId m_comboRun{};
    Engine::RoutineId m_movesLeftRun{};
    Engine::RoutineId m_shootRun{};
    std::string m_shooterAni = kAniIdle;
    Framework::EventSubscriptions m_events;
    Engine::WeakRef<Engine::GameObject> m_startBooster;
    Engine::WeakRef<Engine::GameObject> m_circle;
    Engine::WeakRef<Engine::GameObject> m_switchArrow;
    Engine::WeakRef<Engine::SkeletonAnimation> m_girl;
    Engine::RoutineId m_turns{};
    std::vector<int> m_streakReward;
    std::vector<int> m_empty;
    int m_streakWinCount = 0;
    bool m_phaseMask = false;
    // Raised by every closing: icons of an earlier attempt give nothing when they arrive.
    std::uint64_t m_round = 0;
};

} // namespace Korvani::Plinthra
