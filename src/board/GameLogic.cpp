#include "board/GameLogic.h"

#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/BubbleTypes.h"
#include "board/Bucket.h"
#include "board/Cell.h"
#include "board/GameFormBallNumChangeEventArgs.h"
#include "board/GameFormChargeSkillEventArgs.h"
#include "board/GameFormCollectAnimalEventArgs.h"
#include "board/GameFormCollectStarEventArgs.h"
#include "board/GameFormEmptyAllSkillsEventArgs.h"
#include "board/GameFormFillSkillEventArgs.h"
#include "board/GameFormGameEndEventArgs.h"
#include "board/GameFormMoveBubbleEventArgs.h"
#include "board/GameFormPurchaseContinueEventArgs.h"
#include "board/GameFormSetBallNumEventArgs.h"
#include "board/GameFormShootLaunchBubbleEventArgs.h"
#include "board/GameFormShowComboEventArgs.h"
#include "board/GameFormShowDeathEventArgs.h"
#include "board/GameFormShowExtraScoreEventArgs.h"
#include "board/GameFormShowPhoenixEventArgs.h"
#include "board/GameFormUpdateReadyBubbleEventArgs.h"
#include "board/GameFormWarnLeftEventArgs.h"
#include "board/LevelManager.h"
#include "board/ShooterOrder.h"
#include "board/StartGameEventArgs.h"
#include "board/effects/BoardEffects.h"
#include "board/effects/Smoke.h"
#include "forms/AddressablePreload.h"
#include "forms/MaskForm.h"
#include "forms/SceneLoadManager.h"
#include "forms/UIExtension.h"
#include "frame/DebugUtils.h"
#include "frame/DelayUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SceneId.h"
#include "frame/SoundExtension.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRScene.h"
#include "levelscreens/GameForm.h"
#include "map/AchievementManager.h"
#include "map/LifeManager.h"
#include "map/SuperStreakManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/SoundComponent.h"
#include "platform/render/Camera.h"
#include "platform/templates/Template.h"
#include "platform/timer/Timers.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "playerdata/UserMapData.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"
#include "services/social/KVFacebookHelper.h"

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
    BoardEffects::RegisterTemplateTypes();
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
    m_enteredRowNum = _lvTotalRowNum;
    InitSkillList();
    ResetData();
    DelayUtils::Delay(
        0.2f, [this] { OpenForm(UIFormId::GameForm); }, true);
    LogPlayLevel();
    return true;
}

void GameLogic::ResetData() {
    // Delayed steps of the level before this reset find the serial changed and do nothing.
    ++m_levelSerial;
    m_rewardInterval.Dispose();
    m_rewardCount = 0;
    Global::GameStatus = GameEndType::None;
    _hitDeathBubble = false;
    m_turn.Reset();
    _collectableBubbleNum = 0;
    _shootCount = 1;
    _skillUsed = false;
    _moveLeft10Displayed = _moveLeft5Displayed = false;
    _droppingBubble = false;
    _findConnectedBubbleNum = 0;
    _hitEmptySkillBubble = false;
    _winDropBubblesDone = false;
    _displayCannonShootEffect = _displayIgniteEffect = false;
    ThreeBallUsed = false;
    _ballNum = _levelData.BallNum;
    GoalNumTotal = 0;
    _levelComplete = _gameWin = _gameFail = false;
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
    for (const auto& ref : m_falling) {
        if (Bubble* bubble = ref.Get(); bubble != nullptr && pool != nullptr) {
            pool->Push(bubble);
        }
    }
    m_falling.clear();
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
    if (GameEntry::UI == nullptr || !UIExtension::OpenUIForm(GameEntry::UI, id)) {
        DebugUtils::Log(DebugType::Battle, "form " + std::to_string(static_cast<int>(id)) + " not shown");
    }
}

