// The grid of cells and the shooter queue.
#include "board/GameLogic.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/BubbleTypes.h"
#include "board/Bucket.h"
#include "board/Cell.h"
#include "board/ShooterOrder.h"
#include "board/effects/Smoke.h"
#include "frame/DebugUtils.h"
#include "frame/DelayUtils.h"
#include "platform/framework/GameEvent.h"
#include "platform/render/Camera.h"
#include "platform/templates/Template.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserMapData.h"

#include <algorithm>

namespace Korvani::Plinthra {

namespace {

// A cell with a rect transform is placed by its anchored position; one without gets a local
// position with z 0. Both take the same point from BoardGrid, so the layout does not depend on
// which kind of template is used.
void PlaceCell(Engine::GameObject* cellObject, int row, int col, float diameter) {
    const CellPoint p = BoardGrid::CellPosition(row, col, diameter);
    if (auto* rect = Engine::RectOf(cellObject)) {
        rect->SetAnchoredPosition({p.x, p.y});
    } else {
        cellObject->transform().localPosition = {p.x, p.y, 0};
    }
}

// The new cell object sits under the given parent. A template without a Cell component gets one
// added, so the result can be used without a null check.
Cell* MakeCell(const GameLogic::TemplatePtr& item, Engine::GameObject* parent, int row, int col, float diameter) {
    Engine::GameObject* cellObject = item->Instantiate(parent);
    Cell* cell = cellObject->GetComponent<Cell>();
    if (cell == nullptr) {
        cell = cellObject->AddComponent<Cell>();
    }
    PlaceCell(cellObject, row, col, diameter);
    cell->Init(row, col);
    return cell;
}

} // namespace

// --- the grid ---

int GameLogic::GetLevelTotalRowNum() const {
    return BoardGrid::GetLevelTotalRowNum(_levelData.BubbleMap.size());
}

// Builds the board in one pass and then derives the rest from it: row totals, smoke, layer height,
// bubble radius and buckets. Those steps read the finished grid, so they have to stay after the
// loop. Rows are appended to _bubbleInfo, so a row's index matches r only if the list is empty on
// entry.
void GameLogic::CreateGameBubbles(Engine::GameObject* bubbleParent, Engine::GameObject* smokeParent,
                                  Engine::GameObject* cannonParent) {
    if (bubbleParent == nullptr || !cellItem) {
        DebugUtils::LogError(DebugType::Battle, "the board cannot be built without its layer and cell template");
        return;
    }
    if (UserMapData* map = Snapshot()) {
        map->bubbleCellDatas.clear();
    }
    const bool starLevel = _levelData.TargetType() == GameTargetType::Star;
    for (int r = 0; r < _lvTotalRowNum; ++r) {
        auto& rowCells = _bubbleInfo.emplace_back();
        // Odd rows get GAME_MAX_COL cells as well, so a cell exists even in the column where
        // SetBubble refuses to put a bubble.
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            Cell* cell = MakeCell(cellItem, bubbleParent, r, c, bubbleDiameter);
            rowCells.emplace_back(cell);
            if (starLevel && r == 0) {
                cell->CreateStar();
            }
            cell->CreateBubble();
            if (Bubble* bubble = cell->GetBubble()) {
                if (bubble->Kind() == BubbleKind::Cannon && cannonParent != nullptr) {
                    // A cannon's whole cell moves to the cannon layer, which is made the last
                    // sibling once the loop is done.
                    cell->gameObject()->SetParent(cannonParent, true);
                }
                CollectableBubbleNum(_collectableBubbleNum + 1);
            }
        }
    }
    if (cannonParent != nullptr) {
        cannonParent->SetAsLastSibling();
    }
    // Up to here _lvTotalRowNum is the number of rows to build; from here on it is the count taken
    // from the cells that hold bubbles. _bubbleInfo keeps all the rows that were built, so the two
    // may differ.
    _lvTotalRowNum = GetTotalRowNum();
    _currentRowTotal = _lvTotalRowNum;
    InitSmoke(smokeParent);
    if (auto* layerParent = Engine::RectOf(bubbleParent->parent())) {
        layerParent->SetSizeDelta({0.0f, BoardGrid::LayerHeight(_lvTotalRowNum, bubbleDiameter)});
    }
    Cell* first = GetCell(0, 0);
    Cell* second = GetCell(0, 1);
    // Half the distance between two neighbouring centres is the radius: centres at x 1.0 and 1.5
    // give 0.25. World positions are used, so any scaling of the layers is already included. If
    // either cell is missing, the radius keeps its former value.
    if (first != nullptr && second != nullptr) {
        _bubbleWorldRadius = (second->transform().position().x - first->transform().position().x) / 2.0f;
    }
    // The buckets stand across the bottom of the view, right above the line below which a bubble is lost.
    Engine::GameObject* top = bubbleParent;
    // The buckets are given the topmost object of the hierarchy, not the bubble layer.
    while (top->parent() != nullptr) {
        top = top->parent();
    }
    const Engine::CameraView view = Engine::CameraView::Default();
    // The orthographic size is half the view's height, so multiplying it by the aspect ratio gives
    // half the width. A size of 5 on a 1080 by 1920 screen gives 2.8125, and the buckets then span
    // 2.8125 to each side of the view's centre.
    const float half = view.orthographicSize * view.screenWidth / view.screenHeight;
    Bucket::EnsureBuckets(top, view.center.x - half, view.center.x + half, ViewBot, 1.0f);
}

