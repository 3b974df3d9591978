// The board's four colour skills (fire, flash, ice, wind) and the in-level boosters that change the ready
// bubble. Every delayed step raises the pending-removal count when it is scheduled and releases it when it
// runs, so the last one settles the shot.
#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/BubbleTypes.h"
#include "board/Cell.h"
#include "board/GameLogic.h"
#include "forms/MaskForm.h"
#include "frame/BoosterId.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "platform/templates/Template.h"
#include "platform/timer/Timers.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

namespace {

namespace BT = BubbleTypes;

void PlaySkillSound(UISoundId id) {
    (void)SoundExtension::PlayUISound(GameEntry::Sound, id);
}

// The column one step up or down a diagonal starts from: odd rows sit half a cell to the right.
int DiagonalBase(int row, int col) {
    // Gives one base for both row kinds, so a dCol of -1 is the nearer left cell and 0 the nearer
    // right one. From column 4 a wide row steps to columns 3 and 4, a narrow row to 4 and 5.
    return BoardGrid::IsWideRow(row) ? col : col + 1;
}

struct CellStep {
    int dRow;
    int dCol;
    // Needed only when dRow is odd: two rows away the offset is the same again, so those steps
    // count from col.
    bool diagonal; // the column is counted from DiagonalBase, else from col
    // 0 is the centre, 1 the inner ring that burns at once, 2 the outer ring that follows 0.18 s
    // later. The flash steps leave it at 0, and FlashRemove doesn't read it.
    int layer;
};

// The fire's nineteen cells, in the order the rings light up.
constexpr std::array<CellStep, 19> kFireSteps{{
    {0, 0, false, 0},  {-1, -1, true, 1}, {-2, -1, false, 2}, {-1, -2, true, 2}, {-2, 0, false, 2},
    {1, -1, true, 1},  {2, -1, false, 2}, {1, -2, true, 2},   {2, 0, false, 2},  {-1, 0, true, 1},
    {-2, 1, false, 2}, {-1, 1, true, 2},  {1, 0, true, 1},    {2, 1, false, 2},  {1, 1, true, 2},
    {0, -1, false, 1}, {0, -2, false, 2}, {0, 1, false, 1},   {0, 2, false, 2},
}};

// The flash's twelve cells: one and two steps along each of the six directions.
constexpr std::array<CellStep, 12> kFlashSteps{{
    {-1, -1, true, 0},
    {-2, -1, false, 0},
    {-1, 0, true, 0},
    {-2, 1, false, 0},
    {1, -1, true, 0},
    {2, -1, false, 0},
    {1, 0, true, 0},
    {2, 1, false, 0},
    {0, -1, false, 0},
    {0, -2, false, 0},
    {0, 1, false, 0},
    {0, 2, false, 0},
}};

// The result may lie off the board; GetCell and GetBubble do the lookup, and callers must allow
// for null. The step {-1, -1, true} from a narrow (5, 4) gives (4, 4).
GridPos StepFrom(int row, int col, const CellStep& step) {
    const int base = step.diagonal ? DiagonalBase(row, col) : col;
    return {row + step.dRow, base + step.dCol};
}

void DestroyLater(Engine::GameObject* object, double seconds) {
    if (object == nullptr) {
        return;
    }
    // The timer holds the object weakly, so an effect that is destroyed before the delay ends is
    // simply skipped.
    Engine::WeakRef<Engine::GameObject> ref = object;
    Engine::Timers::After(seconds, [ref] {
        if (auto* o = ref.Get()) {
            Engine::GameObject::Destroy(o);
        }
    });
}

} // namespace

// Entry point for a skill hit directly or reached by another skill, so it can be re-entered
// through FlashRemove and SkillRemoveBubble. Each branch retypes the bubble to a plain one, here
// or in its remove method, before other cells are touched; without that, two neighbouring skills
// would keep setting each other off.
void GameLogic::ProcessSkillBubble(int row, int col) {
    Bubble* b = GetBubble(row, col);
    if (b == nullptr) {
        return;
    }
    _skillUsed = true;
    const std::string skill = b->Skill();
    if (skill == "fire") {
        PlaySkillSound(UISoundId::SkillFire);
        Cell* cell = GetCell(row, col);
        // The centre position is what FireCell measures its flame angles from, so the cell is
        // preferred and the bubble's own position is only the fallback.
        FireRemove(row, col, cell != nullptr ? cell->transform().position() : b->WorldPosition());
    } else if (skill == "wind") {
        PlaySkillSound(UISoundId::SkillWind);
        b->BubbleType(std::string(BT::BUBBLE));
        WindRemove(row, col);
    } else if (skill == "ice") {
        PlaySkillSound(UISoundId::SkillIce);
        IceRemove(row, col);
    } else if (skill == "flash") {
        PlaySkillSound(UISoundId::SkillFlash);
        b->BubbleType(std::string(BT::BUBBLE));
        // The flash works by colour matching: its own bubble takes colour 2 here, the reached ones
        // take it in FlashRemove, and the match on colour 2 later removes them together.
        b->SetColor(2);
        FlashRemove(row, col);
    } else {
        DebugUtils::LogError(DebugType::Battle, "a skill bubble at " + std::to_string(row) + "," + std::to_string(col) +
                                                    " has no known skill \"" + skill + "\"");
    }
}

