// The rules object of the board: the state of the level being played (with the counters that also write the
// save's level snapshot), the grid of cells, the shooter queue and its colours, and the road into a level.
// One plain singleton for the whole run. Its code is split by concern: GameLogic.cpp (level state and entry),
// GameLogicGrid, GameLogicShot, GameLogicRemoval, GameLogicDrop, GameLogicLevelEnd, GameLogicSpecials and
// GameLogicSkills; TurnTracker holds what is still in motion in a turn.
#pragma once

#include "board/BoardGrid.h"
#include "board/CatAniInfo.h"
#include "board/ColorBag.h"
#include "board/LevelData.h"
#include "board/TurnTracker.h"
#include "frame/DelayUtils.h"
#include "frame/Singleton.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Template;
}
namespace Framework {
class GameEventArgs;
}

namespace Korvani::Plinthra {

class Bubble;
class Cell;
struct UserMapData;
enum class UIFormId : std::uint8_t;
enum class BubbleKind : std::uint8_t;

class GameLogic : public Singleton<GameLogic> {
public:
    using TemplatePtr = std::shared_ptr<const Engine::Template>;

    // --- the road into a level ---
    // Enters a level from the entry dialog; a level that cannot be loaded is not entered and costs no life.
    void EnterGame(int level);
    // Loads the level and its scene and opens the level screen; false (nothing changed) without a level.
    [[nodiscard]] bool InitGame();
    void ResetData();
    void RestartGame();
    void LogPlayLevel();
    void AddScore(int addScore);
    void AddBall(int num);
    void InitSkillList();
    [[nodiscard]] int GetRandomSkill() const;

    // --- the grid ---
    [[nodiscard]] int GetLevelTotalRowNum() const;
    [[nodiscard]] static bool IsWideRow(int row) noexcept { return BoardGrid::IsWideRow(row); }
    [[nodiscard]] static int GetColNum(int row) noexcept { return BoardGrid::GetColNum(row); }
    void CreateGameBubbles(Engine::GameObject* bubbleParent, Engine::GameObject* smokeParent,
                           Engine::GameObject* cannonParent);
    [[nodiscard]] int GetTotalRowNum();
    void InitSmoke(Engine::GameObject* parent);
    void CreateSmoke(int row, int col, Engine::GameObject* parent);
    [[nodiscard]] Cell* GetCell(int row, int col) const;
    [[nodiscard]] Bubble* GetBubble(int row, int col) const;
    [[nodiscard]] Bubble* GetBubble(GridPos pos) const { return GetBubble(pos.row, pos.col); }
    [[nodiscard]] bool CreateBubble(int row, int col);
    void SetBubble(int row, int col, Bubble* bubble);
    void CreateNewLine();
    [[nodiscard]] Bubble* GetLeftUpBubble(int row, int col) const;
    [[nodiscard]] Bubble* GetRightUpBubble(int row, int col) const;
    [[nodiscard]] Bubble* GetLeftDownBubble(int row, int col) const;
    [[nodiscard]] Bubble* GetRightDownBubble(int row, int col) const;
    [[nodiscard]] Bubble* GetLeftBubble(int row, int col) const;
    [[nodiscard]] Bubble* GetRightBubble(int row, int col) const;
    void AddToCloudBubbleList(Cell* cell);
    [[nodiscard]] bool IsTouchEnabled() const noexcept { return _toucheEnabled; }
    void EnableTouch() noexcept { _toucheEnabled = true; }
    void DisableTouch() noexcept { _toucheEnabled = false; }

    // --- the shooter queue ---
    void CreateShootBubble(Engine::GameObject* parent);
    [[nodiscard]] bool HasBubbleOrder() const;
    void CreateWaitBubble(Engine::GameObject* parent2, Engine::GameObject* parent3);
    [[nodiscard]] int GetRandomColorFromRestColorSet();
    void Shoot();
    void DecreaseBubble();
    [[nodiscard]] bool LaunchBubble();
    void LaunchBubbleEnd();
    void AddBubble(Bubble* bubble);
    void UpdateShootBubbleColor();
    [[nodiscard]] bool CanUseBooster() const;
    [[nodiscard]] bool CanUseSkill() const;
    [[nodiscard]] bool IsColorInSet(int color) const { return m_colors.IsColorInSet(color); }
    // Whether the board holds a bubble that a shot can still clear.
    [[nodiscard]] bool HasBubble() const;
    // The colour set anew from the bubbles on the board, scanning rows from the top.
    void RebuildColorSetFromBoard();
    // Resolves the shot landing at (row, col): attach, specials next to it, the colour match, the bump, and the
    // turn's end once nothing is pending.
    void AttachShootBubble(int row, int col);
    // A collected goal has reached the goal counter.
    void SetGoalNum();