void GameLogic::CloseForm(UIFormId id) {
    if (GameEntry::UI != nullptr) {
        UIExtension::CloseUIForm(GameEntry::UI, id);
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
                if (bubble->Kind() == BubbleKind::Cannon && cannonParent != nullptr) {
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
    // The buckets stand across the bottom of the view, right above the line below which a bubble is lost.
    Engine::GameObject* top = bubbleParent;
    while (top->parent() != nullptr) {
        top = top->parent();
    }
    const Engine::CameraView view = Engine::CameraView::Default();
    const float half = view.orthographicSize * view.screenWidth / view.screenHeight;
    Bucket::EnsureBuckets(top, view.center.x - half, view.center.x + half, ViewBot, 1.0f);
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
                    if (bubble != nullptr && bubble->Kind() == BubbleKind::Smoke) {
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
    if (Smoke* effect = cloud->GetComponent<Smoke>()) {
        effect->Init(bubble);
        return;
    }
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
    m_turn.StartShot();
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

void GameLogic::UpdateShootBubbleColor() {
    Bubble* ready = _readyBubble.Get();
    if (ready == nullptr || ready->Kind() == BubbleKind::Skill) {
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
           !m_turn.RemovalsPending();
}

bool GameLogic::CanUseSkill() const {
    const Bubble* ready = _readyBubble.Get();
    return ready != nullptr && ready->BubbleSwitchable() && CanUseBooster();
}

// --- helpers of the shot ---

namespace {

// The switch bubble's score; the shared configuration does not carry it yet.
constexpr int kSwitchBubbleScore = 50;

int PlaySound(int id) {
    return SoundExtension::PlayUISound(GameEntry::Sound, id);
}

} // namespace

void GameLogic::FireEvent(Framework::GameEventArgs* e) {
    if (auto* events = Framework::Events()) {
        events->Fire(this, e);
    } else {
        e->Clear();
    }
}

Engine::GameObject* GameLogic::SpawnEffect(const TemplatePtr& item, Engine::GameObject* parent, Engine::Vec3 localPos,
                                           float life) {
    if (!item) {
        return nullptr;
    }
    Engine::GameObject* made = item->Instantiate(parent);
    made->transform().localPosition = localPos;
    Engine::WeakRef<Engine::GameObject> ref = made;
    Engine::Timers::After(life, [ref] {
        if (auto* o = ref.Get()) {
            Engine::GameObject::Destroy(o);
        }
    });
    return made;
}

void GameLogic::LevelDelay(float seconds, std::function<void()> step, bool showMask) {
    const std::uint64_t serial = m_levelSerial;
    DelayUtils::Delay(
        seconds,
        [this, serial, step = std::move(step)] {
            if (serial == m_levelSerial) {
                step();
            }
        },
        showMask);
}

std::vector<Bubble*> GameLogic::HitOrderNeighbours(int row, int col) const {
    static constexpr std::array<Neighbour, 6> kHitOrder{Neighbour::LeftUp,   Neighbour::RightUp, Neighbour::RightDown,
                                                        Neighbour::LeftDown, Neighbour::Left,    Neighbour::Right};
    std::vector<Bubble*> list;
    for (const Neighbour n : kHitOrder) {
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
    bubbleMatched = false;
    Cell* cell = GetCell(row, col);
    Engine::GameObject* cellObject = cell != nullptr ? cell->gameObject() : nullptr;

    if (DragonEggUsed) {
        DragonEggUsed = false;
        SpawnEffect(dragonEggLightEff, cellObject, {}, 1.0f);
        PlaySound(35);
        LevelDelay(
            1.0f,
            [this, row, col] {
                DragonEggRemove(row, col);
                DropUnconnectedBubbles();
                AddCombo();
            },
            true);
        LogBoosterUse(1004);
        return;
    }
    if (ColorBallUsed) {
        PlaySound(31);
        SpawnEffect(shineColorEff, cellObject, {}, 1.1f);
        _hitDeathBubble = FindHitDeathBubble(row, col);
        _hitEmptySkillBubble = FindHitEmptySkillBubble(row, col);
        (void)FindHitSmokeBubble(row, col);
        (void)FindHitCloudBubble(row, col);
        const bool skills = FindHitSkillBubble(row, col);
        ProcessColorBubble(row, col);
        if (skills) {
            ExplodeSkillBubbles();
        }
        AddCombo();
        LogBoosterUse(1003);
        return;
    }
    if (shot->Kind() == BubbleKind::Skill) {
        _hitEmptySkillBubble = FindHitEmptySkillBubble(row, col);
        ProcessSkillBubble(row, col);
        AddCombo();
        if (FindHitSkillBubble(row, col)) {
            ExplodeSkillBubbles();
        }
        return;
    }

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
    if (!a && !b && !bubbleMatched) {
        Combo(0);
        PlaySound(29);
    }
    DoBubbleHitMove(row, col);
    if (a || b || _hitDeathBubble || _hitEmptySkillBubble || t) {
        if (!shot->Removed() && shot->GetCell() != nullptr) {
            DirectRemove(shot, "");
        }
    } else if (!bubbleMatched) {
        MoveBubbles();
    }
    if (!m_turn.NoRemovals()) {
        return;
    }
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
    return FindHitOfType(row, col, BubbleKind::Smoke, "findHitSmokeBubble");
}

bool GameLogic::FindHitCloudBubble(int row, int col) {
    if (!FindHitOfType(row, col, BubbleKind::Cloud, "findHitCloudBubble")) {
        return false;
    }
    PlaySound(3);
    return true;
}

bool GameLogic::FindHitSkillBubble(int row, int col) {
    _hitSkillBubbleTable.clear();
    for (Bubble* b : HitOrderNeighbours(row, col)) {
        if (b->Kind() == BubbleKind::Skill) {
            _hitSkillBubbleTable.emplace_back(b);
        }
    }
    return !_hitSkillBubbleTable.empty();
}

void GameLogic::ExplodeSkillBubbles() {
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
    ResetBubbleSearchStatus();
    s->ResetSearchStatus();
    std::vector<Bubble*> group;
    std::vector<Bubble*> queue{s};
    float largest = 0.0f;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        Bubble* q = queue[head];
        q->Searched(true);
        q->RemoveDelayTM(
            q->SearchRound() < 4 ? 0.0f : Config::BUBBLE_REMOVE_DELAY_BASE * static_cast<float>(q->SearchRound()));
        group.push_back(q);
        if (q->Kind() != BubbleKind::Lock && !q->Removed()) {
            for (const Neighbour n : kAllNeighbours) {
                Bubble* next = NeighbourBubble(q->Row(), q->Col(), n);
                if (next != nullptr && next->IsRemoveable() && next->Color() == color && !next->Searched()) {
                    next->Searched(true);
                    next->SearchRound(q->SearchRound() + 1);
                    queue.push_back(next);
                }
            }
        }
        largest = std::max(largest, q->RemoveDelayTM());
    }
    const float popupDelay = largest + 0.2f;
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
        if (b->Kind() == BubbleKind::Lock) {
            RemoveChain(b);
        }
        colourCloud = colourCloud || b->Kind() == BubbleKind::ColorCloud;
        if (b->Skill() != "flash") {
            RemoveBubble(b, b->RemoveDelayTM(), false);
        }
    }
    if (colourCloud) {
        PlaySound(3);
    }
    PlaySound(4);
    ShowExtraScore({(minX + maxX) / 2.0f, minY, 0.0f}, sum * _combo, popupDelay);
}

void GameLogic::ProcessColorBubble(int row, int col) {
    if (Bubble* ball = GetBubble(row, col)) {
        DirectRemove(ball, "");
    }
    ColorBallUsed = false;
    std::vector<Bubble*> list = HitOrderNeighbours(row, col);
    std::erase_if(list, [](const Bubble* b) { return !b->IsRemoveable() || b->Color() == -1; });
    for (Bubble* b : list) {
        if (b->GetCell() != nullptr) {
            RemoveMatchBubbles(b->Row(), b->Col(), b->Color(), 1);
        }
    }
    PlaySound(32);
    if (list.empty()) {
        DropUnconnectedBubbles();
    }
}

void GameLogic::AddCombo() {
    if (_combo <= 5) {
        Combo(_combo + 1);
        if (_combo < 3) {
            return;
        }
    }
    FireEvent(GameFormShowComboEventArgs::Acquire());
}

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
        if (q->SearchRound() + 1 > 3) {
            break;
        }
        list.push_back(q);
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
    if (list.size() <= 1) {
        MoveBubbles();
        return;
    }
    const Engine::Vec3 from = start->WorldPosition();
    for (Bubble* b : list) {
        if (b != start) {
            b->DoHitMove(from);
        }
    }
}

// --- removal and scoring ---

void GameLogic::RemoveBubble(Bubble* bubble, float tm, bool force) {
    if (bubble == nullptr || bubble->Removed() || !bubble->IsRemoveable()) {
        return;
    }
    // A bubble freed from its chain in this shot is refused by the removal; it is not counted either.
    if (bubble->Kind() == BubbleKind::Bubble && bubble->LockGroup() >= 0) {
        return;
    }
    m_turn.AddRemoval();
    bubble->Removed(true);
    Engine::WeakRef<Bubble> ref = bubble;
    const std::uint32_t life = bubble->Life();
    LevelDelay(
        tm,
        [this, ref, life, force] {
            Bubble* b = ref.Get();
            if (b == nullptr || b->Life() != life) {
                ReleaseRemoval();
                return;
            }
            DoRemoveBubble(b, force, true, "removeBubble", true);
        },
        true);
}

void GameLogic::ReleaseRemoval() {
    if (m_turn.ReleaseRemoval()) {
        DropUnconnectedBubbles();
    }
}

void GameLogic::DoRemoveBubble(Bubble* bubble, bool force, bool processRemoveCount, const std::string& from,
                               bool removeNearBy) {
    const bool refused = bubble == nullptr || !bubble->IsRemoveable() ||
                         (bubble->Kind() == BubbleKind::Bubble && bubble->LockGroup() >= 0);
    if (refused) {
        // A counted removal that is refused still ends: the shot must settle.
        if (processRemoveCount) {
            ReleaseRemoval();
        }
        return;
    }
    const BubbleKind kind = bubble->Kind();
    const bool skill = bubble->SkillRemove();
    const bool hasStar = bubble->Star() != nullptr;
    const int color = bubble->Color();
    const Engine::Vec3 pos = bubble->WorldPosition();
    const int row = bubble->Row();
    const int col = bubble->Col();
    auto near = [&] {
        if (removeNearBy) {
            RemoveNearbyCrystals(row, col, color);
            RemoveNearbyGiftBubbles(row, col, color);
        }
    };
    auto charge = [&] {
        if (!skill) {
            ChargeSkill(color);
        }
    };
    // The star rule: a star pays the star score (the skill score when a skill took it) and is collected.
    auto starRule = [&](int base) {
        if (hasStar) {
            RemoveStar(bubble);
            return skill ? Config::SkillRemoveScore : Config::StarBubbleScore;
        }
        return skill ? Config::SkillRemoveScore : base;
    };
    const bool petLevel = _levelData.TargetType() == GameTargetType::Pet;
    int s = 0;
    switch (kind) {
    case BubbleKind::Animal: {
        s = skill ? Config::SkillRemoveScore : Config::AnimalBubbleScore;
        near();
        charge();
        SpawnEffect(shine2, bubble->gameObject()->parent(), bubble->transform().localPosition, 1.0f);
        auto* e = GameFormCollectAnimalEventArgs::Acquire();
        e->pos = pos;
        FireEvent(e);
        if (petLevel) {
            m_turn.AddCollecting();
        }
        if (hasStar) {
            RemoveStar(bubble);
        }
        PlaySound(8);
        break;
    }
    case BubbleKind::Skill:
        if (hasStar) {
            RemoveStar(bubble);
        }
        ProcessSkillBubble(row, col);
        if (processRemoveCount) {
            ReleaseRemoval();
        }
        return;
    case BubbleKind::Lock:
        s = starRule(Config::IceBubbleScore);
        bubble->RemoveChain(0.0f);
        PlaySound(38);
        break;
    case BubbleKind::Ice:
        if (!force && !skill) {
            bubble->RemoveIce();
            bubble->Removed(false);
            if (!IceBreakEffectPlayed) {
                IceBreakEffectPlayed = true;
                PlaySound(5);
            }
            if (processRemoveCount) {
                ReleaseRemoval();
            }
            return;
        }
        s = starRule(Config::IceBubbleScore);
        break;
    case BubbleKind::Dec:
    case BubbleKind::Add: {
        const bool add = kind == BubbleKind::Add;
        s = starRule(add ? Config::AddBubbleScore : Config::DecBubbleScore);
        if (!hasStar) {
            charge();
        }
        near();
        if (add) {
            BallNum(_ballNum + 2);
            PlaySound(40);
        } else {
            BallNum(_ballNum - 2);
            if (_ballNum <= 0) {
                _readyBubble.Reset();
                _shootBubbleList.clear();
                BallNum(0);
            } else if (_ballNum == 2 && ThreeBallUsed) {
                if (_shootBubbleList.size() > 1) {
                    _shootBubbleList.erase(_shootBubbleList.begin() + 1);
                }
            } else if (_ballNum == 1) {
                _shootBubbleList.clear();
            }
            PlaySound(39);
        }
        auto* e = GameFormBallNumChangeEventArgs::Acquire();
        e->add = add;
        e->pos = pos;
        FireEvent(e);
        break;
    }
    case BubbleKind::ChargeSkill:
        s = starRule(Config::AddBubbleScore);
        if (!hasStar) {
            FillSkill(color);
        }
        near();
        break;
    case BubbleKind::Bubble:
    case BubbleKind::Vary:
    case BubbleKind::GroupVary:
        s = starRule(kind == BubbleKind::Bubble ? Config::StandardBubbleScore : Config::VaryBubbleScore);
        if (!hasStar) {
            charge();
        }
        near();
        break;
    case BubbleKind::Crystal:
        s = skill ? Config::SkillRemoveScore : Config::StarBubbleScore;
        if (hasStar) {
            RemoveStar(bubble);
        }
        break;
    case BubbleKind::Death: {
        _hitDeathBubble = true;
        auto* e = GameFormShowDeathEventArgs::Acquire();
        e->pos = pos;
        FireEvent(e);
        break;
    }
    case BubbleKind::Smoke:
        s = skill ? Config::SkillRemoveScore : Config::SmokeBubbleScore;
        bubble->RemoveSmoke();
        break;
    case BubbleKind::Cloud:
    case BubbleKind::ColorCloud:
        s = Config::CloudBubbleScore;
        bubble->RemoveCloud();
        if (hasStar) {
            RemoveStar(bubble);
        }
        charge();
        if (kind == BubbleKind::Cloud) {
            PlaySound(3);
        }
        break;
    case BubbleKind::EmptySkill:
        FireEvent(GameFormEmptyAllSkillsEventArgs::Acquire());
        break;
    case BubbleKind::Switch:
        s = skill ? Config::SkillRemoveScore : kSwitchBubbleScore;
        if (hasStar) {
            RemoveStar(bubble);
        }
        bubble->ShowSwitchBubbleBreakEffect();
        break;
    case BubbleKind::Mask:
    case BubbleKind::Hide:
        s = kind == BubbleKind::Mask ? Config::MaskBubbleScore : Config::HideBubbleScore;
        charge();
        if (hasStar) {
            RemoveStar(bubble);
        }
        near();
        if (kind == BubbleKind::Mask) {
            bubble->ShowMaskBubbleBreakEffect();
        }
        break;
    default:
        // The rest (iron, thorn, chain, cannon, gift, the ready bubble's boosters) pop without a rule of
        // their own.
        break;
    }
    std::function<void()> release;
    if (processRemoveCount) {
        const std::uint64_t serial = m_levelSerial;
        release = [this, serial] {
            if (serial == m_levelSerial) {
                ReleaseRemoval();
            }
        };
    }
    ShowBubbleRemoveEffect(bubble, s, std::move(release), from);
    AddScore(s);
}

void GameLogic::DirectRemove(Bubble* bubble, const std::string& from) {
    if (bubble == nullptr) {
        return;
    }
    ShowBubbleRemoveEffect(bubble, Config::SkillRemoveScore, nullptr, from);
    bubble->DirectRemove();
}

void GameLogic::ShowBubbleRemoveEffect(Bubble* bubble, int addScore, std::function<void()> callback,
                                       const std::string& from) {
    if (bubble->HitMove()) {
        bubble->HitMove(false);
        DecreaseBubbleMoveCount();
    }
    Engine::GameObject* object = bubble->gameObject();
    SpawnEffect(bubbleRemove, object->parent(), object->transform().localPosition, 0.4f);
    bubble->SetEmpty();
    Engine::Tweens::Kill(object);
    const bool popup = from != "dragonEggRemove";
    const std::uint32_t life = bubble->Life();
    Engine::WeakRef<Bubble> ref = bubble;
    Engine::Sequence seq = Engine::Tweens::NewSequence(object);
    seq.Append(Engine::Tweens::Scale(object, 1.12f, 0.06f)).Append(Engine::Tweens::Scale(object, 0.2f, 0.08f));
    if (Engine::CanvasGroup* group = bubble->CG()) {
        seq.Join(Engine::Tweens::Fade(group, 0.0f, 0.08f));
    }
    seq.AppendCallback([ref, life, callback = std::move(callback)] {
           if (Bubble* b = ref.Get(); b != nullptr && b->Life() == life) {
               b->gameObject()->SetActive(false);
           }
           if (callback) {
               callback();
           }
       })
        .AppendInterval(0.2f)
        .AppendCallback([ref, life, popup, addScore] {
            Bubble* b = ref.Get();
            if (b == nullptr || b->Life() != life) {
                return;
            }
            if (popup) {
                b->ShowBubbleScore(addScore);
            }
            // Pooled after the sequence has let go of it.
            Engine::Timers::After(0.0, [ref, life] {
                if (Bubble* gone = ref.Get(); gone != nullptr && gone->Life() == life) {
                    gone->Delete();
                }
            });
        });
}

void GameLogic::RemoveChain(Bubble* startBubble) {
    if (startBubble == nullptr) {
        return;
    }
    ResetBubbleSearchStatus();
    const int group = startBubble->LockGroup();
    std::vector<int> rings;
    std::vector<Bubble*> chained;
    std::vector<Bubble*> queue{startBubble};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        Bubble* e = queue[head];
        int r = 0;
        if (e != startBubble) {
            r = e->SearchRound() + 1;
            e->Searched(true);
            if (std::find(rings.begin(), rings.end(), r) == rings.end()) {
                rings.push_back(r);
            }
            e->RemoveDelayTM(Config::CHAIN_REMOVE_DELAY_BASE * static_cast<float>(e->SearchRound()));
            AddToSet(chained, e);
        }
        for (const Neighbour n : kAllNeighbours) {
            Bubble* next = NeighbourBubble(e->Row(), e->Col(), n);
            if (next != nullptr && next != startBubble && next->LockGroup() == group && !next->Searched()) {
                next->Searched(true);
                next->SearchRound(r);
                queue.push_back(next);
            }
        }
    }
    for (Bubble* b : chained) {
        b->RemoveChain(startBubble->RemoveDelayTM() + b->RemoveDelayTM());
    }
    for (const int v : rings) {
        LevelDelay(
            startBubble->RemoveDelayTM() + Config::CHAIN_REMOVE_DELAY_BASE * static_cast<float>(v),
            [] { PlaySound(38); }, true);
    }
}

void GameLogic::RemoveNearbyCrystals(int row, int col, int color) {
    if (color < 1 || color > 5) {
        return;
    }
    int t = 0;
    for (Bubble* b : HitOrderNeighbours(row, col)) {
        if (b->Kind() == BubbleKind::Crystal) {
            t += Config::CrystalBubbleScore + (b->SkillRemove() ? 0 : _combo * Config::StarBubbleScore);
            b->ShowBubbleScore(t);
            b->ChangeCrystalBubbleToStandardBubble(color);
        }
    }
}

void GameLogic::RemoveNearbyGiftBubbles(int row, int col, int color) {
    if (color < 1 || color > 5) {
        return;
    }
    bool any = false;
    for (Bubble* b : HitOrderNeighbours(row, col)) {
        if (b->Kind() == BubbleKind::Gift) {
            GenerateRandomGift(b);
            any = true;
        }
    }
    if (any) {
        PlaySound(42);
    }
}

void GameLogic::GenerateRandomGift(Bubble* bubble) {
    const int s = Config::GiftBubbleScore + (bubble->SkillRemove() ? 0 : Config::GiftBubbleScore * _combo);
    bubble->ShowRemoveGiftBubbleEffect();
    bubble->ShowBubbleScore(s);
    AddScore(s);
    bubble->GenerateRandomGift();
}

void GameLogic::RemoveStar(Bubble* bubble) {
    auto* e = GameFormCollectStarEventArgs::Acquire();
    e->pos = bubble->WorldPosition();
    FireEvent(e);
    PlaySound(11);
    m_turn.AddCollecting();
}

void GameLogic::ChargeSkill(int color) {
    // Only the four skill colours have a button to charge.
    if (color < 1 || color > 4 || _skillUsed) {
        return;
    }
    auto* e = GameFormChargeSkillEventArgs::Acquire();
    e->color = color;
    FireEvent(e);
}

void GameLogic::FillSkill(int color) {
    if (color < 1 || color > 4) {
        return;
    }
    auto* e = GameFormFillSkillEventArgs::Acquire();
    e->color = color;
    FireEvent(e);
}

void GameLogic::DecRemoveCount() {
    m_turn.DropRemoval();
}

void GameLogic::CheckRemoveCount() {
    if (m_turn.NoRemovals()) {
        DropUnconnectedBubbles();
    }
}

int GameLogic::GetBubbleScore(const std::string& type) {
    switch (KindOf(type)) {
    case BubbleKind::Bubble:
        return Config::StandardBubbleScore;
    case BubbleKind::Animal:
        return Config::AnimalBubbleScore;
    case BubbleKind::Lock:
        return Config::LockBubbleScore;
    case BubbleKind::Ice:
        return Config::IceBubbleScore;
    case BubbleKind::Vary:
    case BubbleKind::GroupVary:
        return Config::VaryBubbleScore;
    case BubbleKind::Add:
        return Config::AddBubbleScore;
    case BubbleKind::Dec:
        return Config::DecBubbleScore;
    default:
        return 0;
    }
}

void GameLogic::ShowExtraScore(Engine::Vec3 pos, int addScore, float delayTM) {
    auto* e = GameFormShowExtraScoreEventArgs::Acquire();
    e->score = addScore;
    e->pos = pos;
    e->delayTM = delayTM;
    FireEvent(e);
    AddScore(addScore);
}

int GameLogic::GetFullRandomColor() const {
    return Engine::Random::Range(1, std::max(_levelData.ColorNum, 1) + 1);
}

// --- dropping and buckets ---

void GameLogic::FindConnectedBubbles(int row, int col) {
    std::vector<GridPos> stack{{row, col}};
    while (!stack.empty()) {
        const GridPos p = stack.back();
        stack.pop_back();
        Bubble* b = GetBubble(p.row, p.col);
        if (b == nullptr || b->Passed()) {
            continue;
        }
        if (b->Color() >= 1 && b->Color() <= Config::BUBBLE_COLOR) {
            m_colors.AddBoardColor(b->Color());
        }
        if (b->Kind() == BubbleKind::Cloud || b->Kind() == BubbleKind::ColorCloud) {
            AddToSet(_passedCloudBubble, b);
        } else {
            ++_findConnectedBubbleNum;
        }
        b->Passed(true);
        const int c2 = IsWideRow(p.row) ? p.col : p.col + 1;
        // Pushed in reverse so the search visits them in the order below-left, below-right, left, right, up.
        stack.push_back({p.row - 1, c2});
        stack.push_back({p.row - 1, c2 - 1});
        stack.push_back({p.row, p.col + 1});
        stack.push_back({p.row, p.col - 1});
        stack.push_back({p.row + 1, c2});
        stack.push_back({p.row + 1, c2 - 1});
    }
}

void GameLogic::DropUnconnectedBubbles() {
    if (m_turn.RemovalsPending()) {
        _droppingBubble = false;
        return;
    }
    m_colors.ClearSet();
    std::vector<Bubble*> d;
    auto search = [this, &d](int row, int col) {
        _passedCloudBubble.clear();
        _findConnectedBubbleNum = 0;
        FindConnectedBubbles(row, col);
        if (_findConnectedBubbleNum == 0) {
            for (Bubble* cloudBubble : _passedCloudBubble) {
                AddToSet(d, cloudBubble);
            }
        }
    };
    for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
        if (GetBubble(0, c) != nullptr) {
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
    for (int r = 0; r < static_cast<int>(_bubbleInfo.size()); ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            Bubble* b = GetBubble(r, c);
            if (b == nullptr) {
                continue;
            }
            if (!b->Alive() || b->Passed()) {
                if (b->Color() >= 1 && b->Color() <= Config::BUBBLE_COLOR) {
                    m_colors.AddBoardColor(b->Color());
                }
            } else if (b->HideStatus() == BT::StatusOff) {
                DropBubble(b);
            } else {
                DirectRemove(b, "");
            }
        }
    }
    m_turn.ClearRemovals();
    UpdateVaryBubbleColor();
    UpdateSpecialBubbles();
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
        PlaySound(8);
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
    PlaySound(36);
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

// --- level end ---

void GameLogic::CheckGameWin() {
    if (_levelComplete || !m_turn.Ended(BubbleShot)) {
        return;
    }
    if (_hitDeathBubble) {
        LevelFail();
        return;
    }
    const int G = _levelData.GoalNum;
    const int g = _goalNum;
    const int b = _ballNum;
    const bool H = HasBubble();
    GameTargetType target{};
    try {
        target = _levelData.TargetType();
    } catch (const std::invalid_argument&) {
        return;
    }
    if (target == GameTargetType::Pet) {
        if (g >= G) {
            LevelWin();
        } else if (b == 0 || !H) {
            LevelFail();
        }
    } else if (target == GameTargetType::Star) {
        if (!H) {
            LevelWin();
        } else if (G > 0 && g >= G) {
            LevelWin();
        } else if (b == 0) {
            LevelFail();
        }
    }
}

void GameLogic::SetGoalNum() {
    m_turn.ReleaseCollecting();
    GoalNum(_goalNum + 1);
    CheckGameWin();
}

void GameLogic::LevelWin() {
    _levelComplete = _gameWin = true;
    MaskForm::Show();
    SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, true);
    PlaySound(51);
    for (int c = 1; c <= _levelData.ColorNum; ++c) {
        m_colors.AddColor(c);
    }
    FireEvent(GameFormGameEndEventArgs::Acquire());
    LevelDelay(
        0.6f,
        [this] {
            DropAllBubbles();
            ShootRestBubbles();
        },
        false);
    if (UserMapData* map = Snapshot()) {
        map->Reset();
    }
}

void GameLogic::DropAllBubbles() {
    for (int r = 0; r < static_cast<int>(_bubbleInfo.size()); ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            Bubble* b = GetBubble(r, c);
            if (b == nullptr || !b->Alive()) {
                continue;
            }
            b->Alive(false);
            if (b->HideStatus() == BT::StatusOff) {
                DropBubble(b);
            } else {
                DirectRemove(b, "");
            }
        }
    }
    _winDropBubblesDone = true;
}

void GameLogic::ShootRestBubbles() {
    PlaySound(50);
    m_rewardCount = 0;
    if (_ballNum == 0) {
        CheckGameFinish();
        return;
    }
    PlaySound(15);
    const std::uint64_t serial = m_levelSerial;
    m_rewardInterval = DelayUtils::Interval(
        0.02f,
        [this, serial] {
            if (serial != m_levelSerial) {
                m_rewardInterval.Dispose();
                return;
            }
            if (_changingBubble) {
                return;
            }
            if (_ballNum == 0) {
                m_rewardInterval.Dispose();
                return;
            }
            Bubble* shot = RewardShotBubble();
            if (shot == nullptr) {
                m_rewardInterval.Dispose();
                return;
            }
            shot->SetRewardShoot([this, serial](Bubble* landed) {
                if (serial != m_levelSerial) {
                    return;
                }
                m_turn.ReleaseFall();
                ++m_rewardCount;
                landed->ShowRewardExplodeScore(m_rewardCount * 1000);
                AddScore(m_rewardCount * 1000);
                PlaySound(16);
                if (m_turn.NothingFalling()) {
                    CheckGameFinish();
                }
            });
            m_falling.emplace_back(shot);
            DecreaseBubbleNoWarn();
            FireEvent(GameFormShootLaunchBubbleEventArgs::Acquire());
            m_turn.AddFall();
            PlaySound(2);
        },
        false);
}

Bubble* GameLogic::RewardShotBubble() {
    Bubble* shot = _readyBubble.Get();
    Engine::GameObject* parent = shot != nullptr ? shot->gameObject()->parent() : m_launcher.Get();
    if (shot != nullptr) {
        m_launcher = parent;
    }
    // The launcher takes the next waiting bubble, or a fresh one once the queue is used up.
    if (!LaunchBubble()) {
        if (auto* pool = BubbleManager::Instance()) {
            if (Bubble* fresh = pool->Get(m_launcher.Get())) {
                fresh->Init(nullptr, Config::BUBBLE_RANDOM_FLAG, nullptr);
                _readyBubble = fresh;
            }
        }
    }
    _changingBubble = false;
    if (shot == nullptr) {
        shot = _readyBubble.Get();
        _readyBubble.Reset();
        if (!LaunchBubble()) {
            _readyBubble.Reset();
        }
        _changingBubble = false;
    }
    return shot;
}

void GameLogic::DecreaseBubbleNoWarn() {
    BallNum(_ballNum - 1);
    auto* e = GameFormSetBallNumEventArgs::Acquire();
    e->warn = false;
    FireEvent(e);
}

void GameLogic::CheckGameFinish() {
    if (Global::GameStatus == GameEndType::None && m_turn.NothingFalling() && _levelComplete && _gameWin &&
        _ballNum == 0 && _winDropBubblesDone) {
        DoGameWin();
    }
}

void GameLogic::RefreshStar() {
    star = _score < _levelData.Star1Score   ? 0
           : _score < _levelData.Star2Score ? 1
           : _score < _levelData.Star3Score ? 2
                                            : 3;
}

void GameLogic::DoGameWin() {
    Engine::Log::Info("GameWin", "GameWin:DoGameWin");
    Global::GameStatus = GameEndType::GameWin;
    if (auto* lives = LifeManager::Instance()) {
        lives->AddUserLife(1, false, true);
    }
    RefreshStar();
    Engine::Log::Info("GameWin", "GameWin:star:" + std::to_string(star));
    auto* manager = UserDataManager::Instance();
    auto save = Save();
    const int level = Global::Level;
    const int before = manager != nullptr ? manager->GetLevelStar(level) : 0;
    const int reached = save != nullptr ? save->Level() : 0;
    // A first clear wins a level at or above the one the player has reached; replays of won levels never
    // raise the level again, whatever their stars.
    const bool firstClear = before <= 0 && level >= std::max(1, reached);
    FirstPass = before <= 0;
    if (manager != nullptr) {
        manager->SetLevelStar(level, star);
        manager->SetLevelScore(level, _score);
    }
    if (firstClear && save != nullptr) {
        if (auto* streak = SuperStreakManager::Instance()) {
            streak->UpdateSuperStreakReward();
        }
        if (auto* achievements = AchievementManager::Instance()) {
            if (_levelData.TargetType() == GameTargetType::Pet) {
                achievements->UpdateProgress(6, _levelData.GoalNum);
            }
            achievements->UpdateProgress(5, _useSkillNum);
            achievements->UpdateProgress(4, _collectableBubbleNum);
            achievements->UpdateProgress(2, star);
            achievements->UpdateProgress(3, save->Level());
        }
        save->Level(std::max(save->Level(), level + 1));
        auto* levels = LevelManager::Instance();
        if (levels != nullptr && save->Level() <= levels->GetMaxLevel() && !save->FacebookId().empty()) {
            if (auto* facebook = KVFacebookHelper::Instance()) {
                facebook->SubmitCurrentLevel();
            } else {
                DebugUtils::LogError(DebugType::Facebook, "no social-network component: the level is not submitted");
            }
        }
    }
    winEffSerialId = PlaySound(18);
    MaskForm::Hide();
    Engine::Log::Info("GameWin", "GameWin:ShowGameWinDlg");
    LevelDelay(
        0.6f, [this] { ShowGameWinDlg(); }, true);
    LogFinishLevel(FinishLevelType::win);
    if (auto* uploader = UserDataUploader::Instance()) {
        uploader->UploadAllData(false, nullptr);
    }
}

void GameLogic::ShowGameWinDlg() {
    OpenForm(UIFormId::GameWinForm);
}

void GameLogic::LevelFail() {
    Global::GameStatus = GameEndType::GameFail;
    _levelComplete = _gameFail = true;
    MaskForm::Show();
    SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, true);
    FireEvent(GameFormGameEndEventArgs::Acquire());
    PlaySound(17);
    LevelDelay(
        2.0f, [this] { ShowGameFailDlg(); }, true);
    if (UserMapData* map = Snapshot()) {
        map->Reset();
    }
    if (auto* uploader = UserDataUploader::Instance()) {
        uploader->UploadAllData(false, nullptr);
    }
}

