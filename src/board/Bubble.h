// One bubble of the board, the shooter or a fall: a pooled scene object that a bubble code turns into a type,
// a colour, an optional chain or lock overlay and its looks (sprites by key, animation stand-ins).
#pragma once

#include "board/BoardGrid.h"
#include "board/BubbleCode.h"
#include "board/BubbleTypes.h"
#include "platform/framework/GameEvent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "playerdata/BubbleCellData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Animator;
class CanvasGroup;
class Image;
class RectTransform;
class SkeletonAnimation;
class Template;
} // namespace Engine

namespace Korvani::Plinthra {

class Cell;

class Bubble : public Engine::Behaviour {
public:
    // Parts of the bubble template, found by their node names when the object is made.
    Engine::WeakRef<Engine::Image> sprite;
    Engine::WeakRef<Engine::GameObject> catAnimNode;
    Engine::WeakRef<Engine::SkeletonAnimation> catAnim;
    Engine::WeakRef<Engine::Animator> skillAniNode;
    Engine::WeakRef<Engine::Image> maskImg;
    Engine::WeakRef<Engine::GameObject> cloud;
    Engine::WeakRef<Engine::GameObject> cannon;
    Engine::WeakRef<Engine::GameObject> igniter;
    Engine::WeakRef<Engine::GameObject> cannonSmoke;
    Engine::WeakRef<Engine::GameObject> cannonSprite;
    Engine::WeakRef<Engine::GameObject> chainNode;
    Engine::WeakRef<Engine::Image> chainSprite;
    Engine::WeakRef<Engine::Image> cover;
    Engine::WeakRef<Engine::Animator> maskAni;
    Engine::WeakRef<Engine::RectTransform> rect;
    // The falling body: made on the first fall, enabled while the bubble falls or flies as a reward shot.
    Engine::Body rigidbody;
    bool colliderEnabled = false;
    float gravityScale = 0.0f;

    int flag = 0;
    std::string maskStatus;
    int originColor = 0;
    int switchStatus = 0;
    Engine::WeakRef<Engine::GameObject> colorBubbleEmitter;
    Engine::WeakRef<Engine::GameObject> smoke;
    bool ignited = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    ~Bubble() override;
    // A text tutorial of kind "3" points at every skill bubble on the board: each answers with its place.
    void TriggerTeach(const std::string& trigger);

    // (Re)initialises the bubble from a code, in `cell` (none: the shooter), with the star of its top-row cell.
    void Init(Cell* cell, int code, Engine::GameObject* star);

    [[nodiscard]] Cell* GetCell() const noexcept;
    // Whether `c`, a live cell, is this bubble's cell: GetCell() == &c without the liveness lookup.
    [[nodiscard]] bool IsInCell(const Cell& c) const noexcept;
    // Sets the cell; a real cell also records the bubble in the save's level snapshot.
    void SetCell(Cell* cell);
    // Out of its cell: the cell forgets it and its snapshot record leaves the save's list.
    void SetEmpty();

    void SetSprite(std::string_view name);
    void SetScale(float scale);
    void ResetStatus();
    void ResetSearchStatus() noexcept {
        searched = false;
        searchRound = 0;
    }
    [[nodiscard]] bool IsRemoveable() const;
    [[nodiscard]] bool IsMoveable() const;
    [[nodiscard]] bool BubbleSwitchable() const;
    void SetColor(int color);
    void SetStandardBubbleImg();
    void SetColorBubble();
    void SetDragonBubble();
    void ChangeShootBubbleToSkillBubble(int skillColor);
    void ClearColorBubbleEffect();
    void StartCatAni();
    void StopCatAni();
    void StopCoverAni();
    // Idle again: effects stopped, looks reset, out of its cell; used by the pool.
    void Clear();
    // Counts the bubble's uses: a delayed step started for one use does nothing in a later one.
    [[nodiscard]] std::uint32_t Life() const noexcept { return m_life; }

    // --- leaving the board ---
    // Marked removed and out of its cell at once.
    void DirectRemove();
    // Out of its cell and back to the pool.
    void Delete();
    // Starts falling under physics (material by type) with a random push and spin.
    void Drop();
    void DropBubbleSetRandomVelocity();
    // The bump away from a hit at `startPos` (world); its end releases the board's bump count.
    void DoHitMove(Engine::Vec3 startPos);
    // Landed (in a bucket or below the view): body off, back to the pool.
    void BubbleInBucket();
    // A falling or flying bubble whose landing has not been counted yet.
    [[nodiscard]] bool Falling() const noexcept { return colliderEnabled; }
    // A reward shot: flies up as a trigger body and bursts after 0.8 to 1.6 s, calling `callback` first.
    void SetRewardShoot(std::function<void(Bubble*)> callback);
    void ShootBubbleSetRandomVelocity();
    // The score popup over the bubble; nothing for 0.
    void ShowBubbleScore(int score);
    void ShowRewardExplodeScore(int score);
    // The number the last popup showed, 0 when none did yet in this use.
    [[nodiscard]] int LastPopupScore() const noexcept { return m_lastPopup; }
    [[nodiscard]] Engine::Vec3 WorldPosition() const { return transform().position(); }

    // --- state changes of special bubbles used by the removal rules ---
    void RemoveIce();
    void RemoveChain(float delay);
    void RemoveCloud();
    void RemoveSmoke();
    void DestroySmoke();
    void ChangeCrystalBubbleToStandardBubble(int color);
    // A gift opens into a skill, charge-skill or add bubble in its own cell.
    void GenerateRandomGift();
    void ShowRemoveGiftBubbleEffect();
    void ShowSwitchBubbleBreakEffect();
    void ShowMaskBubbleBreakEffect();