    // --- shot resolution and matching ---
    void RemoveMatchBubbles(int startRow, int startCol, int color, int threshold);
    bool FindHitDeathBubble(int row, int col);
    bool FindHitEmptySkillBubble(int row, int col);
    bool FindHitSmokeBubble(int row, int col);
    bool FindHitCloudBubble(int row, int col);
    bool FindHitSkillBubble(int row, int col);
    void ExplodeSkillBubbles();
    void ProcessSkillBubble(int row, int col);
    void ProcessColorBubble(int row, int col);
    void AddCombo();
    void DoBubbleHitMove(int startRow, int startCol);
    void ResetBubbleStatus();
    void ResetBubbleSearchStatus();
    [[nodiscard]] bool HasThornNearBy(int row, int col) const;

    // --- special bubbles: their own change at the end of every turn ---
    void UpdateSpecialBubbles();
    void UpdateCannon(Bubble* bubble);
    void UpdateVaryBubbleColor();
    // Both of the above over one listing of the board's bubbles, taken before either changes anything.
    void UpdateVaryAndSpecialBubbles();
    // The bubbles those passes change, rows from the top and cells from the left: the colour-changing ones
    // and the smoke, switch, mask, hidden and cannon bubbles. No pass changes a bubble's kind, so the others
    // need not be listed.
    [[nodiscard]] std::vector<Bubble*> VaryAndSpecialBubbles() const;
    // A colour of 1..ColorNum other than `current`; `current` itself when the level has no other colour.
    [[nodiscard]] int GetOtherRandomColor(int current) const;
    // Serial id of the looping fuse sound, -1 when none plays.
    [[nodiscard]] int IgniteEffectId() const noexcept { return _igniteEffectId; }

    // --- removal and scoring ---
    void RemoveBubble(Bubble* bubble, float tm, bool force);
    void DoRemoveBubble(Bubble* bubble, bool force, bool processRemoveCount, const std::string& from,
                        bool removeNearBy);
    void DirectRemove(Bubble* bubble, const std::string& from);
    void ShowBubbleRemoveEffect(Bubble* bubble, int addScore, std::function<void()> callback, const std::string& from);
    void RemoveChain(Bubble* startBubble);
    void RemoveNearbyCrystals(int row, int col, int color);
    void RemoveNearbyGiftBubbles(int row, int col, int color);
    void GenerateRandomGift(Bubble* bubble);
    void RemoveStar(Bubble* bubble);
    void ChargeSkill(int color);
    void FillSkill(int color);
    void DecRemoveCount();
    void CheckRemoveCount();
    [[nodiscard]] static int GetBubbleScore(const std::string& type);
    void ShowExtraScore(Engine::Vec3 pos, int addScore, float delayTM);
    [[nodiscard]] int GetFullRandomColor() const;

    // --- dropping and buckets ---
    void DropUnconnectedBubbles();
    void FindConnectedBubbles(int row, int col);
    void DropBubble(Bubble* bubble);
    // A falling bubble has arrived (in a bucket, or below the view with 0 points); counted once per fall.
    void BubbleInBucket(Bubble* bubble, int addScore);
    void MoveBubbles();
    void DecreaseBubbleMoveCount();
    void AddRemoveMoveCount() { m_turn.AddMove(); }
    void ResetCurrentRowTotal();
    [[nodiscard]] int DroppingBubbleCount() const noexcept { return m_turn.Falling(); }

    // The dragon egg's blast: rows from the lowest occupied one within four below the egg up to four above it.
    void DragonEggRemove(int row, int col);

