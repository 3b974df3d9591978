// The level state and the road into a level: the templates, the counters mirrored into the save, entry,
// reset and restart, and the level's delayed steps and effects.
#include "board/GameLogic.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/Cell.h"
#include "board/GameLogicShared.h"
#include "board/LevelManager.h"
#include "board/effects/BoardEffects.h"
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
#include "frame/datatable/DRScene.h"
#include "map/LifeManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/SoundComponent.h"
#include "platform/templates/Template.h"
#include "platform/timer/Timers.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserMapData.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"

#include <array>

namespace Korvani::Plinthra {
using GameLogicShared::PlaySound;
using GameLogicShared::Save;

namespace {

// Pairs a template member of GameLogic with the key it is loaded by. The field is a pointer to
// member, so one loop can fill every slot through this->*slot.field.
struct TemplateSlot {
    GameLogic::TemplatePtr GameLogic::*field;
    const char* key;
};

// A new template needs both a row here and a higher array size. More rows than the size do not
// compile, while fewer leave empty slots whose null member pointer LoadTemplates would
// dereference.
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

// The scene of the level screen, by its row of the scene table.
std::string GameSceneName() {
    // The cached component pointer is tried first, then the component registry, so the lookup also
    // works while GameEntry::DataTable is unset. A missing component, table or row gives an empty
    // string, which InitGame takes as "no scene to load".
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    const auto* table = tables != nullptr ? tables->GetDataTable<DRScene>() : nullptr;
    const DRScene* row = table != nullptr ? table->GetDataRow(static_cast<int>(SceneId::Game)) : nullptr;
    return row != nullptr ? row->AssetName() : std::string();
}

} // namespace

namespace GameLogicShared {

std::shared_ptr<UserData> Save() {
    auto* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

int PlaySound(UISoundId id) {
    return SoundExtension::PlayUISound(GameEntry::Sound, id);
}

} // namespace GameLogicShared

GameLogic::GameLogic() {
    _catAniList = {{"daiji", 5.66f, 1}, {"huangu", 4.8f, 2}, {"ku", 4.66f, 1}};
}

// The raw pointer is borrowed from the user data, so use it at once and do not keep it. It is null
// without a manager, without user data or without a map record, and the setters below test for
// that.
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

// Each line below defines one setter that writes the field first and then the save's snapshot when
// there is one. Without a save the field still changes. Code that assigns the field directly, as
// ResetData does, leaves the snapshot as it was.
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
    // The old level and type are kept because InitGame reads the level number from Global::Level,
    // so the globals have to change before it is known whether entry succeeds.
    const int previousLevel = Global::Level;
    const ::GameType previousType = Global::GameType;
    Global::Level = level;
    auto* manager = UserDataManager::Instance();
    const int stars = manager != nullptr ? manager->GetLevelStar(level) : 0;
    // A level with no stars yet counts as a first play and one with a star or more as a replay.
    // Without a user data manager the star count is 0, which gives Play.
    Global::GameType = stars <= 0 ? ::GameType::Play : ::GameType::Replay;
    if (!InitGame()) {
        // A level that cannot be played is not entered: the play in progress stays as it was, no life is spent.
        Global::Level = previousLevel;
        Global::GameType = previousType;
        return;
    }
    // The life is taken only after InitGame has returned true, so keep this below the early
    // return.
    if (auto* lives = LifeManager::Instance()) {
        lives->AddUserLife(-1, false, true);
    }
}

bool GameLogic::LoadTemplates() {
    // The flag is set only by a complete load. After a partial one the next entry runs the whole
    // loop again, parsing the templates that were already found once more.
    if (m_templatesLoaded) {
        return true;
    }
    BoardEffects::RegisterTemplateTypes();
    auto* cache = AddressablePreload::Instance();
    bool complete = cache != nullptr;
    for (const TemplateSlot& slot : kTemplates) {
        auto asset = cache != nullptr ? cache->GetAsset<Engine::TextAsset>(slot.key) : nullptr;
        // An asset found under the key must also be of the template kind. A wrong kind, a missing
        // asset and a null parse result all leave the field null and are logged alike, and the
        // loop goes on so that one run reports every absent key.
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
    // The level is loaded into a local first, so a failure here or at the template check leaves
    // _levelData and the board of the current play untouched.
    auto level = LevelManager::Instance()->LoadLevel(Global::Level);
    if (!level) {
        DebugUtils::LogError(DebugType::Battle, "level " + std::to_string(Global::Level) + " not entered");
        return false;
    }
    // Only the cell and bubble templates are essential. With any other one missing the level still
    // opens, and SpawnEffect returns null for an effect without its template. This check also
    // makes the cellItem dereference further down valid.
    if (!LoadTemplates() && (!cellItem || !bubbleItem)) {
        DebugUtils::LogError(DebugType::Battle, "level " + std::to_string(Global::Level) +
                                                    " not entered: the board's templates are missing");
        return false;
    }
    MaskForm::Show();
    // From here on entry no longer fails. The row count, the skill list and ResetData all depend
    // on this data, so it has to be in place before them.
    _levelData = std::move(*level);
    OpenForm(UIFormId::LoadSceneForm);
    const std::string scene = GameSceneName();
    // Neither a missing scene name nor a missing loader stops the entry. The load is asynchronous,
    // so the steps below run without waiting for the scene.
    if (scene.empty()) {
        DebugUtils::LogError(DebugType::Battle, "the scene table has no level scene; the level opens in place");
    } else if (auto* loader = SceneLoadManager::Instance()) {
        loader->AsyncLoadScene(scene, this, false, LoadSceneMode::Single);
    }
    // A throwaway cell is made just to read its width, which becomes the bubble diameter, and is
    // then destroyed. A cell without a rect gives 0; if no cell is made, the earlier diameter
    // stays.
    if (Engine::GameObject* probe = cellItem->Instantiate(nullptr)) {
        const auto* rect = Engine::RectOf(probe);
        bubbleDiameter = rect != nullptr ? rect->size().x : 0.0f;
        Engine::GameObject::Destroy(probe);
    }
    _lvTotalRowNum = GetLevelTotalRowNum();
    // Kept apart from _lvTotalRowNum because UseLevelData may raise that one. With 40 rows
    // entered, a 60-row replacement gives 60, and a later 25-row one gives 40 again, not 60.
    m_enteredRowNum = _lvTotalRowNum;
    InitSkillList();
    ResetData();
    // This uses DelayUtils directly, not LevelDelay, so a reset within the 0.2 seconds does not
    // cancel the opening of the level screen.
    DelayUtils::Delay(
        0.2f, [this] { OpenForm(UIFormId::GameForm); }, true);
    LogPlayLevel();
    return true;
}

// Puts the play state back to the start of the level held in _levelData, for both a fresh entry
// and a restart. It reads the row total, ball count and colour count, so those must be set first.
// It leaves the grid and shooter queue empty and builds nothing itself.
void GameLogic::ResetData() {
    // Delayed steps of the level before this reset find the serial changed and do nothing.
    ++m_levelSerial;
    // The repeating reward step is stopped through its own handle, in addition to the serial that
    // makes LevelDelay steps stale.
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
    // The ball count comes from the level data, so a restart gives back the full number, and a
    // level set through UseLevelData takes effect here.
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

    // The fuse sound loops, so it would play on into the next attempt if its id were dropped
    // without stopping it. The id returns to -1 even when there is no sound component.
    if (_igniteEffectId > 0) {
        if (GameEntry::Sound != nullptr) {
            (void)GameEntry::Sound->StopSound(_igniteEffectId);
        }
        _igniteEffectId = -1;
    }

    BubbleManager* pool = BubbleManager::Instance();
    // Bubbles go back to the pool before the lists are cleared, since the lists are how they are
    // reached here. The references are weak, so a cell or bubble already destroyed reads as null
    // and is skipped.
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
        // The ready bubble is left out of this loop even when it is also in the queue.
        if (Bubble* bubble = ref.Get(); bubble != nullptr && pool != nullptr && bubble != _readyBubble.Get()) {
            pool->Push(bubble);
        }
    }
    // Bubbles in the air are in this list of their own, so they need a separate pass to reach the
    // pool.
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
    // The colour set starts again from the level's colour count, after the bag has been emptied
    // above.
    m_colors.ResetSet(_levelData.ColorNum);
    auto save = Save();
    Global::LastStreak = save != nullptr ? save->StreakWinCount() : 0;
}

// Replays the level already in memory: it loads no file, spends no life and logs no new play here.
// The reset comes before the event so that listeners find the cleared state. The event arguments
// are acquired only when there is an event component to take them.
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
    // Starts the clock of this play. The pause total is cleared with it, so pauses from an earlier
    // play are not carried over.
    startTime = Engine::Time::time();
    PauseDuration = 0.0f;
    isPlaying = true;
}

