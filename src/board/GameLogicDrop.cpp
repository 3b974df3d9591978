// The drop pass after a turn's removals, falling bubbles and the buckets they land in, the dragon egg's blast.
#include "board/GameLogic.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/BubbleTypes.h"
#include "board/Cell.h"
#include "board/GameLogicShared.h"
#include "forms/MaskForm.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <memory>

namespace Korvani::Plinthra {
using GameLogicShared::ChangesEveryTurn;
using GameLogicShared::PlaySound;
namespace BT = BubbleTypes;

// --- dropping and buckets ---

void GameLogic::FindConnectedBubbles(int row, int col) {
    BoardSnapshot board(*this);
    FindConnectedBubbles(board, row, col);
}

void GameLogic::FindConnectedBubbles(BoardSnapshot& board, int row, int col) {
    if (board.Unpassed(row, col) == nullptr) {
        return;
    }
    // Every place taken pushes at most six, so the stack never outgrows this; each push is written and kept
    // only where the neighbour is open, without a branch to mispredict.
    const auto stack = std::make_unique_for_overwrite<std::uint32_t[]>(6 * board.PlaceCount() + 8);
    // The bubbles' own marks are set after the walk, in one run of independent writes: nothing reads them
    // meanwhile, and a write into each bubble on the way stalls the walk.
    std::vector<Bubble*> marked;
    marked.reserve(board.PlaceCount());
    const std::uint8_t* open = board.Open();
    constexpr int W = BoardSnapshot::kStride;
    // The six neighbours as offsets, for a wide row and for a narrow one, in the order they are pushed (so
    // they are taken in reverse).
    static constexpr int kWide[6] = {-W, -W - 1, 1, -1, W, W - 1};
    static constexpr int kNarrow[6] = {-W + 1, -W, 1, -1, W + 1, W};
    std::size_t top = 0;
    stack[top++] = static_cast<std::uint32_t>(BoardSnapshot::Index(row, col));
    // The colour set keeps each colour once, so it is told of a colour only the first time the walk meets it.
    std::uint32_t coloursMet = 0;
    while (top > 0) {
        const std::size_t p = stack[--top];
        if (open[p] == 0) {
            continue;
        }
        board.MarkPassedAt(p);
        const int color = board.ColorAt(p);
        if (color >= 1 && color <= Config::BUBBLE_COLOR && (coloursMet & (1u << color)) == 0) {
            coloursMet |= 1u << color;
            m_colors.AddBoardColor(color);
        }
        Bubble* b = board.BubbleAt(p);
        const BubbleKind kind = board.KindAt(p);
        if (kind == BubbleKind::Cloud || kind == BubbleKind::ColorCloud) {
            AddToSet(_passedCloudBubble, b);
        } else {
            ++_findConnectedBubbleNum;
        }
        marked.push_back(b);
        const int* around = IsWideRow(BoardSnapshot::RowOf(p)) ? kWide : kNarrow;
        for (int k = 0; k < 6; ++k) {
            const auto next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(p) + around[k]);
            stack[top] = static_cast<std::uint32_t>(next);
            top += open[next];
        }
    }
    for (Bubble* b : marked) {
        b->Passed(true);
    }
}