    // --- skills and in-level boosters ---
    // A full skill fired from its button: the ready bubble becomes the skill bubble of number `color` (1 to 4).
    void ChangeShootBubbleToSkillBubble(int color);
    void FireRemove(int row, int col, Engine::Vec3 centerPos);
    void FireRemoveBubble(int row, int col, Engine::Vec3 centerPos, int layer);
    void FireRemoveBubble(GridPos pos, Engine::Vec3 centerPos, int layer) {
        FireRemoveBubble(pos.row, pos.col, centerPos, layer);
    }
    void WindRemove(int row, int col);
    void IceRemove(int row, int col);
    void FlashRemove(int row, int col);
    // A skill takes the bubble of one cell.
    void SkillRemoveBubble(int row, int col);
    [[nodiscard]] static bool IsFlashableBubble(const Bubble* bubble);
    // Whether GetRandomSkill has a skill to give: a gift must not turn into a skill the level lacks.
    [[nodiscard]] bool HasSkillToDraw() const noexcept { return !_skillList.empty(); }
    void SetColorBubble();
    void SetDragonBubble();
    // Whether the ready bubble may be swapped or turned into a booster (false without one).
    [[nodiscard]] bool BubbleSwitchable() const;

    // --- level end and the way back ---
    void CheckGameWin();
    void LevelWin();
    void LevelFail();
    void CheckGameFinish();
    void DoGameWin();
    void RefreshStar();
    void DropAllBubbles();
    void ShootRestBubbles();
    void DecreaseBubbleNoWarn();
    void ShowGameWinDlg();
    void ShowGameFailDlg();
    void PurchaseContinue();
    void BackToMain();
    void StopWinSound();
    enum class FinishLevelType { win = 0, fail = 1, quit = 2 };
    void LogFinishLevel(FinishLevelType finishLevel);
    void Pass();
    [[nodiscard]] bool HitDeathBubble() const noexcept { return _hitDeathBubble; }
    [[nodiscard]] bool WinDropBubblesDone() const noexcept { return _winDropBubblesDone; }
    // Plays `level` in place of the file's record from the next reset on (level tools and tests), with at
    // least as many rows as its own map and the entered level's map have; what was played before in place
    // does not count.
    void UseLevelData(LevelData level) {
        _levelData = std::move(level);
        _lvTotalRowNum = std::max(m_enteredRowNum, GetLevelTotalRowNum());
        // Its skills, not the entered level's, are the ones a random skill comes from.
        InitSkillList();
    }

    // A copy of `item` under `parent` at `localPos`, destroyed after `life` seconds; null without a template.
    static Engine::GameObject* SpawnEffect(const TemplatePtr& item, Engine::GameObject* parent, Engine::Vec3 localPos,
                                           float life);

    // --- the thirteen counters mirrored into the save's level snapshot ---
    [[nodiscard]] int CollectableBubbleNum() const noexcept { return _collectableBubbleNum; }
    void CollectableBubbleNum(int value);
    [[nodiscard]] int ShootCount() const noexcept { return _shootCount; }
    void ShootCount(int value);
    [[nodiscard]] bool MoveLeft10Displayed() const noexcept { return _moveLeft10Displayed; }
    void MoveLeft10Displayed(bool value);
    [[nodiscard]] bool MoveLeft5Displayed() const noexcept { return _moveLeft5Displayed; }
    void MoveLeft5Displayed(bool value);
    [[nodiscard]] bool DisplayCannonShootEffect() const noexcept { return _displayCannonShootEffect; }
    void DisplayCannonShootEffect(bool value);
    [[nodiscard]] bool DisplayIgniteEffect() const noexcept { return _displayIgniteEffect; }
    void DisplayIgniteEffect(bool value);
    [[nodiscard]] int BallNum() const noexcept { return _ballNum; }
    void BallNum(int value);
    [[nodiscard]] int GoalNum() const noexcept { return _goalNum; }
    void GoalNum(int value);
    [[nodiscard]] int Score() const noexcept { return _score; }
    void Score(int value);
    [[nodiscard]] int Combo() const noexcept { return _combo; }
    void Combo(int value);
    [[nodiscard]] bool FirstCharge() const noexcept { return _firstCharge; }
    void FirstCharge(bool value);
    [[nodiscard]] bool GuideLineUsed() const noexcept { return _guideLineUsed; }
    void GuideLineUsed(bool value);
    [[nodiscard]] int UseSkillNum() const noexcept { return _useSkillNum; }
    void UseSkillNum(int value);