    // --- the special bubbles' own change at the end of a turn ---
    // A thorn, or a switch that is open: a shot landing next to it is lost.
    [[nodiscard]] bool IsThorn() const;
    // A colour-changing bubble's turn; true when its colour changed.
    bool VaryChange();
    void SwitchSmoke();
    void SwitchStatus();
    void SwitchMaskStatus();
    void SwitchHideStatus();
    // The fuse goes out (true: the cannon fires now) or is lit (false).
    bool UpdateCannon();
    // The cannon's shot into the cell `pos` that lies in direction `dir` (0 left, then 60 degrees on each).
    void ShootBubble(GridPos pos, int dir);

    [[nodiscard]] Engine::CanvasGroup* CG() const;
    [[nodiscard]] const std::string& BubbleType() const noexcept { return _type; }
    void BubbleType(std::string type) {
        _kind = KindOf(type);
        _type = std::move(type);
    }
    // The type as decoded when it was set.
    [[nodiscard]] BubbleKind Kind() const noexcept { return _kind; }
    [[nodiscard]] int Color() const noexcept { return _color; }
    [[nodiscard]] const std::string& HideStatus() const noexcept { return hideStatus; }
    [[nodiscard]] const std::string& Skill() const noexcept { return skill; }
    [[nodiscard]] int LockGroup() const noexcept { return lockGroup; }
    void LockGroup(int group) noexcept { lockGroup = group; }
    [[nodiscard]] int Row() const noexcept { return row; }
    [[nodiscard]] int Col() const noexcept { return col; }
    [[nodiscard]] Engine::GameObject* Star() const { return star.Get(); }
    [[nodiscard]] int SmokeWidth() const noexcept { return smokeWidth; }
    [[nodiscard]] bool SmokeEnable() const noexcept { return smokeEnable; }
    void SmokeEnable(bool on) noexcept { smokeEnable = on; }
    [[nodiscard]] bool Alive() const noexcept { return alive; }
    void Alive(bool value) noexcept { alive = value; }
    [[nodiscard]] bool Searched() const noexcept { return searched; }
    void Searched(bool value) noexcept { searched = value; }
    [[nodiscard]] int SearchRound() const noexcept { return searchRound; }
    void SearchRound(int value) noexcept { searchRound = value; }
    [[nodiscard]] float RemoveDelayTM() const noexcept { return removeDelayTM; }
    void RemoveDelayTM(float value) noexcept { removeDelayTM = value; }
    [[nodiscard]] bool Passed() const noexcept { return passed; }
    void Passed(bool value) noexcept { passed = value; }
    [[nodiscard]] bool Removed() const noexcept { return removed; }
    void Removed(bool value) noexcept { removed = value; }
    [[nodiscard]] bool HitMoveSearched() const noexcept { return hitMoveSearched; }
    void HitMoveSearched(bool value) noexcept { hitMoveSearched = value; }
    [[nodiscard]] bool HitMove() const noexcept { return hitMove; }
    void HitMove(bool value) noexcept { hitMove = value; }
    [[nodiscard]] bool SkillRemove() const noexcept { return skillRemove; }
    void SkillRemove(bool value) noexcept { skillRemove = value; }
    [[nodiscard]] const std::shared_ptr<BubbleCellData>& CellData() const noexcept { return _bubbleCellData; }
    // The picture the bubble shows now ("" for none), for tests and the level screen's checks.
    [[nodiscard]] const std::string& SpriteKey() const noexcept { return m_spriteKey; }
    [[nodiscard]] const std::string& OverlaySpriteKey() const noexcept { return m_overlayKey; }

private:
    void FindParts();

    Framework::EventSubscriptions m_teachEvents;
    void ResetLooks();
    void ApplyColourRange(const BubbleCode& code);
    void ApplySkill(std::string_view skillName, std::string_view standbyState);
    void ApplySpecial(const BubbleCode& code);
    void ApplyOverlay(const BubbleOverlay& overlay);
    [[nodiscard]] int ResolveColour(const BubbleCode& code);
    Engine::Routine CatAniRoutine();
    Engine::Routine WaitDelete(std::function<void(Bubble*)> callback);
    void StartBody(const Engine::PhysicsMaterial& material, bool trigger);
    // A copy of a break effect where the bubble stands, gone after 1 s.
    void BreakEffect(const std::shared_ptr<const Engine::Template>& item);
    // Takes the type, colour and looks of a code without leaving the cell (a gift opening).
    void BecomeCode(int code);

    Engine::WeakRef<Cell> cell;
    std::shared_ptr<BubbleCellData> _bubbleCellData = std::make_shared<BubbleCellData>();
    std::string _type;
    BubbleKind _kind = BubbleKind::Unknown;
    int _color = 0;
    std::string hideStatus = "Off";
    bool alive = false;
    bool searched = false;
    int searchRound = 0;
    float removeDelayTM = 0.0f;
    bool passed = false;
    bool removed = false;
    bool hitMoveSearched = false;
    bool hitMove = false;
    std::string skill;
    int lockGroup = -1;
    bool skillRemove = false;
    int row = -1;
    int col = -1;
    int smokeWidth = 0;
    bool smokeEnable = false;
    Engine::WeakRef<Engine::GameObject> star;
    Engine::RoutineId catAniCoro{};
    Engine::Sequence coverSeq;
    Engine::Sequence switchSeq;
    Engine::Sequence hitMoveSeq;
    std::string m_spriteKey;
    std::string m_overlayKey;
    Engine::RoutineId m_waitDelete{};
    std::uint32_t m_life = 0;
    int m_lastPopup = 0;
};

} // namespace Korvani::Plinthra
