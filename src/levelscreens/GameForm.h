// The level screen (form 120): holds the board's layers (bubbles, smoke, cannons, the guide line), the
// bottom panel (shooter slots, swap, boosters), the skill buttons, the goal icon and animal area, the settings
// and the effect layer; builds the level on them, shoots, answers the board's events while it is open, and
// keeps the play clock's pause time. A root screen for the back key.
#pragma once

#include "forms/FormBase.h"
#include "frame/BoosterId.h"
#include "map/AchievementManager.h"
#include "platform/framework/GameEvent.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/PointerEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

class AchievementBoard;
class Bubble;
class GameBooster;
class GameBottomUI;
class GameSettingWidget;
class GameSkillBtn;
class GameTopUI;
class GuideLinePoint;

// Where an aim from the ready bubble leads: the cell the shot would stick in and the guide line's dots.
struct AimPath {
    bool ok = false;
    int row = -1;
    int col = -1;
    int bounces = 0;
    Engine::Vec2 dir{};             // unit direction of the aim, y up
    std::vector<Engine::Vec2> dots; // world points of the dots, in path order
    // Every step of the path from the ready bubble to the point in the attach cell: the flight follows them.
    std::vector<Engine::Vec2> steps;
};

class GameForm : public FormBase,
                 public Engine::PointerDownHandler,
                 public Engine::PointerUpHandler,
                 public Engine::DragHandler,
                 public Engine::EndDragHandler,
                 public Engine::RaycastFilter {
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
    void OnResume() override;
    // The bottom panel is fitted to the safe area once per form object, a frame after its first opening.
    [[nodiscard]] bool InitAdapt() const noexcept { return m_initAdapt; }

    // Empties the layers and builds the level and the shooter anew, then queues the level-start notices.
    void RefreshUI();
    // A board taller than the screen opens with its top rows in view and scrolls up until its lowest rows are
    // in place; then (in every case) the level-start queue.
    void InitMoveBubblesUp();
    // The opening scroll is running; a touch meanwhile makes it twice as fast.
    [[nodiscard]] bool InitMoving() const noexcept { return m_initMoving; }
    // The board content's place for a board that fits the screen.
    [[nodiscard]] float DefaultBubbleContentPos() const noexcept { return m_layerStartY; }
    [[nodiscard]] Engine::GameObject* MovingMask() const { return m_movingMask.Get(); }
    [[nodiscard]] Engine::GameObject* MovingTip() const { return m_movingTip.Get(); }
    [[nodiscard]] Engine::GameObject* Background() const { return m_bg.Get(); }
    // The background of a level: the levels go through the three skies in runs of 15.
    [[nodiscard]] static const char* BackgroundFor(int level);
    static constexpr float kTipFadeIn = 1.0f;
    static constexpr float kTipFadeOut = 0.4f;
    // The level-start queue: goal, picture tutorial, start boosters, text tutorial, video offer.
    void PushForms();
    // A shot placed straight into the cell (row, col) without aiming or flight (board tests and tools); false
    // when refused.
    bool ShootBubble(int row, int col);
    // The flying shot has come to rest at (row, col).
    void AttachShootBubble(int row, int col);

    // Steepest accepted aim, in degrees from straight up.
    static constexpr float kMaxAimAngle = 70.0f;
    // A touch closer than this (world units) to the ready bubble gives no direction to aim in.
    static constexpr float kMinAimLength = 0.01f;
    // Keeps one simulation (and so one flight along it) finite whatever the geometry.
    static constexpr int kMaxPathSteps = 4000;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    // A drag that began on a button ends without a release on the form: its line goes, nothing is shot.
    void OnEndDrag(Engine::PointerEventData& data) override;
    // The whole form takes touches.
    [[nodiscard]] bool IsRaycastLocationValid(Engine::Vec2, const Engine::CameraView&) const override { return true; }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Aims at the screen point: shows the guide line and remembers the attach cell, or hides the line and
    // refuses (false).
    bool SimGuideLine(Engine::Vec2 screen);
    void HideGuideLine();
    // Releases the last accepted aim; false (nothing shot) without one.
    bool ShootBubble(Engine::Vec2 screen);
    // Where an aim at the screen point would lead, without showing anything or checking whether a shot may be
    // made now.
    [[nodiscard]] AimPath TraceAim(Engine::Vec2 screen) const;
    [[nodiscard]] bool GuideLineOk() const noexcept { return m_guideLineOk; }
    [[nodiscard]] int AttachRow() const noexcept { return m_prevGuideLinePointRow; }
    [[nodiscard]] int AttachCol() const noexcept { return m_prevGuideLinePointCol; }
    [[nodiscard]] bool ShotFlying() const noexcept { return m_flying; }
    // The extreme x of a bubble's centre between the walls, as of now.
    [[nodiscard]] float LimitLeft() const;
    [[nodiscard]] float LimitRight() const;
    // Row and column of the board under a world point (-1 outside).
    [[nodiscard]] int GetBubbleRow(float posY) const;
    [[nodiscard]] int GetBubbleCol(float posX, int row) const;
    // The dots on screen, in path order.
    [[nodiscard]] int ShownDotCount() const noexcept { return m_shownDots; }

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
    [[nodiscard]] GameTopUI* TopUI() const { return m_topUI.Get(); }
    // The score and the bar's ratio as the top panel shows them now: they count up towards the board's.
    [[nodiscard]] int ShowScore() const noexcept { return m_showScore; }
    [[nodiscard]] float ShowPercent() const noexcept { return m_showPercent; }
    // The shown score climbs by this much a frame while at least this much is missing, the ratio by its step.
    static constexpr int kScoreStep = 1000;
    static constexpr float kPercentStep = 0.01f;
    // Where collected stars fly to, and where freed animals settle (the pile stays on the effect layer).
    [[nodiscard]] Engine::GameObject* GoalIcon() const { return m_goalIcon.Get(); }
    [[nodiscard]] Engine::GameObject* AnimalArea() const { return m_animalArea.Get(); }
    [[nodiscard]] const std::vector<Engine::WeakRef<GuideLinePoint>>& GuideLinePoints() const { return m_guideDots; }
    // The win banner and the death effect (none before a death bubble was hit in this set-up).
    [[nodiscard]] Engine::GameObject* LevelWinBanner() const { return m_levelWin.Get(); }
    [[nodiscard]] Engine::GameObject* DeathEffect() const { return m_deathEff.Get(); }
    // At every set-up the toast shows, after a short wait, the achievement nearest to done (three quarters or
    // more) that this level can still push; none when there is no such one.
    [[nodiscard]] static AchievementManager::Entry NearlyDoneAchievement();
    [[nodiscard]] AchievementBoard* AchievementToast() const { return m_achievementBoard.Get(); }
    static constexpr float kToastDelay = 0.5f;
    static constexpr float kToastMinProgress = 0.75f;
    // The shot counter shows the shots left; `warn` lets it take its warning style.
    void SetShootBubbleNum(bool warn);

    static constexpr float kLevelWinTime = 2.1f;
    // On the switch to three balls the next bubble moves into its slot in this time.
    static constexpr float kThreeBallMoveTime = 0.2f;
    static constexpr float kPhoenixTime = 3.5f;
    // The +2/-2 icon waits, flies to the counter, swells and shrinks away.
    static constexpr float kBallIconWait = 0.4f;
    static constexpr float kBallIconFly = 0.92f;
    static constexpr float kBallIconSwell = 0.36f;
    static constexpr float kBallIconShrink = 0.68f;

private:
    // What one aim or one flight frame needs of the screen's geometry, read from the nodes as they are now.
    struct AimGeometry {
        bool ok = false;
        float radius = 0.0f;
        float limitLeft = 0.0f;
        float limitRight = 0.0f;
        float right = 0.0f;
        float topY = 0.0f;
        float rowHeight = 0.0f; // positive: rows go down by this much
        float wideX0 = 0.0f;    // left edge of the first cell of a wide and of a narrow row
        float narrowX0 = 0.0f;
        float cellWidth = 0.0f;
    };
    [[nodiscard]] AimGeometry Geometry() const;
    [[nodiscard]] static int RowAt(const AimGeometry& g, float posY);
    [[nodiscard]] static int ColAt(const AimGeometry& g, float posX, int row);
    [[nodiscard]] Engine::Vec2 ScreenToWorld(Engine::Vec2 screen) const;
    [[nodiscard]] AimPath Trace(Engine::Vec2 worldTouch, bool allDots) const;
    [[nodiscard]] bool AimAllowed() const;
    [[nodiscard]] bool TouchAllowed() const;
    void ShowDots(const std::vector<Engine::Vec2>& dots);
    void UpdateShootBubblePosition();
    // The ready bubble leaves the launcher and the next one moves up.
    void Launch();
    // The next bubble moves into the launcher in `time`; the three-ball form also moves the second waiting
    // bubble up into the first waiting slot.
    void LaunchBubble(float time);
    void ThreeBubbleLaunch(float time);
    void LaunchNext(float time, bool threeBall);
    void ShowMultiRemoveWord(const std::string& word);

    void OnMoveBubble();
    void OnGameEnd();
    void OnChangeToThreeBall();
    Engine::Routine MoveIntoSlot3(Engine::WeakRef<Bubble> bubble);
    void PutFirstWaitingInSlot3();
    void OnShowPhoenix();
    void OnBallNumChange(bool add, Engine::Vec3 pos);
    void OnShowDeath(Engine::Vec3 pos);
    Engine::Routine HideLevelWin();
    // Moves the board content to the opening scroll's end at `speed` units per second.
    Engine::Routine InitMove(float speed);
    Engine::Routine FadeTip(float to, float time);
    void StartInitMove(float speed);
    void SpeedUpInitMove();
    Engine::Routine PhoenixFlight(Engine::WeakRef<Engine::GameObject> effect);
    Engine::Routine BallIconFlight(Engine::WeakRef<Engine::GameObject> icon);
    void OnShootLaunchBubble();
    void OnPurchaseContinue();
    void MakeSkills();
    void ShowAchievementToast();
    Engine::Routine DoRectAdapt();
    void UpdateScore();
    void OnCollectStar(Engine::Vec3 pos);
    void OnCollectAnimal(Engine::Vec3 pos);
    // Scrolls the bubble layer after the board's row count changed by `rowChange` on a tall board.
    Engine::Routine ScrollBubbleLayer(int rowChange);
    // The next bubble moves into the launcher; with three balls `moveUp` moves into the first waiting slot.
    Engine::Routine MoveIntoReady(Engine::WeakRef<Bubble> next, Engine::WeakRef<Bubble> waiting,
                                  Engine::WeakRef<Bubble> moveUp, float time);
    void MakeGuideLine();
    // Recolours the guide line's dots for the bubble to shoot; `color` stands in when that bubble has none.
    void RefreshGuideLine(int color);
    void ShowExtraScore(int score, Engine::Vec3 pos, float delayTM);
    Engine::Routine MoveIntoLauncher(Engine::WeakRef<Bubble> bubble);

    Engine::WeakRef<Engine::GameObject> m_bubbleLayer;
    Engine::WeakRef<Engine::GameObject> m_smokeLayer;
    Engine::WeakRef<Engine::GameObject> m_cannonLayer;
    Engine::WeakRef<Engine::GameObject> m_line;
    Engine::WeakRef<Engine::GameObject> m_bot;
    Engine::WeakRef<Engine::GameObject> m_slots[4];
    Engine::WeakRef<Engine::GameObject> m_pass;
    Engine::WeakRef<Engine::GameObject> m_effectLayer;
    Engine::WeakRef<GameBottomUI> m_bottomUI;
    Engine::WeakRef<GameSkillBtn> m_skills[kSkillCount];
    Engine::WeakRef<GameSettingWidget> m_setting;
    Engine::WeakRef<GameTopUI> m_topUI;
    Engine::WeakRef<AchievementBoard> m_achievementBoard;
    int m_showScore = 0;
    float m_showPercent = 0.0f;
    Engine::WeakRef<Engine::GameObject> m_goalIcon;
    Engine::WeakRef<Engine::GameObject> m_animalArea;
    Engine::WeakRef<Engine::GameObject> m_levelWin;
    Engine::WeakRef<Engine::GameObject> m_deathEff;
    Engine::RoutineId m_levelWinRun{};
    Engine::WeakRef<Engine::GameObject> m_bg;
    Engine::WeakRef<Engine::GameObject> m_movingMask;
    Engine::WeakRef<Engine::GameObject> m_movingTip;
    bool m_initMoving = false;
    bool m_initAdapt = false;
    float m_initBubbleContentPos = 0.0f;
    Engine::RoutineId m_initMoveRun{};
    Engine::RoutineId m_tipRun{};
    // The bubble layer's place in the template: its scroll never goes below it.
    float m_layerStartY = 0.0f;
    bool m_scrollMask = false;
    // Holds of the mask by the moves into the three-ball slot still running.
    int m_slotMoveMasks = 0;
    // Freed animals settle side by side in their area.
    int m_animalCount = 0;
    // Raised by every rebuild and by closing: stars still flying from before count nothing.
    std::uint64_t m_levelRound = 0;
    std::vector<Engine::WeakRef<GuideLinePoint>> m_guideDots;
    Framework::EventSubscriptions m_events;
    // A bubble launched by the screen is moving into the launcher.
    bool m_launching = false;

    Engine::WeakRef<Engine::GameObject> m_safeArea;
    Engine::WeakRef<Engine::GameObject> m_left;
    Engine::WeakRef<Engine::GameObject> m_right;
    Engine::Vec2 m_simShootVec{};
    bool m_guideLineOk = false;
    int m_prevGuideLinePointRow = -1;
    int m_prevGuideLinePointCol = -1;
    int m_shownDots = 0;
    // The screen's own shot is in the air (shots placed by the board's tools do not fly).
    bool m_flying = false;
    // The steps of the last accepted aim, and how far along them the shot has flown.
    std::vector<Engine::Vec2> m_aimSteps;
    std::vector<Engine::Vec2> m_flightSteps;
    std::size_t m_flightStep = 0;
};

} // namespace Korvani::Plinthra