    // --- other properties ---
    [[nodiscard]] const LevelData& GetLevelData() const noexcept { return _levelData; }
    [[nodiscard]] bool ChangingBubble() const noexcept { return _changingBubble; }
    [[nodiscard]] const std::vector<std::vector<Engine::WeakRef<Cell>>>& BubbleInfo() const noexcept {
        return _bubbleInfo;
    }
    [[nodiscard]] const std::vector<int>& BubbleColorSet() const noexcept { return m_colors.ColorSet(); }
    [[nodiscard]] const std::vector<int>& CountColorSet() const noexcept { return m_colors.Bag(); }
    [[nodiscard]] ColorBag& Colors() noexcept { return m_colors; }
    [[nodiscard]] const std::vector<CatAniInfo>& CatAniList() const noexcept { return _catAniList; }
    [[nodiscard]] Bubble* ShootingBubble() const;
    [[nodiscard]] Bubble* ReadyBubble() const;
    [[nodiscard]] std::vector<Bubble*> ShootBubbleList() const;
    [[nodiscard]] bool LevelComplete() const noexcept { return _levelComplete; }
    [[nodiscard]] bool GameWin() const noexcept { return _gameWin; }
    [[nodiscard]] bool GameFail() const noexcept { return _gameFail; }
    [[nodiscard]] int CollectingCount() const noexcept { return m_turn.Collecting(); }
    [[nodiscard]] bool BubblesMoving() const noexcept { return _bubblesMoving; }
    [[nodiscard]] bool BubblesMovingUp() const noexcept { return _bubblesMovingUp; }
    [[nodiscard]] int LvTotalRowNum() const noexcept { return _lvTotalRowNum; }
    [[nodiscard]] int CurrentRowTotal() const noexcept { return _currentRowTotal; }
    [[nodiscard]] float BubbleWorldRadius() const noexcept { return _bubbleWorldRadius; }
    [[nodiscard]] int BubbleHitMoveCount() const noexcept { return m_turn.Moving(); }
    [[nodiscard]] bool BubbleMatched() const noexcept { return bubbleMatched; }
    [[nodiscard]] float Percent() const noexcept { return percent; }
    [[nodiscard]] int Star() const noexcept { return star; }
    [[nodiscard]] float BubbleDiameter() const noexcept { return bubbleDiameter; }
    [[nodiscard]] bool IsPlaying() const noexcept { return isPlaying; }
    [[nodiscard]] double StartTime() const noexcept { return startTime; }
    [[nodiscard]] const std::vector<int>& SkillList() const noexcept { return _skillList; }
    [[nodiscard]] const std::vector<Engine::WeakRef<Cell>>& CloudBubbleList() const noexcept { return cloudBubbleList; }
    [[nodiscard]] int RemoveCount() const noexcept { return m_turn.Removals(); }

    bool ThreeBallUsed = false;
    int GoalNumTotal = 0;
    std::map<int, int> GroupColorTable;
    bool StatusShowGameGoal = false;
    bool Teaching = false;
    bool TeachBoosterUsed = false;
    bool IceBreakEffectPlayed = false;
    bool BubbleShot = false;
    bool ColorBallUsed = false;
    bool DragonEggUsed = false;
    bool FirstPass = false;
    float ViewBot = 0.0f;
    float PauseStartTime = 0.0f;
    float PauseDuration = 0.0f;

    // --- templates, taken by key when a level is entered ---
    TemplatePtr cellItem, smokeItem, bubbleItem, starItem, bubbleRemove, shine2, catDrop, multiRemoveWord, bubbleScore,
        extraScore, fireEff, windEff, iceEff, flashEff, shineColorEff, crystalEff, dragonEggLightEff, phoenixEff,
        iceBreakEff, chainBreakEff, addBallEff, deathEff, cloudEff, giftEff, smokeEff, switchEff, maskEff, startBooster,
        bubbleStar;
    // The templates by key, once per run; false, with each missing key logged, while one is absent.
    bool LoadTemplates();

    int winEffSerialId = -1;

private:
    friend class Singleton<GameLogic>;
    GameLogic();