// Does nothing without a ready bubble or when the colour is not a skill colour. The bubble is
// changed before the event goes out, so listeners find it in its new state.
void GameLogic::ChangeShootBubbleToSkillBubble(int color) {
    Bubble* ready = _readyBubble.Get();
    if (ready == nullptr || !SkillColor::IsSkill(color)) {
        return;
    }
    ready->ChangeShootBubbleToSkillBubble(color);
    auto* e = GameFormUpdateReadyBubbleEventArgs::Acquire();
    e->color = color;
    FireEvent(e);
    PlaySkillSound(UISoundId::SkillBubbleReady);
}

// --- fire ---

void GameLogic::FireRemove(int row, int col, Engine::Vec3 centerPos) {
    for (const CellStep& step : kFireSteps) {
        FireRemoveBubble(StepFrom(row, col, step), centerPos, step.layer);
    }
}

// Raises the count once per existing cell, even an empty one, and each path below releases it
// exactly once. The rings clear at 0.33 s and 0.51 s, the centre last at 0.6 s.
void GameLogic::FireRemoveBubble(int row, int col, Engine::Vec3 centerPos, int layer) {
    Cell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return;
    }
    m_turn.AddRemoval();
    if (layer != 0) {
        FireCell(cell, centerPos, layer == 1 ? 0.0f : 0.18f);
        return;
    }
    Bubble* bubble = cell->GetBubble();
    if (bubble != nullptr) {
        bubble->BubbleType(std::string(BT::BUBBLE));
    }
    Engine::WeakRef<Bubble> ref = bubble;
    // The life number is stored beside the weak reference because a live object alone does not
    // prove it is still the bubble that was hit; a changed number makes the timer leave it alone.
    const std::uint32_t life = bubble != nullptr ? bubble->Life() : 0;
    LevelDelay(
        0.6f,
        [this, ref, life] {
            // The same order is used in every timed step: release, remove, then check. A removal
            // may set off another skill that raises the count, so checking before it could settle
            // the shot too early.
            DecRemoveCount();
            // Another skill may have taken the bubble meanwhile.
            if (Bubble* b = ref.Get(); b != nullptr && b->Life() == life && b->GetCell() != nullptr) {
                DoRemoveBubble(b, true, false, "fireRemoveBubble", true);
            }
            CheckRemoveCount();
        },
        false);
}

// The caller must have raised the count already; the second timer releases it. The effect is
// created at once but stays inactive until its ring's delay has passed.
void GameLogic::FireCell(Cell* cell, Engine::Vec3 centerPos, float delay) {
    Engine::GameObject* effect = nullptr;
    if (fireEff) {
        effect = fireEff->Instantiate(cell->gameObject());
        effect->SetActive(false);
        const Engine::Vec3 here = cell->transform().position();
        const float dx = here.x - centerPos.x;
        const float dy = here.y - centerPos.y;
        // The angle is measured from straight up, and dy of 0 is kept out of the division.
        // Up-right (1, 1) gives a = 45 and a turn of -45; down-right (1, -1) gives a = -45 and 180
        // + 45 = 225.
        float a = dy == 0.0f ? 0.0f : std::atan(dx / dy) * 180.0f / std::numbers::pi_v<float>;
        if (a == 0.0f) {
            // Reached for cells straight beside, above or below the centre. A cell to the right
            // gets 90 and so a turn of -90, while one straight below keeps 0 and is turned by 180.
            a = dx > 0.0f ? 90.0f : dx < 0.0f ? -90.0f : 0.0f;
        }
        effect->transform().localRotation = dy < 0.0f ? 180.0f - a : -a;
    }
    Engine::WeakRef<Engine::GameObject> fx = effect;
    // Row and column are kept instead of the bubble, so the timer acts on whatever the cell holds
    // at that moment.
    const int row = cell->Row();
    const int col = cell->Col();
    LevelDelay(
        delay,
        [fx] {
            if (auto* o = fx.Get()) {
                o->SetActive(true);
            }
        },
        false);
    LevelDelay(
        delay + 0.33f,
        [this, fx, row, col] {
            DecRemoveCount();
            SkillRemoveBubble(row, col);
            CheckRemoveCount();
            if (auto* o = fx.Get()) {
                Engine::GameObject::Destroy(o);
            }
        },
        false);
}