int GameLogic::GetTotalRowNum() {
    return BoardGrid::GetTotalRowNum(static_cast<int>(_bubbleInfo.size()),
                                     [this](int r, int c) { return GetBubble(r, c) != nullptr; });
}

// The clouds are made 0.2 seconds later, from the bubbles the board holds at that moment and not
// from those at the time of the call. The layer is held weakly, so if it is gone by then nothing
// is created.
void GameLogic::InitSmoke(Engine::GameObject* parent) {
    Engine::WeakRef<Engine::GameObject> layer = parent;
    DelayUtils::Delay(
        0.2f,
        [this, layer] {
            Engine::GameObject* smokeLayer = layer.Get();
            if (smokeLayer == nullptr) {
                return;
            }
            for (int r = 0; r < static_cast<int>(_bubbleInfo.size()); ++r) {
                for (int c = 0; c < GetColNum(r); ++c) {
                    Bubble* bubble = GetBubble(r, c);
                    if (bubble != nullptr && bubble->Kind() == BubbleKind::Smoke) {
                        CreateSmoke(r, c, smokeLayer);
                    }
                }
            }
            smokeLayer->SetAsLastSibling();
        },
        true);
}

// If the template has a Smoke component, that component is handed the bubble and does the rest.
// Otherwise the cloud is placed here once, in world coordinates because it has a different parent
// from the bubble, and the bubble keeps it in its smoke field.
void GameLogic::CreateSmoke(int row, int col, Engine::GameObject* parent) {
    Bubble* bubble = GetBubble(row, col);
    if (bubble == nullptr || !smokeItem || parent == nullptr) {
        return;
    }
    Engine::GameObject* cloud = smokeItem->Instantiate(parent);
    if (Smoke* effect = cloud->GetComponent<Smoke>()) {
        effect->Init(bubble);
        return;
    }
    cloud->transform().SetPosition(bubble->transform().position());
    cloud->SetActive(bubble->SmokeEnable());
    bubble->smoke = cloud;
}

