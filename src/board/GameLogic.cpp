#include "board/GameLogic.h"

#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/BubbleTypes.h"
#include "board/Cell.h"
#include "board/GameFormUpdateReadyBubbleEventArgs.h"
#include "board/GameFormWarnLeftEventArgs.h"
#include "board/LevelManager.h"
#include "board/ShooterOrder.h"
#include "board/StartGameEventArgs.h"
#include "forms/AddressablePreload.h"
#include "forms/MaskForm.h"
#include "forms/SceneLoadManager.h"
#include "frame/DebugUtils.h"
#include "frame/DelayUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SceneId.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRScene.h"
#include "levelscreens/GameForm.h"
#include "map/LifeManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/SoundComponent.h"
#include "platform/templates/Template.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"

#include <algorithm>
#include <array>

namespace Korvani::Plinthra {
namespace BT = BubbleTypes;

namespace {

struct TemplateSlot {
    GameLogic::TemplatePtr GameLogic::*field;
    const char* key;
};

constexpr std::array<TemplateSlot, 29> kTemplates{{
    {&GameLogic::cellItem, "CellItem"},
    {&GameLogic::smokeItem, "Smoke"},
    {&GameLogic::bubbleItem, "Bubble"},
    {&GameLogic::starItem, "Star"},
    {&GameLogic::bubbleRemove, "BubbleRemove"},
    {&GameLogic::shine2, "Shine2"},
    {&GameLogic::catDrop, "CatDrop"},
    {&GameLogic::multiRemoveWord, "MultiRemoveWord"},
    {&GameLogic::bubbleScore, "BubbleScore"},
    {&GameLogic::extraScore, "ExtraScore"},
    {&GameLogic::fireEff, "FireSkillUse"},
    {&GameLogic::windEff, "WindSkillUse"},
    {&GameLogic::iceEff, "IceSkillUse"},
    {&GameLogic::flashEff, "FlashSkillUse"},
    {&GameLogic::shineColorEff, "ShineColor"},
    {&GameLogic::crystalEff, "shuijing"},
    {&GameLogic::dragonEggLightEff, "DragonEggLight"},
    {&GameLogic::phoenixEff, "Phoenix"},
    {&GameLogic::iceBreakEff, "bingqiu"},
    {&GameLogic::chainBreakEff, "suolian"},
    {&GameLogic::addBallEff, "AddBall"},
    {&GameLogic::deathEff, "siwangyan"},
    {&GameLogic::cloudEff, "yunqiu"},
    {&GameLogic::giftEff, "bubble_giftball_posui"},
    {&GameLogic::smokeEff, "bubble_smoke_suikuai"},
    {&GameLogic::switchEff, "bianxingqiusuikuai"},
    {&GameLogic::maskEff, "bubble_2_off_posui"},
    {&GameLogic::startBooster, "StartBooster"},
    {&GameLogic::bubbleStar, "P_BallBoom"},
}};

std::shared_ptr<UserData> Save() {
    auto* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

// The scene of the level screen, by its row of the scene table.
std::string GameSceneName() {
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    const auto* table = tables != nullptr ? tables->GetDataTable<DRScene>() : nullptr;
    const DRScene* row = table != nullptr ? table->GetDataRow(static_cast<int>(SceneId::Game)) : nullptr;
    return row != nullptr ? row->AssetName() : std::string();
}

void PlaceCell(Engine::GameObject* cellObject, int row, int col, float diameter) {
    const CellPoint p = BoardGrid::CellPosition(row, col, diameter);
    if (auto* rect = Engine::RectOf(cellObject)) {
        rect->SetAnchoredPosition({p.x, p.y});
    } else {
        cellObject->transform().localPosition = {p.x, p.y, 0};
    }
}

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

GameLogic::GameLogic() {
    _catAniList = {{"daiji", 5.66f, 1}, {"huangu", 4.8f, 2}, {"ku", 4.66f, 1}};
}

UserMapData* GameLogic::Snapshot() {
    auto save = Save();
    return save != nullptr ? save->UserMapData().get() : nullptr;
}

// --- mirrored counters ---

#define PLINTHRA_MIRRORED(Property, Type, field, snapshotField)                                                        \
    void GameLogic::Property(Type value) {                                                                             \
        field = value;                                                                                                 \
        if (UserMapData* map = Snapshot()) {                                                                           \
            map->snapshotField = value;                                                                                \
        }                                                                                                              \
    }

PLINTHRA_MIRRORED(CollectableBubbleNum, int, _collectableBubbleNum, collectableBubbleNum)
PLINTHRA_MIRRORED(ShootCount, int, _shootCount, shootCount)
PLINTHRA_MIRRORED(MoveLeft10Displayed, bool, _moveLeft10Displayed, moveLeft10Displayed)
PLINTHRA_MIRRORED(MoveLeft5Displayed, bool, _moveLeft5Displayed, moveLeft5Displayed)
PLINTHRA_MIRRORED(DisplayCannonShootEffect, bool, _displayCannonShootEffect, displayCannonShootEffect)
PLINTHRA_MIRRORED(DisplayIgniteEffect, bool, _displayIgniteEffect, displayIgniteEffect)
PLINTHRA_MIRRORED(BallNum, int, _ballNum, ballNum)
PLINTHRA_MIRRORED(GoalNum, int, _goalNum, goalNum)
PLINTHRA_MIRRORED(Score, int, _score, score)
PLINTHRA_MIRRORED(Combo, int, _combo, combo)
PLINTHRA_MIRRORED(FirstCharge, bool, _firstCharge, firstCharge)
PLINTHRA_MIRRORED(GuideLineUsed, bool, _guideLineUsed, guideLineUsed)
PLINTHRA_MIRRORED(UseSkillNum, int, _useSkillNum, useSkillNum)

#undef PLINTHRA_MIRRORED

// --- the road into a level ---

void GameLogic::EnterGame(int level) {
    const int previousLevel = Global::Level;
    const ::GameType previousType = Global::GameType;
    Global::Level = level;
    auto* manager = UserDataManager::Instance();
    const int stars = manager != nullptr ? manager->GetLevelStar(level) : 0;
    Global::GameType = stars <= 0 ? ::GameType::Play : ::GameType::Replay;
    if (!InitGame()) {
        // A level that cannot be played is not entered: the play in progress stays as it was, no life is spent.
        Global::Level = previousLevel;
        Global::GameType = previousType;
        return;
    }
    if (auto* lives = LifeManager::Instance()) {
        lives->AddUserLife(-1, false, true);
    }
}

bool GameLogic::LoadTemplates() {
    if (m_templatesLoaded) {
        return true;
    }
    auto* cache = AddressablePreload::Instance();
    bool complete = cache != nullptr;
    for (const TemplateSlot& slot : kTemplates) {
        auto asset = cache != nullptr ? cache->GetAsset<Engine::TextAsset>(slot.key) : nullptr;
        const bool isTemplate = asset != nullptr && asset->kind() == Engine::AssetKind::Template;
        this->*slot.field = isTemplate ? Engine::Template::Parse(asset->text(), slot.key) : nullptr;
        if (!(this->*slot.field)) {
            DebugUtils::LogError(DebugType::Battle, std::string("board template missing: ") + slot.key);
            complete = false;
        }
    }
    m_templatesLoaded = complete;
    return complete;
}

bool GameLogic::InitGame() {
    auto level = LevelManager::Instance()->LoadLevel(Global::Level);
    if (!level) {
        DebugUtils::LogError(DebugType::Battle, "level " + std::to_string(Global::Level) + " not entered");
        return false;
    }
    if (!LoadTemplates() && (!cellItem || !bubbleItem)) {
        DebugUtils::LogError(DebugType::Battle, "level " + std::to_string(Global::Level) +
                                                    " not entered: the board's templates are missing");
        return false;
    }
    MaskForm::Show();
    _levelData = std::move(*level);
    OpenForm(UIFormId::LoadSceneForm);
    const std::string scene = GameSceneName();
    if (scene.empty()) {
        DebugUtils::LogError(DebugType::Battle, "the scene table has no level scene; the level opens in place");
    } else if (auto* loader = SceneLoadManager::Instance()) {
        loader->AsyncLoadScene(scene, this, false, LoadSceneMode::Single);
    }
    if (Engine::GameObject* probe = cellItem->Instantiate(nullptr)) {
        const auto* rect = Engine::RectOf(probe);
        bubbleDiameter = rect != nullptr ? rect->size().x : 0.0f;
        Engine::GameObject::Destroy(probe);
    }
    _lvTotalRowNum = GetLevelTotalRowNum();
    InitSkillList();
    ResetData();
    DelayUtils::Delay(
        0.2f, [this] { OpenForm(UIFormId::GameForm); }, true);
    LogPlayLevel();
    return true;
}

void GameLogic::ResetData() {
    Global::GameStatus = GameEndType::None;
    _hitDeathBubble = false;
    _removeCount = 0;
    _collectableBubbleNum = 0;
    _shootCount = 1;
    _skillUsed = false;
    _moveLeft10Displayed = _moveLeft5Displayed = false;
    _droppingBubble = false;
    _findConnectedBubbleNum = 0;
    _hitEmptySkillBubble = false;
    _droppingBubbleCount = 0;
    _winDropBubblesDone = false;
    _displayCannonShootEffect = _displayIgniteEffect = false;
    ThreeBallUsed = false;
    _ballNum = _levelData.BallNum;
    GoalNumTotal = 0;
    _levelComplete = _gameWin = _gameFail = false;
    _collectingCount = 0;
    _goalNum = 0;
    _bubblesMoving = _bubblesMovingUp = false;
    Teaching = false;
    IceBreakEffectPlayed = false;
    BubbleShot = false;
    bubbleMatched = false;
    _score = 0;
    _combo = 0;
    percent = 0.0f;
    _firstCharge = true;
    ColorBallUsed = DragonEggUsed = false;
    _guideLineUsed = false;
    FirstPass = false;
    _useSkillNum = 0;
    winEffSerialId = -1;
    PauseStartTime = PauseDuration = 0.0f;
    _currentRowTotal = _lvTotalRowNum;

    if (_igniteEffectId > 0) {
        if (GameEntry::Sound != nullptr) {
            (void)GameEntry::Sound->StopSound(_igniteEffectId);
        }
        _igniteEffectId = -1;
    }

    BubbleManager* pool = BubbleManager::Instance();
    for (const auto& rowCells : _bubbleInfo) {
        for (const auto& ref : rowCells) {
            if (Cell* cell = ref.Get()) {
                if (Bubble* bubble = cell->GetBubble(); bubble != nullptr && pool != nullptr) {
                    pool->Push(bubble);
                }
            }
        }
    }
    // The waiting bubbles go back too: the rebuilt shooter makes new ones, and the old ones would stay
    // drawn in their slots.
    for (const auto& ref : _shootBubbleList) {
        if (Bubble* bubble = ref.Get(); bubble != nullptr && pool != nullptr && bubble != _readyBubble.Get()) {
            pool->Push(bubble);
        }
    }
    _bubbleInfo.clear();
    m_colors.EmptyBag();
    GroupColorTable.clear();
    cloudBubbleList.clear();
    _shootBubbleList.clear();
    _passedCloudBubble.clear();
    m_colors.ResetSet(_levelData.ColorNum);
    auto save = Save();
    Global::LastStreak = save != nullptr ? save->StreakWinCount() : 0;
}

void GameLogic::RestartGame() {
    ResetData();
    if (auto* events = Framework::Events()) {
        events->Fire(this, StartGameEventArgs::Acquire());
    }
}

void GameLogic::LogPlayLevel() {
    auto save = Save();
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(
        AnalyticsEvent::play_level,
        {{"level", std::int64_t{Global::Level}}, {"coin", std::int64_t{save != nullptr ? save->Gold() : 0}}});
    startTime = Engine::Time::time();
    PauseDuration = 0.0f;
    isPlaying = true;
}

void GameLogic::AddScore(int addScore) {
    Score(_score + addScore);
    percent = static_cast<float>(_score) / static_cast<float>(_levelData.Star3Score);
}

void GameLogic::AddBall(int num) {
    BallNum(_ballNum + num);
}

void GameLogic::InitSkillList() {
    _skillList.clear();
    for (std::size_t k = 0; k < _levelData.Skill.size(); ++k) {
        if (_levelData.Skill[k] == 1) {
            _skillList.push_back(static_cast<int>(k) + 1);
        }
    }
}

int GameLogic::GetRandomSkill() const {
    if (_skillList.empty()) {
        return -1;
    }
    return _skillList[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_skillList.size())))];
}