// --- wind ---

void GameLogic::WindRemove(int row, int col) {
    Cell* cell = GetCell(row, col);
    if (Bubble* b = GetBubble(row, col); b != nullptr && b->HideStatus() == BT::StatusOff) {
        DoRemoveBubble(b, true, false, "windRemove", true);
    }
    SpawnEffect(windEff, cell != nullptr ? cell->gameObject() : nullptr, {}, 0.65f);
    const bool wide = IsWideRow(row);
    for (int i = 0; i < 8; ++i) {
        // The sweep starts one row past the bubble and runs towards row 0: from row 4 it visits 5,
        // 4, 3 and so on to -2. Negative rows remove nothing but still release their count.
        const int r = row + 1 - i;
        m_turn.AddRemoval();
        // The last step lowers the mask that the sweep holds.
        LevelDelay(
            static_cast<float>(i + 1) * 0.06f,
            [this, r, row, col, wide] {
                DecRemoveCount();
                if (r >= 0) {
                    SkillRemoveBubble(r, col);
                    // Rows an odd distance away are offset by half a cell, so the column there
                    // touches two cells: col and col - 1 from a wide row, col and col + 1 from a
                    // narrow one. The test against 0 also holds for negative differences.
                    if ((r - row) % 2 != 0) {
                        SkillRemoveBubble(r, wide ? col - 1 : col + 1);
                    }
                }
                CheckRemoveCount();
            },
            i == 7);
    }
}

// --- ice ---

void GameLogic::IceRemove(int row, int col) {
    Bubble* skill = GetBubble(row, col);
    if (skill == nullptr) {
        return;
    }
    skill->BubbleType(std::string(BT::BUBBLE));
    m_turn.AddRemoval();
    // Marked as removed at once, so SkillRemoveBubble passes over it if another skill crosses the
    // cell; the timer below does the real removal after 1 s.
    skill->Removed(true);
    Engine::WeakRef<Bubble> ref = skill;
    const std::uint32_t life = skill->Life();
    LevelDelay(
        1.0f,
        [this, ref, life] {
            DecRemoveCount();
            if (Bubble* b = ref.Get();
                b != nullptr && b->Life() == life && b->GetCell() != nullptr && b->HideStatus() == BT::StatusOff) {
                DirectRemove(b, "");
            }
            CheckRemoveCount();
        },
        true);
    // Both loops run outwards from the skill at the same pace, the nearest cells at 0.1 s and each
    // further one 0.05 s later. Empty cells are skipped without raising the count.
    for (int k = 1; col + k <= Config::GAME_MAX_COL - 1; ++k) {
        if (Bubble* b = GetBubble(row, col + k)) {
            m_turn.AddRemoval();
            IceRemoveBubble(b, static_cast<float>(k + 1) * 0.05f);
        }
    }
    for (int k = 1; col - k >= 0; ++k) {
        if (Bubble* b = GetBubble(row, col - k)) {
            m_turn.AddRemoval();
            IceRemoveBubble(b, static_cast<float>(k + 1) * 0.05f);
        }
    }
}

// The caller raises the count for each call, and the timer here releases it.
void GameLogic::IceRemoveBubble(Bubble* bubble, float delay) {
    Engine::GameObject* effect = nullptr;
    if (iceEff) {
        // Placed under the bubble's parent, not the bubble, so the effect can outlast the removal;
        // the shared parent is also why the local position can be copied as it is.
        effect = iceEff->Instantiate(bubble->gameObject()->parent());
        effect->transform().localPosition = bubble->transform().localPosition;
        effect->SetActive(false);
    }
    Engine::WeakRef<Engine::GameObject> fx = effect;
    const int row = bubble->Row();
    const int col = bubble->Col();
    LevelDelay(
        delay,
        [this, fx, row, col] {
            if (auto* o = fx.Get()) {
                o->SetActive(true);
            }
            DecRemoveCount();
            SkillRemoveBubble(row, col);
            CheckRemoveCount();
            DestroyLater(fx.Get(), 0.6);
        },
        false);
}

// --- flash ---