void GameLogic::ShowGameFailDlg() {
    MaskForm::Hide();
    OpenForm(UIFormId::GameFailForm);
}

void GameLogic::PurchaseContinue() {
    MoveLeft5Displayed(false);
    MoveLeft10Displayed(false);
    _levelComplete = false;
    BallNum(_ballNum + 10);
    _changingBubble = false;
    _hitDeathBubble = false;
    Global::GameStatus = GameEndType::None;
    FireEvent(GameFormPurchaseContinueEventArgs::Acquire());
    CheckGameWin();
    CheckGameFinish();
}

void GameLogic::StopWinSound() {
    if (winEffSerialId > 0) {
        if (GameEntry::Sound != nullptr) {
            (void)GameEntry::Sound->StopSound(winEffSerialId);
        }
        winEffSerialId = -1;
    }
}

void GameLogic::BackToMain() {
    StopWinSound();
    ++m_levelSerial; // the level's pending steps end with it
    m_rewardInterval.Dispose();
    OpenForm(UIFormId::LoadSceneForm);
    CloseForm(UIFormId::GameForm);
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    const auto* table = tables != nullptr ? tables->GetDataTable<DRScene>() : nullptr;
    const DRScene* row = table != nullptr ? table->GetDataRow(static_cast<int>(SceneId::Main)) : nullptr;
    if (row == nullptr) {
        DebugUtils::LogError(DebugType::Battle, "the scene table has no main scene");
    } else if (auto* loader = SceneLoadManager::Instance()) {
        loader->AsyncLoadScene(row->AssetName(), this, false, LoadSceneMode::Single);
    }
    CloseForm(UIFormId::GameRetryForm);
    DelayUtils::Delay(
        0.2f, [this] { OpenForm(UIFormId::MainForm); }, true);
}

void GameLogic::LogFinishLevel(FinishLevelType finishLevel) {
    const double t = Engine::Time::time();
    isPlaying = false;
    static constexpr std::array<const char*, 3> kNames{"win", "fail", "quit"};
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(
        AnalyticsEvent::finish_level, {{"result", std::string(kNames[static_cast<std::size_t>(finishLevel)])},
                                       {"play_time", t - startTime - static_cast<double>(PauseDuration)},
                                       {"level", std::int64_t{Global::Level}}});
    PauseDuration = 0.0f;
}

void GameLogic::Pass() {
    if (_levelComplete) {
        return;
    }
    GoalNum(_levelData.GoalNum);
    _levelComplete = _gameWin = true;
    BallNum(0);
    Score(_levelData.Star3Score);
    _winDropBubblesDone = true;
    CheckGameFinish();
}

} // namespace Korvani::Plinthra