void GameLogic::OpenForm(UIFormId id) {
    // The level screen opens on its own until forms open through the form manager; the loading form has
    // nothing to show without it.
    if (id == UIFormId::GameForm) {
        (void)GameForm::Open();
    } else {
        DebugUtils::Log(DebugType::Battle, "form " + std::to_string(static_cast<int>(id)) + " not shown");
    }
}

// --- the grid ---

int GameLogic::GetLevelTotalRowNum() const {
    return BoardGrid::GetLevelTotalRowNum(_levelData.BubbleMap.size());
}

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
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            Cell* cell = MakeCell(cellItem, bubbleParent, r, c, bubbleDiameter);
            rowCells.emplace_back(cell);
            if (starLevel && r == 0) {
                cell->CreateStar();
            }
            cell->CreateBubble();
            if (Bubble* bubble = cell->GetBubble()) {
                if (bubble->BubbleType() == BT::CANNON_BUBBLE && cannonParent != nullptr) {
                    cell->gameObject()->SetParent(cannonParent, true);
                }
                CollectableBubbleNum(_collectableBubbleNum + 1);
            }
        }
    }
    if (cannonParent != nullptr) {
        cannonParent->SetAsLastSibling();
    }
    _lvTotalRowNum = GetTotalRowNum();
    _currentRowTotal = _lvTotalRowNum;
    InitSmoke(smokeParent);
    if (auto* layerParent = Engine::RectOf(bubbleParent->parent())) {
        layerParent->sizeDelta = {0.0f, BoardGrid::LayerHeight(_lvTotalRowNum, bubbleDiameter)};
    }
    Cell* first = GetCell(0, 0);
    Cell* second = GetCell(0, 1);
    if (first != nullptr && second != nullptr) {
        _bubbleWorldRadius = (second->transform().position().x - first->transform().position().x) / 2.0f;
    }
}

