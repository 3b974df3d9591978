// The level screen (form 120): holds the board's layers (bubbles, smoke, cannons, the guide line), the
// bottom panel (shooter slots, swap, boosters), the skill buttons, the goal icon and animal area, the settings
// and the effect layer; builds the level on them, shoots, answers the board's events while it is open, and
// keeps the play clock's pause time. A root screen for the back key.
#pragma once

#include "forms/FormBase.h"
#include "frame/BoosterId.h"
#include "platform/framework/GameEvent.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"

#include <cstdint>
#include <vector>

namespace Korvani::Plinthra {

class Bubble;
class GameBooster;
class GameBottomUI;
class GameSettingWidget;
class GameSkillBtn;
class GuideLinePoint;

class GameForm : public FormBase {
public:
    // A bubble that moves up into the launcher takes this long.
    static constexpr float kLaunchMoveTime = 0.08f;
    // Booster buttons of the bottom panel, bound to the in-level booster rows in order.
    static constexpr int kBoosterCount = 4;
    static constexpr int kSkillCount = SkillColor::Count;
    // The next bubble moves into the ready slot after a shot in this time.
    static constexpr float kShootMoveTime = 0.2f;

    // The open level screen, if any.
    [[nodiscard]] static GameForm* Current();

    // Finds the board's layers, the safe area's bottom line and the shooter's slots.
    void OnInit(const std::any& userData) override;
    // Lowers the mask raised by the level entry, sets the board's bottom line and listens to the board until
    // it closes.
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnApplicationPause(bool paused) override;

    // Empties the layers and builds the level and the shooter anew.
    void RefreshUI();
    // The player releases an aim at the cell (row, col) the shot comes to rest in; false when refused. The
    // shot lands at once: the flight along the aim comes with the aiming.
    bool ShootBubble(int row, int col);
    // The flying shot has come to rest at (row, col).
    void AttachShootBubble(int row, int col);

    [[nodiscard]] Engine::GameObject* BubbleLayer() const { return m_bubbleLayer.Get(); }
    // The board's scroll waits this long after a move of the board.
    static constexpr float kScrollDelay = 0.4f;
    [[nodiscard]] Engine::GameObject* SmokeLayer() const { return m_smokeLayer.Get(); }
    [[nodiscard]] Engine::GameObject* CannonLayer() const { return m_cannonLayer.Get(); }
    [[nodiscard]] Engine::GameObject* Line() const { return m_line.Get(); }
    [[nodiscard]] Engine::GameObject* Bot() const { return m_bot.Get(); }
    [[nodiscard]] Engine::GameObject* Slot(int index) const;
    // The level-pass button, shown only while the developer panel is open.
    [[nodiscard]] Engine::GameObject* PassButton() const { return m_pass.Get(); }
    // The layer above the board that popups and flying icons are made on.
    [[nodiscard]] Engine::GameObject* EffectLayer() const { return m_effectLayer.Get(); }
    [[nodiscard]] GameBooster* Booster(int index) const;
    [[nodiscard]] GameBottomUI* BottomUI() const { return m_bottomUI.Get(); }
    [[nodiscard]] GameSkillBtn* SkillBtn(int index) const;
    [[nodiscard]] GameSettingWidget* SettingWidget() const { return m_setting.Get(); }
    // Where collected stars fly to, and where freed animals settle.
    [[nodiscard]] Engine::GameObject* GoalIcon() const { return m_goalIcon.Get(); }
    [[nodiscard]] Engine::GameObject* AnimalArea() const { return m_animalArea.Get(); }
    [[nodiscard]] const std::vector<Engine::WeakRef<GuideLinePoint>>& GuideLinePoints() const { return m_guideDots; }

private:
    void OnMoveBubble();
    void OnShootLaunchBubble();
    void OnPurchaseContinue();
    void MakeSkills();
    void OnCollectStar(Engine::Vec3 pos);
    void OnCollectAnimal(Engine::Vec3 pos);
    // Scrolls the bubble layer after the board's row count changed by `rowChange` on a tall board.
    Engine::Routine ScrollBubbleLayer(int rowChange);
    Engine::Routine MoveIntoReady(Engine::WeakRef<Bubble> next, Engine::WeakRef<Bubble> waiting);
    void MakeGuideLine();
    // Recolours the guide line's dots for the bubble to shoot; `color` stands in when that bubble has none.
    void RefreshGuideLine(int color);
    void ShowExtraScore(int score, Engine::Vec3 pos, float delayTM);
    Engine::Routine MoveIntoLauncher(Engine::WeakRef<Bubble> bubble, bool launched);

    Engine::WeakRef<Engine::GameObject> m_bubbleLayer;
    Engine::WeakRef<Engine::GameObject> m_smokeLayer;
    Engine::WeakRef<Engine::GameObject> m_cannonLayer;
    Engine::WeakRef<Engine::GameObject> m_line;
    Engine::WeakRef<Engine::GameObject> m_bot;
    Engine::WeakRef<Engine::GameObject> m_slots[3];
    Engine::WeakRef<Engine::GameObject> m_pass;
    Engine::WeakRef<Engine::GameObject> m_effectLayer;
    Engine::WeakRef<GameBottomUI> m_bottomUI;
    Engine::WeakRef<GameSkillBtn> m_skills[kSkillCount];
    Engine::WeakRef<GameSettingWidget> m_setting;
    Engine::WeakRef<Engine::GameObject> m_goalIcon;
    Engine::WeakRef<Engine::GameObject> m_animalArea;
    // The bubble layer's place in the template: its scroll never goes below it.
    float m_layerStartY = 0.0f;
    bool m_scrollMask = false;
    // Freed animals settle side by side in their area.
    int m_animalCount = 0;
    // Raised by every rebuild and by closing: stars still flying from before count nothing.
    std::uint64_t m_levelRound = 0;
    std::vector<Engine::WeakRef<GuideLinePoint>> m_guideDots;
    Framework::EventSubscriptions m_events;
    // A bubble launched by the screen is moving into the launcher.
    bool m_launching = false;
};

} // namespace Korvani::Plinthra