// Gives null for a place outside the grid, for a row shorter than the column asked for, and for a
// cell whose object is gone. Callers pass positions unchecked, such as a neighbour above the top
// row, and rely on this.
Cell* GameLogic::GetCell(int row, int col) const {
    if (!BoardGrid::InGrid(row, col, static_cast<int>(_bubbleInfo.size()))) {
        return nullptr;
    }
    const auto& rowCells = _bubbleInfo[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < rowCells.size() ? rowCells[static_cast<std::size_t>(col)].Get() : nullptr;
}

Bubble* GameLogic::GetBubble(int row, int col) const {
    Cell* cell = GetCell(row, col);
    return cell != nullptr ? cell->GetBubble() : nullptr;
}

// Fills an empty place with a random bubble from the pool. A row past the end of the grid is
// accepted, because SetBubble adds the rows it needs; a negative row, a column beyond the row's
// width or an occupied place gives false.
bool GameLogic::CreateBubble(int row, int col) {
    if (row < 0 || col < 0 || col >= GetColNum(row) || GetBubble(row, col) != nullptr) {
        return false;
    }
    BubbleManager* pool = BubbleManager::Instance();
    Bubble* bubble = pool != nullptr ? pool->Get(nullptr) : nullptr;
    if (bubble == nullptr) {
        return false;
    }
    bubble->Init(nullptr, Config::BUBBLE_RANDOM_FLAG, nullptr);
    SetBubble(row, col, bubble);
    return true;
}

void GameLogic::SetBubble(int row, int col, Bubble* bubble) {
    if (bubble == nullptr || !BoardGrid::IsPlayable(row, col)) {
        // Column 11 of an odd row is never filled, and no column lies outside 0..11.
        DebugUtils::LogError(DebugType::Battle,
                             "no bubble can go into cell " + std::to_string(row) + "," + std::to_string(col));
        return;
    }
    // Rows are added until the cell exists: with 10 rows and row 12 asked for, rows 10, 11 and 12
    // are created. CreateNewLine adds nothing when it fails, so an unchanged row count must end
    // the loop or it would run for good.
    while (GetCell(row, col) == nullptr) {
        const std::size_t rows = _bubbleInfo.size();
        CreateNewLine();
        if (_bubbleInfo.size() == rows) {
            return;
        }
    }
    Cell* cell = GetCell(row, col);
    // Putting a bubble into the cell it already occupies must not send it to the pool, hence the
    // comparison.
    if (Bubble* present = cell->GetBubble(); present != nullptr && present != bubble) {
        // A hidden bubble gives way as the rules say; a visible one would otherwise stay drawn without a cell.
        BubbleManager::Instance()->Push(present);
    }
    Engine::GameObject* object = bubble->gameObject();
    object->SetParent(cell->gameObject(), false);
    if (auto* rect = bubble->rect.Get()) {
        rect->SetAnchoredPosition({0, 0});
    } else {
        object->transform().localPosition = {0, 0, 0};
    }
    // A bubble from the shooter queue may still carry the scale of its waiting slot.
    bubble->SetScale(1.0f);
    // The link is kept on both sides: GetBubble finds the bubble through the cell, while the drop
    // pass and the egg's blast reach the cell from the bubble. Change the two together.
    cell->SetBubbleRef(bubble);
    bubble->SetCell(cell);
}

// Appends one row of empty cells under the parent of cell (0, 0). Without that cell or the
// template nothing is added, which SetBubble detects by the row count. The row totals are not
// updated here; ResetCurrentRowTotal does that for the current one.
void GameLogic::CreateNewLine() {
    Cell* origin = GetCell(0, 0);
    Engine::GameObject* parent = origin != nullptr ? origin->gameObject()->parent() : nullptr;
    if (parent == nullptr || !cellItem) {
        DebugUtils::LogError(DebugType::Battle, "the board has no row to grow from");
        return;
    }
    // The new row's index is the size before the append, so it has to be read first.
    const int n = static_cast<int>(_bubbleInfo.size());
    auto& rowCells = _bubbleInfo.emplace_back();
    for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
        rowCells.emplace_back(MakeCell(cellItem, parent, n, c, bubbleDiameter));
    }
}