    // The save's level snapshot, or null before a save exists.
    [[nodiscard]] static UserMapData* Snapshot();
    [[nodiscard]] Bubble* NeighbourBubble(int row, int col, Neighbour which) const;
    // The board's bubbles in one flat array, row by row, 12 to a row, taken for a search that changes no cell:
    // a search asks for every neighbour of every bubble, and a full lookup each time costs far more. The cells
    // are kept too (no cell is destroyed before the frame ends), and a copy of each bubble's passed mark, so
    // the drop search reads a bubble only once, when it reaches it. Each bubble's colour, kind and live mark
    // are copied with it (they sit together in the bubble), so the searches never reach into a bubble again.
    class BoardSnapshot {
    public:
        // `forMatch` also clears each bubble's match-search marks and copies whether it may be removed, while
        // it is read, in the same pass.
        explicit BoardSnapshot(const GameLogic& logic, bool forMatch = false);
        [[nodiscard]] int Rows() const noexcept { return m_rows; }
        [[nodiscard]] Bubble* At(int row, int col) const noexcept {
            return BoardGrid::InGrid(row, col, m_rows) ? m_places[Index(row, col)].bubble : nullptr;
        }
        // The cell at a place inside the snapshot's rows, or null.
        [[nodiscard]] Cell* CellAt(int row, int col) const noexcept { return m_places[Index(row, col)].cell; }
        // The bubble at a place unless the drop search has passed it already (also before the snapshot).
        [[nodiscard]] Bubble* Unpassed(int row, int col) const noexcept {
            if (!BoardGrid::InGrid(row, col, m_rows)) {
                return nullptr;
            }
            const Place& place = m_places[Index(row, col)];
            return place.passed == 0 ? place.bubble : nullptr;
        }
        void MarkPassed(int row, int col) noexcept { MarkPassedAt(Index(row, col)); }
        // The copies taken with the bubble at a place inside the snapshot's rows.
        [[nodiscard]] bool PassedAt(int row, int col) const noexcept { return m_places[Index(row, col)].passed != 0; }
        [[nodiscard]] int ColorAt(int row, int col) const noexcept { return m_places[Index(row, col)].color; }
        [[nodiscard]] BubbleKind KindAt(int row, int col) const noexcept { return m_places[Index(row, col)].kind; }
        [[nodiscard]] bool AliveAt(int row, int col) const noexcept { return m_places[Index(row, col)].alive != 0; }
        [[nodiscard]] bool RemovedAt(int row, int col) const noexcept { return m_places[Index(row, col)].removed != 0; }
        // Only in a snapshot taken for the match search.
        [[nodiscard]] bool RemoveableAt(int row, int col) const noexcept {
            return m_places[Index(row, col)].removeable != 0;
        }
        template <class F> void ForEach(F&& f) const {
            for (const Place& place : m_places) {
                if (place.bubble != nullptr) {
                    f(place.bubble);
                }
            }
        }

        // Places by flat index, with a border of empty places round the grid, so a walk steps to a neighbour
        // by a fixed offset and needs no bounds check.
        static constexpr int kStride = Config::GAME_MAX_COL + 2;
        [[nodiscard]] static std::size_t Index(int row, int col) noexcept {
            return static_cast<std::size_t>((row + 1) * kStride + col + 1);
        }
        [[nodiscard]] static int RowOf(std::size_t index) noexcept { return static_cast<int>(index) / kStride - 1; }
        // 1 where a bubble sits that the drop search has not passed, else 0 (also on the border).
        [[nodiscard]] const std::uint8_t* Open() const noexcept { return m_open.data(); }
        [[nodiscard]] Bubble* BubbleAt(std::size_t index) const noexcept { return m_places[index].bubble; }
        [[nodiscard]] int ColorAt(std::size_t index) const noexcept { return m_places[index].color; }
        [[nodiscard]] BubbleKind KindAt(std::size_t index) const noexcept { return m_places[index].kind; }
        void MarkPassedAt(std::size_t index) noexcept {
            m_places[index].passed = 1;
            m_open[index] = 0;
        }
        [[nodiscard]] std::size_t PlaceCount() const noexcept { return m_places.size(); }