void GameLogic::FlashRemove(int row, int col) {
    Cell* cell = GetCell(row, col);
    SpawnEffect(flashEff, cell != nullptr ? cell->gameObject() : nullptr, {}, 0.34f);
    // Raised before the chained skills run, to keep the shot open while the recoloured bubbles
    // wait for their match.
    m_turn.AddRemoval();
    std::vector<Bubble*> reached;
    for (const CellStep& step : kFlashSteps) {
        AddToSet(reached, GetBubble(StepFrom(row, col, step)));
    }
    for (Bubble* b : reached) {
        // An earlier skill in this list may already have taken it.
        if (b->GetCell() == nullptr) {
            continue;
        }
        if (b->Kind() == BubbleKind::Skill) {
            ProcessSkillBubble(b->Row(), b->Col());
        } else if (IsFlashableBubble(b)) {
            b->SkillRemove(true);
            b->SetColor(2);
        }
    }
    // Looked up again after the loop, since a chained skill may have taken the centre bubble. The
    // reference is then empty, yet the timer still runs the match and releases the count.
    Engine::WeakRef<Bubble> ref = GetBubble(row, col);
    const std::uint32_t life = ref.Get() != nullptr ? ref.Get()->Life() : 0;
    LevelDelay(
        0.6f,
        [this, ref, life, row, col] {
            DecRemoveCount();
            RemoveMatchBubbles(row, col, 2, 3);
            // Covers the case where the match left the flash bubble on the board.
            if (Bubble* b = ref.Get(); b != nullptr && b->Life() == life && b->GetCell() != nullptr) {
                DirectRemove(b, "");
            }
            CheckRemoveCount();
        },
        false);
}

// Decides by exclusion: a kind not listed here, including one added later, can be recoloured,
// except a hidden bubble whose status is on.
bool GameLogic::IsFlashableBubble(const Bubble* bubble) {
    if (bubble == nullptr) {
        return false;
    }
    switch (bubble->Kind()) {
    case BubbleKind::Iron:
    case BubbleKind::Thorn:
    case BubbleKind::Skill:
    case BubbleKind::Crystal:
    case BubbleKind::Add:
    case BubbleKind::Dec:
    case BubbleKind::Color:
    case BubbleKind::Dragon:
    case BubbleKind::Gift:
    case BubbleKind::Cannon:
    case BubbleKind::Death:
    case BubbleKind::Switch:
    case BubbleKind::ChargeSkill:
        return false;
    default:
        break;
    }
    return !(bubble->Kind() == BubbleKind::Hide && bubble->HideStatus() == BT::StatusOn);
}

// Works on the cell at once and leaves the count to the caller. The order of the tests matters:
// skills and gifts are handled before the removable test, which could otherwise hold them back.
void GameLogic::SkillRemoveBubble(int row, int col) {
    Bubble* b = GetBubble(row, col);
    if (b == nullptr || b->Removed() || b->HideStatus() == BT::StatusOn) {
        return;
    }
    if (b->Kind() == BubbleKind::Skill) {
        ProcessSkillBubble(row, col);
        return;
    }
    if (b->Kind() == BubbleKind::Gift) {
        GenerateRandomGift(b);
        return;
    }
    // A plain bubble in a lock group stays; only the lock itself, handled below, has its chain
    // removed along with it.
    if (!b->IsRemoveable() || (b->Kind() == BubbleKind::Bubble && b->LockGroup() != -1)) {
        return;
    }
    b->SkillRemove(true);
    if (b->Kind() == BubbleKind::Lock) {
        RemoveChain(b);
        DoRemoveBubble(b, true, false, "skillRemoveBubble", true);
    } else {
        DoRemoveBubble(b, true, false, "skillRemoveBubble", false);
    }
}

// --- boosters on the ready bubble ---

void GameLogic::SetColorBubble() {
    Bubble* ready = _readyBubble.Get();
    if (ready == nullptr) {
        return;
    }
    // The flag is set only once a ready bubble is known to exist, so a call without one doesn't
    // count the booster as used.
    ColorBallUsed = true;
    ready->SetColorBubble();
    auto* e = GameFormUpdateReadyBubbleEventArgs::Acquire();
    e->color = -1;
    FireEvent(e);
}

void GameLogic::SetDragonBubble() {
    Bubble* ready = _readyBubble.Get();
    if (ready == nullptr) {
        return;
    }
    DragonEggUsed = true;
    ready->SetDragonBubble();
    auto* e = GameFormUpdateReadyBubbleEventArgs::Acquire();
    e->color = -1;
    FireEvent(e);
}

bool GameLogic::BubbleSwitchable() const {
    const Bubble* ready = _readyBubble.Get();
    return ready != nullptr && ready->BubbleSwitchable();
}

} // namespace Korvani::Plinthra