// Copies the board into flat arrays so that the searches need not go through cells and bubbles.
// Two spare rows and the unused places stay closed, which lets a walk step over the edge without a
// bounds check. Colours, kinds and flags are those of the moment of copying; the pointers are the
// live objects. Each array is sized from the member before it, so the class must declare m_rows,
// m_places and m_open in that order.
GameLogic::BoardSnapshot::BoardSnapshot(const GameLogic& logic, bool forMatch)
    : m_rows(static_cast<int>(logic._bubbleInfo.size())), m_places(static_cast<std::size_t>((m_rows + 2) * kStride)),
      m_open(m_places.size(), 0) {
    for (int r = 0; r < m_rows; ++r) {
        const auto& rowCells = logic._bubbleInfo[static_cast<std::size_t>(r)];
        const int width = std::min(Config::GAME_MAX_COL, static_cast<int>(rowCells.size()));
        for (int c = 0; c < width; ++c) {
            Cell* cell = rowCells[static_cast<std::size_t>(c)].Get();
            if (cell == nullptr) {
                continue;
            }
            Place& place = m_places[Index(r, c)];
            place.cell = cell;
            Bubble* bubble = cell->GetBubble();
            if (bubble == nullptr) {
                continue;
            }
            place.bubble = bubble;
            place.passed = bubble->Passed() ? 1 : 0;
            // Open means a bubble is there and not yet passed. The value must be exactly 0 or 1,
            // because FindConnectedBubbles adds it to its stack top to keep or discard a push.
            m_open[Index(r, c)] = place.passed == 0 ? 1 : 0;
            place.color = bubble->Color();
            place.kind = bubble->Kind();
            place.alive = bubble->Alive() ? 1 : 0;
            place.removed = bubble->Removed() ? 1 : 0;
            // A snapshot for matching also resets the search status on the bubbles themselves, so
            // taking one is not a pure read. Without forMatch the removeable field is left unset
            // by this loop.
            if (forMatch) {
                bubble->ResetSearchStatus();
                place.removeable = bubble->IsRemoveable() ? 1 : 0;
            }
        }
    }
}

// Neighbouring rows are shifted against each other, so the column of an upper or lower neighbour
// depends on the row. By the offsets of the drop walk, the upper neighbours of (4, 5) in a wide
// row are (3, 4) and (3, 5), and those of (3, 5) in a narrow row are (2, 5) and (2, 6). A place
// off the board gives null.
Bubble* GameLogic::NeighbourBubble(int row, int col, Neighbour which) const {
    const GridPos p = BoardGrid::NeighbourOf(row, col, which);
    return GetBubble(p.row, p.col);
}

Bubble* GameLogic::GetLeftUpBubble(int row, int col) const {
    return NeighbourBubble(row, col, Neighbour::LeftUp);
}
Bubble* GameLogic::GetRightUpBubble(int row, int col) const {
    return NeighbourBubble(row, col, Neighbour::RightUp);
}
Bubble* GameLogic::GetLeftDownBubble(int row, int col) const {
    return NeighbourBubble(row, col, Neighbour::LeftDown);
}
Bubble* GameLogic::GetRightDownBubble(int row, int col) const {
    return NeighbourBubble(row, col, Neighbour::RightDown);
}
Bubble* GameLogic::GetLeftBubble(int row, int col) const {
    return NeighbourBubble(row, col, Neighbour::Left);
}
Bubble* GameLogic::GetRightBubble(int row, int col) const {
    return NeighbourBubble(row, col, Neighbour::Right);
}

// The list holds cells, each once, and an entry stays when its cloud goes. That is why the drop
// pass checks what the cell holds before it starts a search there.
void GameLogic::AddToCloudBubbleList(Cell* cell) {
    if (cell == nullptr) {
        return;
    }
    if (std::none_of(cloudBubbleList.begin(), cloudBubbleList.end(), [cell](const auto& c) { return c.Is(cell); })) {
        cloudBubbleList.emplace_back(cell);
    }
}

// --- the shooter queue ---

Bubble* GameLogic::ShootingBubble() const {
    return _shootingBubble.Get();
}

Bubble* GameLogic::ReadyBubble() const {
    return _readyBubble.Get();
}

// Returns a fresh list of the bubbles still alive, so callers may change the queue while going
// through it. Dead references are skipped, so an index here need not match the slot in
// _shootBubbleList.
std::vector<Bubble*> GameLogic::ShootBubbleList() const {
    std::vector<Bubble*> list;
    for (const auto& ref : _shootBubbleList) {
        if (Bubble* b = ref.Get()) {
            list.push_back(b);
        }
    }
    return list;
}