    private:
        // One place's copies side by side, so a search touches one small entry per place.
        struct Place {
            Bubble* bubble = nullptr;
            Cell* cell = nullptr;
            int color = 0;
            BubbleKind kind{};
            std::uint8_t passed = 0;
            std::uint8_t alive = 0;
            std::uint8_t removed = 0;
            std::uint8_t removeable = 0;
        };
        int m_rows = 0;
        std::vector<Place> m_places;
        std::vector<std::uint8_t> m_open;
    };
    void FindConnectedBubbles(BoardSnapshot& board, int row, int col);
    void UpdateVaryBubbleColorIn(const std::vector<Engine::WeakRef<Bubble>>& bubbles);
    void UpdateSpecialBubblesIn(const std::vector<Engine::WeakRef<Bubble>>& bubbles);
    void UpdateVaryAndSpecialBubblesIn(const std::vector<Bubble*>& bubbles);
    void OpenForm(UIFormId id);
    void CloseForm(UIFormId id);
    // The six neighbours in hit order (left-up, right-up, right-down, left-down, left, right), each once.
    [[nodiscard]] std::vector<Bubble*> HitOrderNeighbours(int row, int col) const;
    bool FindHitOfType(int row, int col, BubbleKind kind, const char* from);
    // Runs `step` after `seconds` unless the level was left or restarted meanwhile; `showMask` holds the mask.
    void LevelDelay(float seconds, std::function<void()> step, bool showMask);
    // The release of one counted removal: the one that reaches 0 runs the drop pass.
    void ReleaseRemoval();
    void FireEvent(Framework::GameEventArgs* e);

    void LogBoosterUse(int boosterId);
    // The cell's fire effect: shown after `delay`, it takes the cell's bubble 0.33 s later and releases one count.
    void FireCell(Cell* cell, Engine::Vec3 centerPos, float delay);
    // The ice skill's effect on one bubble of its row, after `delay`; releases one count.
    void IceRemoveBubble(Bubble* bubble, float delay);
    // The bubble the next reward shot flies with; the launcher refills from the queue or the pool.
    [[nodiscard]] Bubble* RewardShotBubble();

    std::vector<Engine::WeakRef<Bubble>> m_falling; // dropped bubbles and reward shots still in the air
    DelayHandle m_rewardInterval;
    Engine::WeakRef<Engine::GameObject> m_launcher;
    std::uint64_t m_levelSerial = 0; // raised by every reset and by leaving: stale delayed steps do nothing
    int m_rewardCount = 0;

    LevelData _levelData;
    bool _hitDeathBubble = false;
    TurnTracker m_turn; // what is still in motion in this turn, and whether it has ended
    int _collectableBubbleNum = 0;
    int _shootCount = 1;
    bool _skillUsed = false;
    bool _moveLeft10Displayed = false;
    bool _moveLeft5Displayed = false;
    bool _droppingBubble = false;
    int _findConnectedBubbleNum = 0;
    bool _hitEmptySkillBubble = false;
    bool _winDropBubblesDone = false;
    std::vector<Bubble*> _passedCloudBubble; // only within one drop pass
    bool _displayCannonShootEffect = false;
    bool _displayIgniteEffect = false;
    int _igniteEffectId = -1;
    std::vector<int> _skillList;
    bool _changingBubble = false;
    int _ballNum = 0;
    ColorBag m_colors; // the colour set and the colour bag
    std::vector<CatAniInfo> _catAniList;
    Engine::WeakRef<Bubble> _shootingBubble;
    Engine::WeakRef<Bubble> _readyBubble;
    std::vector<Engine::WeakRef<Bubble>> _shootBubbleList;
    std::vector<Engine::WeakRef<Bubble>> _hitSkillBubbleTable;
    bool _levelComplete = false;
    bool _gameWin = false;
    bool _gameFail = false;
    int _goalNum = 0;
    bool _bubblesMoving = false;
    bool _bubblesMovingUp = false;
    bool bubbleMatched = false;
    int _score = 0;
    int _combo = 0;
    float percent = 0.0f;
    bool _firstCharge = true;
    int star = 0;
    float bubbleDiameter = 0.0f;
    bool _guideLineUsed = false;
    int _useSkillNum = 0;
    double startTime = 0.0;
    bool isPlaying = false;

    std::vector<std::vector<Engine::WeakRef<Cell>>> _bubbleInfo;
    int _lvTotalRowNum = 0;
    int m_enteredRowNum = 0; // the rows of the level entered last through InitGame
    int _currentRowTotal = 0;
    float _bubbleWorldRadius = 0.0f;
    std::vector<Engine::WeakRef<Cell>> cloudBubbleList;
    bool _toucheEnabled = false;
    bool m_templatesLoaded = false;
};

} // namespace Korvani::Plinthra