// Goes through the Score setter so that the snapshot follows. The percent is the share of the
// three-star score and is not capped: 1500 points of 6000 give 0.25, and 7500 give 1.25.
void GameLogic::AddScore(int addScore) {
    Score(_score + addScore);
    percent = static_cast<float>(_score) / static_cast<float>(_levelData.Star3Score);
}

// A negative number takes balls away. The sum is not clamped, so the caller keeps it in range.
void GameLogic::AddBall(int num) {
    BallNum(_ballNum + num);
}

// Turns the level's flags into skill numbers counted from 1, so flags 1, 0, 1, 1 give the list 1,
// 3, 4. Only a flag of exactly 1 counts. The list is rebuilt from empty, so it can be called again
// after the level data changes.
void GameLogic::InitSkillList() {
    _skillList.clear();
    for (std::size_t k = 0; k < _levelData.Skill.size(); ++k) {
        if (_levelData.Skill[k] == 1) {
            _skillList.push_back(static_cast<int>(k) + 1);
        }
    }
}

// Returns -1 when the level has no skills; HasSkillToDraw lets a caller ask beforehand. The
// indexing relies on Range leaving out its upper bound.
int GameLogic::GetRandomSkill() const {
    if (_skillList.empty()) {
        return -1;
    }
    return _skillList[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_skillList.size())))];
}

// A form that does not open is only logged and the caller is not told, so the steps after it run
// either way.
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

// --- steps and effects of the level ---

void GameLogic::FireEvent(Framework::GameEventArgs* e) {
    // With no event component nobody receives the arguments, so they are cleared here instead.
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
    // The timer holds a weak reference because the effect may be gone before its life ends, for
    // example together with its parent. In that case the callback does nothing.
    Engine::WeakRef<Engine::GameObject> ref = made;
    Engine::Timers::After(life, [ref] {
        if (auto* o = ref.Get()) {
            Engine::GameObject::Destroy(o);
        }
    });
    return made;
}

void GameLogic::LevelDelay(float seconds, std::function<void()> step, bool showMask) {
    // The serial is copied at the time of the call and compared when the delay ends. A step
    // scheduled at serial 7 is skipped if a restart has raised it to 8 meanwhile. The delay itself
    // still runs its full time; only the step is dropped.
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

} // namespace Korvani::Plinthra