void GameLogic::DropUnconnectedBubbles() {
    if (m_turn.RemovalsPending()) {
        _droppingBubble = false;
        return;
    }
    m_colors.ClearSet();
    std::vector<Bubble*> d;
    // The searches only mark bubbles; no cell changes until the cut-off clouds below are deleted.
    BoardSnapshot board(*this);
    auto search = [this, &d, &board](int row, int col) {
        _passedCloudBubble.clear();
        _findConnectedBubbleNum = 0;
        FindConnectedBubbles(board, row, col);
        if (_findConnectedBubbleNum == 0) {
            for (Bubble* cloudBubble : _passedCloudBubble) {
                AddToSet(d, cloudBubble);
            }
        }
    };
    for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
        if (board.At(0, c) != nullptr) {
            search(0, c);
        }
    }
    for (const auto& ref : cloudBubbleList) {
        Cell* cell = ref.Get();
        Bubble* b = cell != nullptr ? cell->GetBubble() : nullptr;
        if (b != nullptr && (b->Kind() == BubbleKind::Cloud || b->Kind() == BubbleKind::ColorCloud) && !b->Removed() &&
            !b->Passed()) {
            search(cell->Row(), cell->Col());
        }
    }
    for (Bubble* cloudBubble : d) {
        if (cloudBubble->HitMove()) {
            cloudBubble->HitMove(false);
            (void)m_turn.ReleaseMove();
        }
        const int s = Config::CloudBubbleScore * (_combo + 1);
        AddScore(s);
        cloudBubble->ShowBubbleScore(s);
        cloudBubble->RemoveCloud();
        cloudBubble->Delete();
    }
    m_colors.ClearSet();
    // With no cloud cut off, nothing changed since the snapshot but the passed marks it holds as well.
    const bool unchanged = d.empty() && board.Rows() == static_cast<int>(_bubbleInfo.size());
    bool dropped = false;
    // As in the search, each colour is told to the set once, but only until the first drop: what a drop
    // sets off may change the set.
    std::uint32_t coloursMet = 0;
    auto addColour = [this, &coloursMet, &dropped](int color) {
        if (dropped) {
            m_colors.AddBoardColor(color);
        } else if (color >= 1 && color <= Config::BUBBLE_COLOR && (coloursMet & (1u << color)) == 0) {
            coloursMet |= 1u << color;
            m_colors.AddBoardColor(color);
        }
    };
    for (int r = 0; r < static_cast<int>(_bubbleInfo.size()); ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            Bubble* b = nullptr;
            // A drop or removal may touch others, so from the first one on the board is read afresh.
            if (unchanged && !dropped) {
                b = board.At(r, c);
                if (b != nullptr && (!board.AliveAt(r, c) || board.PassedAt(r, c))) {
                    addColour(board.ColorAt(r, c));
                    continue;
                }
            } else {
                // The snapshot's cells are still the board's: only bubbles left their cells since it was taken.
                Cell* cell = r < board.Rows() ? board.CellAt(r, c) : GetCell(r, c);
                b = cell != nullptr ? cell->GetBubble() : nullptr;
                if (b != nullptr && (!b->Alive() || b->Passed())) {
                    addColour(b->Color());
                    continue;
                }
            }
            if (b == nullptr) {
                continue;
            }
            dropped = true;
            if (b->HideStatus() == BT::StatusOff) {
                DropBubble(b);
            } else {
                DirectRemove(b, "");
            }
        }
    }
    m_turn.ClearRemovals();
    if (unchanged && !dropped) {
        // The board is still the snapshot's, so its copies list the bubbles the turn changes.
        std::vector<Bubble*> changing;
        for (int r = 0; r < board.Rows(); ++r) {
            for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
                if (board.At(r, c) != nullptr && ChangesEveryTurn(board.KindAt(r, c))) {
                    changing.push_back(board.At(r, c));
                }
            }
        }
        UpdateVaryAndSpecialBubblesIn(changing);
    } else {
        UpdateVaryAndSpecialBubbles();
    }
    UpdateShootBubbleColor();
    AddCombo();
    CheckGameWin();
    if (_hitEmptySkillBubble) {
        _hitEmptySkillBubble = false;
        FireEvent(GameFormEmptyAllSkillsEventArgs::Acquire());
    }
    if (HasBubble() && m_turn.Moving() == 0) {
        MoveBubbles();
    }
    _droppingBubble = false;
}

