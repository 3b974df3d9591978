// Shot resolution and matching: attaching the shot, the specials next to it, the colour match and the bump.
#include "board/GameLogic.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/BubbleTypes.h"
#include "board/Cell.h"
#include "board/GameLogicShared.h"
#include "frame/BoosterId.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRBooster.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/FrameworkComponent.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"

#include <algorithm>
#include <array>

namespace Korvani::Plinthra {
using GameLogicShared::PlaySound;

// --- helpers of the shot ---

std::vector<Bubble*> GameLogic::HitOrderNeighbours(int row, int col) const {
    static constexpr std::array<Neighbour, 6> kHitOrder{Neighbour::LeftUp,   Neighbour::RightUp, Neighbour::RightDown,
                                                        Neighbour::LeftDown, Neighbour::Left,    Neighbour::Right};
    std::vector<Bubble*> list;
    for (const Neighbour n : kHitOrder) {
        // A side without a bubble gives null, and the callers use the list's entries unchecked, so
        // no null may get into it.
        AddToSet(list, NeighbourBubble(row, col, n));
    }
    return list;
}

void GameLogic::ResetBubbleStatus() {
    for (const auto& rowCells : _bubbleInfo) {
        for (const auto& ref : rowCells) {
            if (Cell* cell = ref.Get()) {
                cell->ResetBubbleStatus();
            }
        }
    }
}

// Must run before a walk that tests Searched, as RemoveChain does; marks left by an earlier search
// would cut the new one short.
void GameLogic::ResetBubbleSearchStatus() {
    for (const auto& rowCells : _bubbleInfo) {
        for (const auto& ref : rowCells) {
            if (Cell* cell = ref.Get()) {
                cell->ResetBubbleSearchStatus();
            }
        }
    }
}

// --- shot resolution ---

void GameLogic::AttachShootBubble(int row, int col) {
    // Puts the shot on the board and settles its effect by the first case that fits: dragon egg,
    // colour ball, fired skill, then a plain shot. The first three return before the colour match
    // and the combo reset.
    Bubble* shot = _shootingBubble.Get();
    if (shot == nullptr) {
        return;
    }
    // Odd rows have no twelfth cell: a shot resting there takes the last cell of its row.
    if (!IsWideRow(row) && col == Config::GAME_MAX_COL - 1) {
        col = Config::GAME_MAX_COL - 2;
    }
    shot->gameObject()->SetActive(true);
    SetBubble(row, col, shot);
    shot->Searched(false);
    ResetBubbleStatus();
    // Cleared for each shot, since the plain path below may skip the match and still reads the
    // flag.
    bubbleMatched = false;
    Cell* cell = GetCell(row, col);
    Engine::GameObject* cellObject = cell != nullptr ? cell->gameObject() : nullptr;

    if (DragonEggUsed) {
        // Cleared at once, so the egg works for one shot although its blast comes a second later.
        DragonEggUsed = false;
        SpawnEffect(dragonEggLightEff, cellObject, {}, 1.0f);
        PlaySound(UISoundId::DragonEggLand);
        LevelDelay(
            1.0f,
            [this, row, col] {
                // The callback keeps the cell's place and not the bubble, so it needs nothing of
                // the shot to be alive by then. Loose bubbles drop after the blast has made its
                // holes.
                DragonEggRemove(row, col);
                DropUnconnectedBubbles();
                AddCombo();
            },
            true);
        LogBoosterUse(BoosterId::DragonEgg);
        return;
    }
    if (ColorBallUsed) {
        PlaySound(UISoundId::ColorBallHit);
        SpawnEffect(shineColorEff, cellObject, {}, 1.1f);
        _hitDeathBubble = FindHitDeathBubble(row, col);
        _hitEmptySkillBubble = FindHitEmptySkillBubble(row, col);
        (void)FindHitSmokeBubble(row, col);
        (void)FindHitCloudBubble(row, col);
        // Skill neighbours are noted before the colour groups go and exploded after them;
        // ExplodeSkillBubbles passes over those removed in between.
        const bool skills = FindHitSkillBubble(row, col);
        ProcessColorBubble(row, col);
        if (skills) {
            ExplodeSkillBubbles();
        }
        AddCombo();
        LogBoosterUse(BoosterId::ColorBall);
        return;
    }
    // A fired skill needs no match, and the combo grows whatever it hits.
    if (shot->Kind() == BubbleKind::Skill) {
        _hitEmptySkillBubble = FindHitEmptySkillBubble(row, col);
        ProcessSkillBubble(row, col);
        AddCombo();
        if (FindHitSkillBubble(row, col)) {
            ExplodeSkillBubbles();
        }
        return;
    }

    // A skill bubble next to the shot takes the place of the colour match. Otherwise three of a
    // colour are needed, the shot included, so two touching neighbours are enough.
    const bool a = FindHitSkillBubble(row, col);
    if (a) {
        ExplodeSkillBubbles();
    } else {
        RemoveMatchBubbles(row, col, shot->Color(), 3);
    }
    _hitDeathBubble = FindHitDeathBubble(row, col);
    _hitEmptySkillBubble = FindHitEmptySkillBubble(row, col);
    (void)FindHitSmokeBubble(row, col);
    const bool b = FindHitCloudBubble(row, col);
    const bool t = HasThornNearBy(row, col);
    // The combo is reset after the match, because RemoveMatchBubbles multiplies its bonus by it.
    if (!a && !b && !bubbleMatched) {
        Combo(0);
        PlaySound(UISoundId::ShotMiss);
    }
    DoBubbleHitMove(row, col);
    // A shot that touched one of these specials or a thorn is used up, unless the match has
    // already taken it. After a plain miss it stays on the board.
    if (a || b || _hitDeathBubble || _hitEmptySkillBubble || t) {
        if (!shot->Removed() && shot->GetCell() != nullptr) {
            DirectRemove(shot, "");
        }
    } else if (!bubbleMatched) {
        MoveBubbles();
    }
    // With removals still running the turn goes on when they are released, so the steps below
    // would come too early.
    if (!m_turn.NoRemovals()) {
        return;
    }
    // The order matters: colour-changing bubbles take their new colour first, the colour set is
    // then read from the board, and the waiting shots are fitted to that set. The verdict comes
    // last.
    UpdateVaryBubbleColor();
    RebuildColorSetFromBoard();
    UpdateShootBubbleColor();
    UpdateSpecialBubbles();
    CheckGameWin();
}

void GameLogic::LogBoosterUse(int boosterId) {
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    const auto* table = tables != nullptr ? tables->GetDataTable<DRBooster>() : nullptr;
    const DRBooster* row = table != nullptr ? table->GetDataRow(boosterId) : nullptr;
    // Without a row there is no name or price to report. The booster's effect on the board does
    // not depend on this.
    if (row == nullptr) {
        DebugUtils::LogError(DebugType::Battle, "booster " + std::to_string(boosterId) + " has no table row");
        return;
    }
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(
        AnalyticsEvent::rec_use,
        {{"item", std::int64_t{row->Name()}}, {"amount", std::int64_t{1}}, {"price", std::int64_t{row->Price()}}});
}

bool GameLogic::FindHitOfType(int row, int col, BubbleKind kind, const char* from) {
    bool found = false;
    for (Bubble* b : HitOrderNeighbours(row, col)) {
        if (b->Kind() == kind) {
            found = true;
            // DoRemoveBubble is called directly, without the counting of RemoveBubble, yet gives a
            // count back even when it refuses. It has to be added here first.
            m_turn.AddRemoval();
            DoRemoveBubble(b, true, true, from, false);
        }
    }
    return found;
}

bool GameLogic::FindHitDeathBubble(int row, int col) {
    if (!FindHitOfType(row, col, BubbleKind::Death, "findHitDeathBubble")) {
        return false;
    }
    auto* e = GameFormShowDeathEventArgs::Acquire();
    // The event carries the place of the shot's cell; if that cell is empty, pos is left as
    // acquired.
    if (Bubble* here = GetBubble(row, col)) {
        e->pos = here->WorldPosition();
    }
    FireEvent(e);
    return true;
}

bool GameLogic::FindHitEmptySkillBubble(int row, int col) {
    if (!FindHitOfType(row, col, BubbleKind::EmptySkill, "findHitEmptySkillBubble")) {
        return false;
    }
    FireEvent(GameFormEmptyAllSkillsEventArgs::Acquire());
    return true;
}

bool GameLogic::FindHitSmokeBubble(int row, int col) {
    // AttachShootBubble ignores this result: smoke neither saves the combo nor uses up the shot.
    return FindHitOfType(row, col, BubbleKind::Smoke, "findHitSmokeBubble");
}

bool GameLogic::FindHitCloudBubble(int row, int col) {
    if (!FindHitOfType(row, col, BubbleKind::Cloud, "findHitCloudBubble")) {
        return false;
    }
    PlaySound(UISoundId::CloudRemove);
    return true;
}

bool GameLogic::FindHitSkillBubble(int row, int col) {
    // Each call replaces the table, so ExplodeSkillBubbles must run before the next search.
    _hitSkillBubbleTable.clear();
    for (Bubble* b : HitOrderNeighbours(row, col)) {
        if (b->Kind() == BubbleKind::Skill) {
            _hitSkillBubbleTable.emplace_back(b);
        }
    }
    return !_hitSkillBubbleTable.empty();
}

void GameLogic::ExplodeSkillBubbles() {
    // Works on a copy, so the loop holds even if an explosion leads to a change of the table. Each
    // entry is checked again because an earlier explosion may have taken it.
    const auto table = _hitSkillBubbleTable;
    for (const auto& ref : table) {
        Bubble* b = ref.Get();
        if (b != nullptr && !b->Removed() && b->Kind() == BubbleKind::Skill) {
            ProcessSkillBubble(b->Row(), b->Col());
        }
    }
    _hitSkillBubbleTable.clear();
}

bool GameLogic::HasThornNearBy(int row, int col) const {
    for (const Bubble* b : HitOrderNeighbours(row, col)) {
        // The thorn itself stays; it merely costs the player the shot.
        if (b->IsThorn()) {
            return true;
        }
    }
    return false;
}

void GameLogic::RemoveMatchBubbles(int startRow, int startCol, int color, int threshold) {
    Bubble* s = GetBubble(startRow, startCol);
    if (s == nullptr || s->Removed()) {
        return;
    }
    // The search only marks bubbles, so the board cannot change under it. The snapshot clears every bubble's
    // marks as it reads it; the walk keeps its rounds beside the snapshot and writes them into the group's
    // bubbles after, so it reads no bubble on its way.
    const BoardSnapshot board(*this, true);
    s->ResetSearchStatus();
    const int rows = board.Rows();
    // Serves as distance and as visited mark in one. Cells are numbered row by row, so with twelve
    // columns row 2, column 3 is cell 27.
    std::vector<int> round(static_cast<std::size_t>(rows * Config::GAME_MAX_COL), -1); // -1: not reached
    auto index = [](int row, int col) { return static_cast<std::size_t>(row * Config::GAME_MAX_COL + col); };
    std::vector<GridPos> queue{{startRow, startCol}};
    queue.reserve(64);
    round[index(startRow, startCol)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const GridPos q = queue[head];
        // A locked bubble can join the group, but the group does not grow through it.
        if (board.KindAt(q.row, q.col) == BubbleKind::Lock || board.RemovedAt(q.row, q.col)) {
            continue;
        }
        const int next = round[index(q.row, q.col)] + 1;
        // The six neighbours in the order of kAllNeighbours: odd rows sit half a cell to the right.
        const int shift = BoardGrid::IsWideRow(q.row) ? 0 : 1;
        // For row 3, column 4 the upper neighbours are columns 4 and 5 of row 2; for row 2, column
        // 4 they are columns 3 and 4 of row 1.
        const GridPos around[6] = {
            {q.row - 1, q.col - 1 + shift}, {q.row - 1, q.col + shift}, {q.row + 1, q.col - 1 + shift},
            {q.row + 1, q.col + shift},     {q.row, q.col - 1},         {q.row, q.col + 1}};
        for (const GridPos& at : around) {
            if (!BoardGrid::InGrid(at.row, at.col, rows)) {
                continue;
            }
            const std::size_t i = index(at.row, at.col);
            if (round[i] < 0 && board.ColorAt(at.row, at.col) == color && board.At(at.row, at.col) != nullptr &&
                board.RemoveableAt(at.row, at.col)) {
                // Set on queueing, not on leaving the queue, so a cell reached from two sides is
                // queued once.
                round[i] = next;
                queue.push_back(at);
            }
        }
    }
    std::vector<Bubble*> group;
    group.reserve(queue.size());
    float largest = 0.0f;
    for (const GridPos& p : queue) {
        Bubble* q = board.At(p.row, p.col);
        const int r = round[index(p.row, p.col)];
        q->Searched(true);
        q->SearchRound(r);
        // Rounds 0 to 3 go together at once. Round 4 waits four base steps and round 5 five, which
        // makes a large group burst outwards.
        q->RemoveDelayTM(r < 4 ? 0.0f : Config::BUBBLE_REMOVE_DELAY_BASE * static_cast<float>(r));
        group.push_back(q);
        largest = std::max(largest, q->RemoveDelayTM());
    }
    const float popupDelay = largest + 0.2f;
    // ProcessColorBubble passes 1, so there a single bubble is enough.
    if (static_cast<int>(group.size()) < threshold) {
        bubbleMatched = false;
        return;
    }
    bubbleMatched = true;
    int sum = 0;
    float minX = 0, maxX = 0, minY = 0;
    bool first = true;
    bool colourCloud = false;
    for (Bubble* b : group) {
        sum += GetBubbleScore(b->BubbleType());
        const Engine::Vec3 p = b->WorldPosition();
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        first = false;
        // The rest of the lock group is set free before this bubble's own removal is asked for.
        if (b->Kind() == BubbleKind::Lock) {
            RemoveChain(b);
        }
        colourCloud = colourCloud || b->Kind() == BubbleKind::ColorCloud;
        // A flash bubble counts towards the group's size and bonus but is not removed here.
        if (b->Skill() != "flash") {
            RemoveBubble(b, b->RemoveDelayTM(), false);
        }
    }
    if (colourCloud) {
        PlaySound(UISoundId::CloudRemove);
    }
    PlaySound(UISoundId::BubblePop);
    // The bonus comes on top of each bubble's own points: a sum of 30 at combo 2 adds 60, and at
    // combo 0 nothing. It appears midway between the outermost bubbles, at the group's smallest y.
    ShowExtraScore({(minX + maxX) / 2.0f, minY, 0.0f}, sum * _combo, popupDelay);
}

void GameLogic::ProcessColorBubble(int row, int col) {
    // The ball leaves first and takes no part in the groups; its neighbours start them.
    if (Bubble* ball = GetBubble(row, col)) {
        DirectRemove(ball, "");
    }
    ColorBallUsed = false;
    std::vector<Bubble*> list = HitOrderNeighbours(row, col);
    std::erase_if(list, [](const Bubble* b) { return !b->IsRemoveable() || b->Color() == -1; });
    for (Bubble* b : list) {
        // Two neighbours can belong to one group, so a later one may already have lost its cell.
        if (b->GetCell() != nullptr) {
            RemoveMatchBubbles(b->Row(), b->Col(), b->Color(), 1);
        }
    }
    PlaySound(UISoundId::ColorBallBurst);
    // No group means no removal whose release could start the drop, so it is started here.
    if (list.empty()) {
        DropUnconnectedBubbles();
    }
}

void GameLogic::AddCombo() {
    // The combo climbs to 6 and stays there. Going from 1 to 2 shows nothing; the event fires from
    // 3 on, and again on each call at 6.
    if (_combo <= 5) {
        Combo(_combo + 1);
        if (_combo < 3) {
            return;
        }
    }
    FireEvent(GameFormShowComboEventArgs::Acquire());
}

// Spreads the shot's bump outwards through the bubbles. It keeps its own HitMoveSearched mark,
// apart from the Searched mark of the matching walks, but shares SearchRound with them.
void GameLogic::DoBubbleHitMove(int startRow, int startCol) {
    Bubble* start = GetBubble(startRow, startCol);
    if (start == nullptr) {
        MoveBubbles();
        return;
    }
    for (const auto& rowCells : _bubbleInfo) {
        for (const auto& ref : rowCells) {
            if (Cell* cell = ref.Get()) {
                if (Bubble* b = cell->GetBubble()) {
                    b->HitMoveSearched(false);
                }
            }
        }
    }
    start->SearchRound(0);
    start->HitMoveSearched(true);
    std::vector<Bubble*> list;
    std::vector<Bubble*> queue{start};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        Bubble* q = queue[head];
        // Bubbles up to two steps from the shot are bumped. The queue is in order of distance, so
        // the first one at round 3 ends the walk.
        if (q->SearchRound() + 1 > 3) {
            break;
        }
        list.push_back(q);
        // A bubble that cannot move is still listed but does not pass the bump on.
        if (q->IsMoveable()) {
            for (const Neighbour n : kAllNeighbours) {
                Bubble* next = NeighbourBubble(q->Row(), q->Col(), n);
                if (next != nullptr && !next->HitMoveSearched()) {
                    next->HitMoveSearched(true);
                    next->SearchRound(q->SearchRound() + 1);
                    queue.push_back(next);
                }
            }
        }
    }
    // With the start alone in the list there is no bump to wait for, so the board moves at once.
    if (list.size() <= 1) {
        MoveBubbles();
        return;
    }
    // Taken once, so that all the bumped bubbles are pushed from the same point.
    const Engine::Vec3 from = start->WorldPosition();
    for (Bubble* b : list) {
        if (b != start) {
            b->DoHitMove(from);
        }
    }
}

} // namespace Korvani::Plinthra