int GameLogic::GetTotalRowNum() {
    return BoardGrid::GetTotalRowNum(static_cast<int>(_bubbleInfo.size()),
                                     [this](int r, int c) { return GetBubble(r, c) != nullptr; });
}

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
                    if (bubble != nullptr && bubble->BubbleType() == BT::SMOKE_BUBBLE) {
                        CreateSmoke(r, c, smokeLayer);
                    }
                }
            }
            smokeLayer->SetAsLastSibling();
        },
        true);
}

void GameLogic::CreateSmoke(int row, int col, Engine::GameObject* parent) {
    Bubble* bubble = GetBubble(row, col);
    if (bubble == nullptr || !smokeItem || parent == nullptr) {
        return;
    }
    Engine::GameObject* cloud = smokeItem->Instantiate(parent);
    cloud->transform().SetPosition(bubble->transform().position());
    cloud->SetActive(bubble->SmokeEnable());
    bubble->smoke = cloud;
}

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
    while (GetCell(row, col) == nullptr) {
        const std::size_t rows = _bubbleInfo.size();
        CreateNewLine();
        if (_bubbleInfo.size() == rows) {
            return;
        }
    }
    Cell* cell = GetCell(row, col);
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
    bubble->SetScale(1.0f);
    cell->SetBubbleRef(bubble);
    bubble->SetCell(cell);
}