bool GameLogic::HasBubbleOrder() const {
    return ShooterOrder::HasBubbleOrder(_levelData.BubbleOrder, _shootCount);
}

// A ready bubble that still exists is initialised anew instead of being replaced. The code is
// chosen with the present shot count, which rises only once a bubble has taken it, so a failed
// fetch from the pool uses up no entry of the level's order.
void GameLogic::CreateShootBubble(Engine::GameObject* parent) {
    if (_readyBubble.Get() == nullptr) {
        m_colors.EmptyBag();
        BubbleManager* pool = BubbleManager::Instance();
        _readyBubble = pool != nullptr ? pool->Get(parent) : nullptr;
    }
    Bubble* ready = _readyBubble.Get();
    if (ready == nullptr) {
        return;
    }
    ready->Init(nullptr, ShooterOrder::NextShooterCode(_levelData.BubbleOrder, _shootCount), nullptr);
    ShootCount(_shootCount + 1);
}

// ThreeBallUsed decides the parent, the slot and the scale together. With it set and one bubble
// waiting, slot 1 does not exist yet and the new bubble is appended; with two waiting, the second
// is replaced.
void GameLogic::CreateWaitBubble(Engine::GameObject* parent2, Engine::GameObject* parent3) {
    BubbleManager* pool = BubbleManager::Instance();
    Bubble* bubble = pool != nullptr ? pool->Get(ThreeBallUsed ? parent3 : parent2) : nullptr;
    if (bubble == nullptr) {
        return;
    }
    bubble->Init(nullptr, ShooterOrder::NextShooterCode(_levelData.BubbleOrder, _shootCount), nullptr);
    ShootCount(_shootCount + 1);
    const std::size_t slot = ThreeBallUsed ? 1 : 0;
    if (_shootBubbleList.size() > slot) {
        // The bubble it replaces would otherwise stay drawn in its slot, out of the queue.
        if (Bubble* replaced = _shootBubbleList[slot].Get(); replaced != nullptr && replaced != bubble) {
            pool->Push(replaced);
        }
        _shootBubbleList[slot] = bubble;
    } else {
        _shootBubbleList.emplace_back(bubble);
    }
    // Init resets the scale, so the slot's scale has to be set after it.
    bubble->SetScale(ThreeBallUsed ? Config::WaitBubble2Scale : Config::WaitBubble1Scale);
}

int GameLogic::GetRandomColorFromRestColorSet() {
    return m_colors.Draw();
}

// The ready bubble becomes the flying one, and the ready place stays empty until LaunchBubble or
// CreateShootBubble fills it. The reference must be copied before the reset. BubbleShot blocks
// boosters and skills for as long as it is set.
void GameLogic::Shoot() {
    _shootingBubble = _readyBubble;
    BubbleShot = true;
    _readyBubble.Reset();
    _skillUsed = false;
    m_turn.StartShot();
}

void GameLogic::DecreaseBubble() {
    BallNum(_ballNum - 1);
    // The check works on copies of the two flags and reports through them which warning it has
    // taken. Only a changed flag is then passed to its setter. The ball count is lowered first, so
    // going from 11 to 10 is judged as 10.
    ShooterOrder::Warnings given{_moveLeft10Displayed, _moveLeft5Displayed};
    if (!ShooterOrder::TakeShotsLeftWarning(_ballNum, given)) {
        return;
    }
    if (given.moveLeft10Displayed != _moveLeft10Displayed) {
        MoveLeft10Displayed(given.moveLeft10Displayed);
    }
    if (given.moveLeft5Displayed != _moveLeft5Displayed) {
        MoveLeft5Displayed(given.moveLeft5Displayed);
    }
    // On a completed level the flags are still stored, but no warning is sent.
    if (!_levelComplete) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, GameFormWarnLeftEventArgs::Acquire());
        }
    }
}

