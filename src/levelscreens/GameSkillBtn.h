// One of the level screen's four skill buttons: charged by matches of its colour, full when its level's
// charge count is reached; a full skill turns the ready bubble into its skill bubble, an empty one offers it
// for sale. A text tutorial may point at it; then only it answers taps.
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
    // The effect from the button to the launcher takes this long, after a short wait.
    static constexpr float kUseWait = 0.1f;
    static constexpr float kUseTime = 0.6f;
    // The effect at the launcher stays this long before the bubble turns.
    static constexpr float kUseLand = 0.5f;
    static constexpr float kUseTotal = kUseWait + kUseTime + kUseLand;
    // The bar moves this much towards its charge each frame.
    static constexpr float kBarStep = 0.04f;
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseHalf = 0.8f;
    static constexpr float kFadeTime = 1.0f;
    // BuyBoosterForm's booster id of skill 0; the others follow.
    static constexpr int kFirstSkillBoosterId = BoosterId::FirstSkill;

    // Finds its parts ("Fill", "Full", "Ani", "Num"), binds its tap and hears the tutorials' search.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Button `index` (0 to 3) for this level: shown when the level has the skill, empty.
    void Init(int index, const LevelData& level);
    // One charge, and a full charge at once; dropped while the skill is full.
    void ChargeSkill();
    void FillSkill();
    void EmptySkills(bool needAni);
    [[nodiscard]] bool IsEmpty() const noexcept { return m_active && !m_charged; }
    void OnClickSkill();
    // A tutorial's trigger "1_<colour>" points at the button of that colour.
    void TriggerTeach(const std::string& trigger);
    // The screen closes: a use in flight is dropped and its mask lowered.
    void Stop();

    [[nodiscard]] int Index() const noexcept { return m_index; }
    // The charges as the button shows them: all of them once full.
    [[nodiscard]] int Charge() const noexcept { return m_charged ? m_need : m_count; }
    [[nodiscard]] int Need() const noexcept { return m_need; }
    [[nodiscard]] bool IsFull() const noexcept { return m_charged; }
    [[nodiscard]] bool Active() const noexcept { return m_active; }
    [[nodiscard]] bool TeachGo() const noexcept { return m_isTeachGo; }
    // What the bar shows, and the pictures of a full skill.
    [[nodiscard]] float ShownPercent() const noexcept { return m_showPercent; }
    [[nodiscard]] Engine::GameObject* FullImage() const { return m_full.Get(); }
    [[nodiscard]] Engine::GameObject* AniNode() const { return m_ani.Get(); }
    [[nodiscard]] bool Pulsing() const noexcept { return m_pulsing; }
    // Effect layer the use effect flies on; the button itself without one.
    Engine::WeakRef<Engine::GameObject> effectLayer;
    // Where the use effect ends: the ready slot.
    Engine::WeakRef<Engine::GameObject> target;

private:
    void Refresh();
    void StopPulse();
    Engine::Routine Pulse();
    Engine::Routine FadeFull();
    Engine::Routine UseSkill();

    Engine::WeakRef<Engine::Image> m_fill;
    Engine::WeakRef<Engine::GameObject> m_full;
    Engine::WeakRef<Engine::GameObject> m_ani;
    Engine::WeakRef<Engine::Label> m_num;
    Framework::EventSubscriptions m_events;
    int m_index = 0;
    int m_need = 0;
    int m_count = 0;
    float m_percent = 0.0f;
    float m_showPercent = 0.0f;
    bool m_charged = false;
    bool m_active = false;
    bool m_isTeachGo = false;
    bool m_maskHeld = false;
    bool m_pulsing = false;
    Engine::RoutineId m_pulse{};
    Engine::RoutineId m_use{};
};

} // namespace Korvani::Plinthra