void GameLogic::DropBubble(Bubble* bubble) {
    bubble->Alive(false);
    if (bubble->HitMove()) {
        bubble->HitMove(false);
        Engine::Tweens::Kill(bubble->gameObject());
        DecreaseBubbleMoveCount();
    }
    const BubbleKind kind = bubble->Kind();
    auto scoreNow = [this, bubble](int base) {
        const int s = base * (_combo + 1);
        AddScore(s);
        bubble->ShowBubbleScore(s);
    };
    switch (kind) {
    case BubbleKind::Animal: {
        scoreNow(Config::AnimalBubbleScore);
        PlaySound(UISoundId::AnimalRescued);
        SpawnEffect(shine2, bubble->gameObject()->parent(), bubble->transform().localPosition, 1.0f);
        auto* e = GameFormCollectAnimalEventArgs::Acquire();
        e->pos = bubble->WorldPosition();
        FireEvent(e);
        if (_levelData.TargetType() == GameTargetType::Pet) {
            m_turn.AddCollecting();
        }
        bubble->Delete();
        return;
    }
    case BubbleKind::Cloud:
    case BubbleKind::ColorCloud:
        scoreNow(Config::CloudBubbleScore);
        bubble->RemoveCloud();
        bubble->Delete();
        return;
    case BubbleKind::Ice:
        bubble->RemoveIce();
        break;
    case BubbleKind::Chain:
        scoreNow(Config::ChainBubbleScore);
        bubble->RemoveChain(0.0f);
        break;
    case BubbleKind::Lock:
        scoreNow(Config::LockBubbleScore);
        bubble->RemoveChain(0.0f);
        break;
    case BubbleKind::Smoke:
        bubble->DestroySmoke();
        break;
    default:
        break;
    }
    bubble->Drop();
    m_turn.AddFall();
    m_falling.emplace_back(bubble);
    bubble->SetEmpty();
}

void GameLogic::BubbleInBucket(Bubble* bubble, int addScore) {
    // A fall lands once: a second trigger or the below-the-view check finds it landed already.
    if (bubble == nullptr || !bubble->Falling()) {
        return;
    }
    m_turn.ReleaseFall();
    ChargeSkill(bubble->Color());
    AddScore(addScore);
    bubble->BubbleInBucket();
    std::erase_if(m_falling, [bubble](const auto& ref) { return ref.Get() == nullptr || ref.Is(bubble); });
    CheckGameWin();
    CheckGameFinish();
}

void GameLogic::MoveBubbles() {
    if (m_turn.RemovalsPending()) {
        return;
    }
    MaskForm::Show();
    FireEvent(GameFormMoveBubbleEventArgs::Acquire());
}

void GameLogic::DecreaseBubbleMoveCount() {
    if (m_turn.ReleaseMove()) {
        MoveBubbles();
    }
}

void GameLogic::ResetCurrentRowTotal() {
    _currentRowTotal = GetTotalRowNum();
}

void GameLogic::DragonEggRemove(int row, int col) {
    PlaySound(UISoundId::DragonEggBlast);
    int r0 = 0;
    for (int r = row + 4; r >= 0; --r) {
        bool occupied = false;
        for (int c = 0; c < Config::GAME_MAX_COL && !occupied; ++c) {
            const Bubble* b = GetBubble(r, c);
            occupied = b != nullptr && b->HideStatus() == BT::StatusOff;
        }
        if (occupied) {
            r0 = r;
            break;
        }
    }
    if (Bubble* egg = GetBubble(row, col)) {
        DirectRemove(egg, "");
    }
    FireEvent(GameFormShowPhoenixEventArgs::Acquire());
    for (int r = r0; r >= std::max(row - 4, 0); --r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            Bubble* b = GetBubble(r, c);
            if (b == nullptr || b->HideStatus() != BT::StatusOff) {
                continue;
            }
            m_turn.AddRemoval();
            Engine::WeakRef<Bubble> ref = b;
            const std::uint32_t life = b->Life();
            LevelDelay(
                static_cast<float>(r0 - r) * 0.08f,
                [this, ref, life] {
                    Bubble* target = ref.Get();
                    if (target != nullptr && target->Life() == life && target->GetCell() != nullptr &&
                        target->HideStatus() == BT::StatusOff) {
                        if (target->Kind() == BubbleKind::Lock) {
                            RemoveChain(target);
                            DoRemoveBubble(target, true, false, "skillRemoveBubble", false);
                        } else if (target->IsRemoveable()) {
                            target->Removed(true);
                            DoRemoveBubble(target, true, false, "dragonEggRemove", false);
                        }
                    }
                    DecRemoveCount();
                    CheckRemoveCount();
                },
                true);
        }
    }
}

} // namespace Korvani::Plinthra