bool GameLogic::LaunchBubble() {
    // Dead entries go first; otherwise the front of the queue could be a bubble that no longer
    // exists.
    std::erase_if(_shootBubbleList, [](const auto& ref) { return ref.Get() == nullptr; });
    if (_shootBubbleList.empty()) {
        _readyBubble.Reset();
        return false;
    }
    // Stays set until LaunchBubbleEnd, and boosters and skills are refused in between.
    _changingBubble = true;
    // Copy the front before erasing it, as the erase destroys that entry and moves the second
    // waiting bubble into slot 0.
    _readyBubble = _shootBubbleList.front();
    _shootBubbleList.erase(_shootBubbleList.begin());
    return true;
}

void GameLogic::LaunchBubbleEnd() {
    _changingBubble = false;
    for (Bubble* bubble : ShootBubbleList()) {
        bubble->gameObject()->SetActive(true);
    }
}

// New bubbles join at the back and LaunchBubble takes from the front, so they are shot in the
// order they were added.
void GameLogic::AddBubble(Bubble* bubble) {
    if (bubble != nullptr) {
        _shootBubbleList.emplace_back(bubble);
    }
}

// Tells whether the board still holds something that counts as left to clear. The kinds listed in
// the switch do not count, so a board of iron and clouds alone gives false. A kind added later
// counts unless it is listed here.
bool GameLogic::HasBubble() const {
    for (int r = 0; r < static_cast<int>(_bubbleInfo.size()); ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            const Bubble* b = GetBubble(r, c);
            if (b == nullptr) {
                continue;
            }
            switch (b->Kind()) {
            case BubbleKind::Iron:
            case BubbleKind::Death:
            case BubbleKind::Thorn:
            case BubbleKind::Cannon:
            case BubbleKind::Switch:
            case BubbleKind::ColorCloud:
            case BubbleKind::Cloud:
                break;
            default:
                return true;
            }
        }
    }
    return false;
}

void GameLogic::RebuildColorSetFromBoard() {
    m_colors.ClearSet();
    for (int r = 0; r < static_cast<int>(_bubbleInfo.size()); ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            if (const Bubble* b = GetBubble(r, c)) {
                m_colors.AddBoardColor(b->Color());
            }
        }
    }
}

// Replaces queued bubbles whose colour is no longer in the colour set, so the set must be up to
// date first; the drop pass refills it before calling this. With colours 1 and 3 in the set, a
// ready bubble of colour 2 is drawn again and a waiting one of colour 3 stays. If there is no
// ready bubble, or it is a skill bubble, the waiting ones are left alone too.
void GameLogic::UpdateShootBubbleColor() {
    Bubble* ready = _readyBubble.Get();
    if (ready == nullptr || ready->Kind() == BubbleKind::Skill) {
        return;
    }
    // Taken once for the whole queue because it scans the board. With nothing left to clear, the
    // bubbles keep their colours.
    const bool clearable = HasBubble();
    auto recolour = [this, clearable](Bubble* bubble) {
        if (!IsColorInSet(bubble->Color()) && clearable) {
            // Re-initialising puts the bubble back to the pool's scale; the slot scale is the screen's business.
            bubble->Clear();
            bubble->Init(nullptr, Config::BUBBLE_RANDOM_FLAG, nullptr);
        }
    };
    recolour(ready);
    for (Bubble* waiting : ShootBubbleList()) {
        recolour(waiting);
    }
    // Sent even when no bubble was changed.
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameFormUpdateReadyBubbleEventArgs::Acquire());
    }
}

// Refuses while a shot, a bubble change, a board move or a removal is under way, after the level
// is complete or a death bubble was hit, and when no ball is left.
bool GameLogic::CanUseBooster() const {
    return !_changingBubble && !_bubblesMoving && !_levelComplete && !_hitDeathBubble && !BubbleShot && _ballNum >= 1 &&
           !m_turn.RemovalsPending();
}

bool GameLogic::CanUseSkill() const {
    const Bubble* ready = _readyBubble.Get();
    // The null test must come first, since the ready place is empty between Shoot and the next
    // launch.
    return ready != nullptr && ready->BubbleSwitchable() && CanUseBooster();
}

} // namespace Korvani::Plinthra