void GameLogic::CreateNewLine() {
    Cell* origin = GetCell(0, 0);
    Engine::GameObject* parent = origin != nullptr ? origin->gameObject()->parent() : nullptr;
    if (parent == nullptr || !cellItem) {
        DebugUtils::LogError(DebugType::Battle, "the board has no row to grow from");
        return;
    }
    const int n = static_cast<int>(_bubbleInfo.size());
    auto& rowCells = _bubbleInfo.emplace_back();
    for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
        rowCells.emplace_back(MakeCell(cellItem, parent, n, c, bubbleDiameter));
    }
}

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
    bubble->SetScale(ThreeBallUsed ? Config::WaitBubble2Scale : Config::WaitBubble1Scale);
}

int GameLogic::GetRandomColorFromRestColorSet() {
    return m_colors.Draw();
}

void GameLogic::Shoot() {
    _shootingBubble = _readyBubble;
    BubbleShot = true;
    _readyBubble.Reset();
    _skillUsed = false;
    _bubbleHitMoveCount = 0;
}

void GameLogic::DecreaseBubble() {
    BallNum(_ballNum - 1);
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
    if (!_levelComplete) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, GameFormWarnLeftEventArgs::Acquire());
        }
    }
}

bool GameLogic::LaunchBubble() {
    std::erase_if(_shootBubbleList, [](const auto& ref) { return ref.Get() == nullptr; });
    if (_shootBubbleList.empty()) {
        _readyBubble.Reset();
        return false;
    }
    _changingBubble = true;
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

void GameLogic::AddBubble(Bubble* bubble) {
    if (bubble != nullptr) {
        _shootBubbleList.emplace_back(bubble);
    }
}

bool GameLogic::HasBubble() const {
    for (int r = 0; r < static_cast<int>(_bubbleInfo.size()); ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            const Bubble* b = GetBubble(r, c);
            if (b == nullptr) {
                continue;
            }
            const std::string& t = b->BubbleType();
            if (t != BT::IRON_BUBBLE && t != BT::DEATH_BUBBLE && t != BT::THORN_BUBBLE && t != BT::CANNON_BUBBLE &&
                t != BT::SWITCH_BUBBLE && t != BT::COLOR_CLOUD_BUBBLE && t != BT::CLOUD_BUBBLE) {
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

void GameLogic::UpdateShootBubbleColor() {
    Bubble* ready = _readyBubble.Get();
    if (ready == nullptr || ready->BubbleType() == BT::SKILL_BUBBLE) {
        return;
    }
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
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameFormUpdateReadyBubbleEventArgs::Acquire());
    }
}

bool GameLogic::CanUseBooster() const {
    return !_changingBubble && !_bubblesMoving && !_levelComplete && !_hitDeathBubble && !BubbleShot && _ballNum >= 1 &&
           _removeCount <= 0;
}

bool GameLogic::CanUseSkill() const {
    const Bubble* ready = _readyBubble.Get();
    return ready != nullptr && ready->BubbleSwitchable() && CanUseBooster();
}

void GameLogic::AttachShootBubble(int row, int col) {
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
}

void GameLogic::SetGoalNum() {
    --_collectingCount;
    GoalNum(_goalNum + 1);
}

} // namespace Korvani::Plinthra
