/*
 * Builds and runs the level map: buttons, locks and path dots made from data-table rows, a marker
 * for the player's level, friends' heads, and the life, gold, streak and lottery displays. OnInit
 * builds the map; OnOpen refreshes it and subscribes to the events that call the refresh methods,
 * and OnClose drops those subscriptions. _lastLevel is the level the map last showed, while the
 * save holds the current one. CheckLockNode and PushForms compare the two to detect progress, and
 * RefreshUserPos then brings _lastLevel up to the save and moves the marker. OnUpdate runs Tick
 * about once a second for the countdowns.
 */
#include "map/MainForm.h"

#include "forms/MaskForm.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/DelayUtils.h"
#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/LanguageManager.h"
#include "frame/SoundExtension.h"
#include "frame/TextId.h"
#include "frame/Utils.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRLock.h"
#include "map/AchievementBoard.h"
#include "map/AchievementManager.h"
#include "map/LevelBtn.h"
#include "map/LifeManager.h"
#include "map/MainElement.h"
#include "map/MapEvents.h"
#include "map/SidePanel.h"
#include "map/SuperStreakManager.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/framework/DataTable.h"
#include "platform/routine/Routine.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "services/ads/GameAdManager.h"
#include "services/social/KVFacebookHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace Korvani::Plinthra {
namespace {

constexpr const char* kLevelItemTemplate = "ui/map/LevelItem.json";
constexpr const char* kLockItemTemplate = "ui/map/LockItem.json";
constexpr const char* kPathDotTemplate = "ui/map/PathDot.json";
constexpr const char* kFriendHeadTemplate = "ui/map/FriendHead.json";
constexpr int kDotsBetweenLevels = 3;

// Gives null when there is no manager, so callers check the result before reading it.
std::shared_ptr<UserData> Save() {
    UserDataManager* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

// Calls Init only when P has one that takes no arguments; for other types the body compiles to
// nothing. A null panel is skipped.
template <class P> void InitPanel(P* panel) {
    if constexpr (requires { panel->Init(); }) {
        if (panel != nullptr) {
            panel->Init();
        }
    }
}
// Remaining seconds: a stored duration plus (start - now) taken on the low 32 bits of both times.
std::int32_t Remaining(std::int32_t duration, std::int64_t start, std::int64_t now) {
    // The subtraction is done unsigned because signed overflow would be undefined. With duration
    // 1800, start 1000 and now 1600 the difference is -600 and the result 1200; at now 3000 it is
    // -200, so a negative result means the time has run out.
    const auto difference =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(start) - static_cast<std::uint32_t>(now));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(duration) + static_cast<std::uint32_t>(difference));
}

// Without an event system the event is dropped and the caller carries on.
template <class T> void Fire() {
    if (auto* events = Framework::Events()) {
        events->Fire(nullptr, T::Acquire());
    }
}

// Accepts null, so callers can pass the result of a weak reference or a child lookup directly.
void SetActive(Engine::GameObject* o, bool active) {
    if (o != nullptr) {
        o->SetActive(active);
    }
}

} // namespace

// Reads "section_x_y": "3_120.5_-40" gives section 3, x 120.5 and y -40. Too few parts, as in
// "3_120", give no position, and so does text left over after the third part, as in "3_1_2_4".
std::optional<MainForm::MapPos> MainForm::ParsePos(std::string_view pos) {
    std::string_view parts[3];
    std::size_t count = 0;
    while (count < 3) {
        const std::size_t at = pos.find('_');
        parts[count++] = pos.substr(0, at);
        if (at == std::string_view::npos) {
            pos = {};
            break;
        }
        pos.remove_prefix(at + 1);
    }
    if (count != 3 || !pos.empty()) {
        return std::nullopt;
    }
    MapPos out;
    // Accepts a part only if the number uses all of its text, so "12a", an empty part or a leading
    // space is refused.
    auto whole = [](std::string_view text, auto& value) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
    };
    // Sections count from 1. The finite checks are needed because from_chars also accepts "inf"
    // and "nan", which would otherwise become coordinates.
    if (!whole(parts[0], out.section) || !whole(parts[1], out.x) || !whole(parts[2], out.y) || out.section < 1 ||
        !std::isfinite(out.x) || !std::isfinite(out.y)) {
        return std::nullopt;
    }
    return out;
}

// Looks up the form's nodes, loads the item templates, then builds the map. The build methods use
// the nodes and templates found here, so they come last; without a template instance nothing is
// built.
void MainForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    _scrollView = refs->Child<Engine::ScrollView>("ScrollView");
    _mapContent = refs->Child<Engine::RectTransform>("ScrollView/Viewport/Content");
    _levelContent = refs->Child("ScrollView/Viewport/Content/Levels");
    _labelContent = refs->Child("ScrollView/Viewport/Content/Levels/Labels");
    _streak = refs->Child<Engine::Button>("SafeArea/Activity/Viewport/Content/SuperStreak");
    _streakLabel = refs->Child<Engine::Label>("SafeArea/Activity/Viewport/Content/SuperStreak/Name");
    _streakTimeLabel = refs->Child<Engine::Label>("SafeArea/Activity/Viewport/Content/SuperStreak/TimeTxt");
    _lifeBtn = refs->Child<Engine::Button>("SafeArea/top/lifeBtn");
    _lifeNumLabel = refs->Child<Engine::Label>("SafeArea/top/lifeBtn/Num");
    _lifeTimeLabel = refs->Child<Engine::Label>("SafeArea/top/lifeBtn/Time");
    _lifeUnlimit = refs->Child("SafeArea/top/lifeBtn/Unlimit");
    _lifeIcon = refs->Child("SafeArea/top/lifeBtn/Icon");
    _goldBtn = refs->Child<Engine::Button>("SafeArea/top/diamondBtn");
    _goldNumLabel = refs->Child<Engine::Label>("SafeArea/top/diamondBtn/Num");
    _goldIcon = refs->Child("SafeArea/top/diamondBtn/Icon");
    _lotteryBtn = refs->Child<Engine::Button>("SafeArea/down/LotteryBtn");
    _lotteryNum = refs->Child<Engine::Label>("SafeArea/down/LotteryBtn/Num");
    if (Engine::GameObject* panel = refs->Child("SafeArea/SidePanel")) {
        _sidePanel = SidePanel::Create(panel);
    }
    if (Engine::GameObject* safeArea = refs->Child("SafeArea")) {
        _achievementBoard = AchievementBoard::Create(safeArea);
    }
    _gmBtn = refs->Child<Engine::Button>("ScrollView/Viewport/Content/Element8/Image/Button");
    _userNode = refs->Child("UserNode");
    _userAniNode = refs->Child("UserNode/AniNode");
    _userHeadImg = refs->Child<Engine::Image>("UserNode/AniNode/Head");
    _userCircleAniNode = refs->Child("UserNode/Circle");
    _userUnlockNode = refs->Child("UserNode/lv_open");
    _levelItem = Engine::Template::Load(kLevelItemTemplate);
    _lockItem = Engine::Template::Load(kLockItemTemplate);
    _friendHeadItem = Engine::Template::Load(kFriendHeadTemplate);
    // Only these two are reported. Without the friend head template the map still works, and
    // RefreshFriendHeads simply shows no heads.
    if (!_levelItem || !_lockItem) {
        DebugUtils::LogError(DebugType::UI, "MainForm: the level or lock template is missing");
    }

    // LocalUser has not yet centred the map. The first of OnResume and the routine started by
    // Refresh to see this false does the centring and sets it.
    _initPos = false;
    auto save = Save();
    _lastLevel = save != nullptr ? save->Level() : 0;
    _deltaTime = 0;
    UIExpand::SetLocalizationText(_streakLabel.Get(), TextId::kSuperStreak);
    UIHelper::AddButtonListener(_streak.Get(),
                                [] { (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuperStreakForm, true); });
    UIHelper::AddButtonListener(_lifeBtn.Get(),
                                [] { (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::BuyLifeForm, true); });
    UIHelper::AddButtonListener(_lotteryBtn.Get(),
                                [] { (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::LotteryForm, true); });
    UIHelper::AddButtonListener(
        _gmBtn.Get(), [this] { OnClickGM(); }, false, false);

    // Sections take their places before buttons are placed inside them.
    Engine::UiSystem::Layout();
    // The marker goes last, because InitUserNode looks up its place among the buttons made by
    // BuildLevels.
    BuildLevels();
    BuildLocks();
    InitUserNode();
    if (Engine::GameObject* center = refs->Child("ScrollView/Center")) {
        // Height of the centre node in the scroll view's own space; LocalUser measures the button
        // in the same space, so the two can be subtracted.
        _centerPos = center->transform().localPosition.y;
    }
    _built = true;
}

// Makes one item inside the section named by its position. A bad position or an unknown section is
// logged and falls back to a default MapPos in Element1, so a faulty table row still gives a
// visible item. Returns null when there is no content, no Element1 to fall back on, or the
// template makes nothing.
Engine::GameObject* MainForm::CreateItem(const Engine::Template& item, std::string_view pos, int id) {
    Engine::RectTransform* content = _mapContent.Get();
    if (content == nullptr) {
        return nullptr;
    }
    std::optional<MapPos> at = ParsePos(pos);
    Engine::GameObject* section =
        at ? content->gameObject()->FindChild("Element" + std::to_string(at->section)) : nullptr;
    if (!at || section == nullptr) {
        DebugUtils::LogError(DebugType::UI, "MainForm: item " + std::to_string(id) + " has a bad map position \"" +
                                                std::string(pos) + "\"; placed at the foot of the map");
        at = MapPos{};
        section = content->gameObject()->FindChild("Element1");
        if (section == nullptr) {
            return nullptr;
        }
    }
    Engine::GameObject* made = item.Instantiate(section);
    if (made == nullptr) {
        return nullptr;
    }
    made->SetActive(true);
    // The table coordinates are relative to the section, so they are set while the item is still
    // its child; BuildLevels moves buttons to another parent only afterwards.
    made->transform().localPosition = {at->x, at->y, 0};
    return made;
}

// Makes one button per table row, places it through its section, then moves it to the shared
// Levels node so that the drawing order can be set across sections. The buttons are kept in
// _levelBtns, sorted by id, which LastId and ButtonAtOrBelow rely on.
void MainForm::BuildLevels() {
    _levelBtns.clear();
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRLevel>() : nullptr;
    Engine::GameObject* levels = _levelContent.Get();
    Engine::GameObject* labels = _labelContent.Get();
    if (table == nullptr || !_levelItem || levels == nullptr) {
        DebugUtils::LogError(DebugType::UI, "MainForm: no level table; the map has no level buttons");
        return;
    }
    for (const DRLevel* row : table->GetAllDataRows()) {
        // The first row with an id wins; a later one is logged and skipped before an item is made
        // for it.
        if (_levelBtns.contains(row->Id())) {
            DebugUtils::LogError(DebugType::UI, "MainForm: level " + std::to_string(row->Id()) + " is listed twice");
            continue;
        }
        Engine::GameObject* made = CreateItem(*_levelItem, row->Pos(), row->Id());
        auto* button = made != nullptr ? made->GetComponent<LevelBtn>() : nullptr;
        if (button == nullptr) {
            continue;
        }
        // The section must be read before SetParent below, after which the parent is the Levels
        // node.
        Engine::GameObject* section = made->parent();
        auto* element = section->GetComponent<MainElement>();
        if (element == nullptr) {
            element = section->AddComponent<MainElement>();
        }
        // Once moved, the button is no longer a child of its section and would not be hidden with
        // it. The MainElement on the section passes the visibility on instead.
        element->AddItem(button);
        made->SetParent(levels, true);
        button->Init(row);
        // The number is moved out of the button into the common Labels node, so that a
        // neighbouring button cannot cover it.
        if (Engine::Label* number = button->level.Get(); number != nullptr && labels != nullptr) {
            number->gameObject()->SetParent(labels, true);
        }
        _levelBtns[row->Id()] = button;
    }
    DrawPath();
    // Level 1 is drawn last (over its neighbours above it), and every number over every button.
    for (auto it = _levelBtns.rbegin(); it != _levelBtns.rend(); ++it) {
        if (LevelBtn* button = it->second.Get()) {
            button->gameObject()->SetAsLastSibling();
        }
    }
    if (labels != nullptr) {
        labels->SetAsLastSibling();
    }
}

void MainForm::DrawPath() {
    auto dot = Engine::Template::Load(kPathDotTemplate);
    if (!dot) {
        return;
    }
    // Soft dots from each level to the next within a section; they follow the section's visibility.
    const LevelBtn* previous = nullptr;
    for (const auto& [id, ref] : _levelBtns) {
        const LevelBtn* button = ref.Get();
        if (button == nullptr) {
            continue;
        }
        // previous moves on before the checks below, so a pair that gets no dots does not break
        // the chain: the next button still starts from the one just before it.
        const LevelBtn* from = previous;
        previous = button;
        // The positions are parsed again from the table text, so a button that CreateItem had to
        // place by fallback gets no dots. The first button has nothing before it and gets none
        // either.
        const std::optional<MapPos> here = ParsePos(button->config()->Pos());
        const std::optional<MapPos> there = from != nullptr ? ParsePos(from->config()->Pos()) : std::nullopt;
        if (!here.has_value() || !there.has_value() || here->section != there->section ||
            _mapContent.Get() == nullptr) {
            continue;
        }
        const MapPos a = *there;
        const MapPos b = *here;
        Engine::GameObject* section = _mapContent.Get()->gameObject()->FindChild("Element" + std::to_string(b.section));
        for (int i = 1; i <= kDotsBetweenLevels && section != nullptr; ++i) {
            // Dividing by one more than the number of dots keeps them off the buttons. With three
            // dots t is 0.25, 0.5 and 0.75, so from (0, 0) to (40, 80) they stand at (10, 20),
            // (20, 40) and (30, 60).
            const float t = static_cast<float>(i) / static_cast<float>(kDotsBetweenLevels + 1);
            if (Engine::GameObject* made = dot->Instantiate(section)) {
                made->transform().localPosition = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0};
            }
        }
    }
}

// Locks stay children of their sections, unlike the level buttons. They are kept by table id, the
// key CheckLockNode works out from the level.
void MainForm::BuildLocks() {
    _locks.clear();
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRLock>() : nullptr;
    if (table == nullptr || !_lockItem) {
        return;
    }
    for (const DRLock* row : table->GetAllDataRows()) {
        if (Engine::GameObject* made = CreateItem(*_lockItem, row->Pos(), row->Id())) {
            made->SetName("LockItem" + std::to_string(row->Id()));
            _locks[row->Id()] = made;
        }
    }
}

// The map is sorted by id, so its last key is the highest level; 0 means there are no buttons.
int MainForm::LastId() const noexcept {
    return _levelBtns.empty() ? 0 : _levelBtns.rbegin()->first;
}

// Exact match only: null for an id without a button, or when the button has been destroyed.
// ButtonAtOrBelow is the tolerant form.
LevelBtn* MainForm::Button(int level) const {
    const auto it = _levelBtns.find(level);
    return it != _levelBtns.end() ? it->second.Get() : nullptr;
}

LevelBtn* MainForm::ButtonAtOrBelow(int level) const {
    // Ids may have gaps: the nearest button at or below the level, else the first.
    auto it = _levelBtns.upper_bound(level);
    if (it == _levelBtns.begin()) {
        return it != _levelBtns.end() ? it->second.Get() : nullptr;
    }
    return std::prev(it)->second.Get();
}

Engine::GameObject* MainForm::Lock(int id) const {
    const auto it = _locks.find(id);
    return it != _locks.end() ? it->second.Get() : nullptr;
}

// Gives the marker the button's parent first, so that the button's local position means the same
// point for both.
void MainForm::MoveUserNodeTo(const LevelBtn& button) {
    Engine::GameObject* marker = _userNode.Get();
    if (marker == nullptr) {
        return;
    }
    marker->SetParent(button.gameObject()->parent(), true);
    marker->transform().localPosition = button.gameObject()->transform().localPosition;
}

// Puts the marker at once on the button for _lastLevel, without a tween. A level past the end is
// cut to the last id: with 100 buttons, level 101 stands on 100. At level 0 the marker is left
// where it is.
void MainForm::InitUserNode() {
    if (_lastLevel <= 0) {
        return;
    }
    if (LevelBtn* button = ButtonAtOrBelow(std::min(_lastLevel, LastId()))) {
        MoveUserNodeTo(*button);
    }
}

void MainForm::StopUserNodeAni() {
    SetActive(_userCircleAniNode.Get(), false);
    SetActive(_userUnlockNode.Get(), false);
    if (_userNodeAni) {
        _userNodeAni->Kill();
        // Dropping the handle together with the kill keeps a later call from killing the same
        // tween again.
        _userNodeAni.reset();
    }
    if (Engine::GameObject* bob = _userAniNode.Get()) {
        // A killed tween leaves the node at whatever height it had reached, so it is put back to
        // rest.
        bob->transform().localPosition = {0, 0, 0};
    }
}

// Restarts the ring and the bobbing at the marker's present place. It stops the old animation
// first, so that two loops never move the same node; call it after the marker has been placed,
// because the ring does not follow it.
void MainForm::DoUserNodeAni() {
    StopUserNodeAni();
    Engine::GameObject* ring = _userCircleAniNode.Get();
    Engine::GameObject* marker = _userNode.Get();
    Engine::GameObject* levels = _levelContent.Get();
    if (ring != nullptr && marker != nullptr && levels != nullptr) {
        // The ring goes behind the other children of Levels. The marker may have a different
        // parent, so the world position is copied rather than the local one.
        ring->SetParent(levels, true);
        ring->SetAsFirstSibling();
        ring->transform().SetPosition(marker->transform().position());
        auto save = Save();
        // Before the first level has been opened there is no place to point at, so the ring stays
        // hidden.
        ring->SetActive(save != nullptr && save->Level() > 0);
    }
    if (Engine::GameObject* bob = _userAniNode.Get()) {
        Engine::Sequence sequence = Engine::Tweens::NewSequence(bob);
        sequence.Append(Engine::Tweens::MoveLocalY(bob, kBobHeight, kBobTime))
            .Append(Engine::Tweens::MoveLocalY(bob, 0, kBobTime));
        // Loops without end; StopUserNodeAni ends it through the handle kept here.
        sequence.SetLoops(-1);
        _userNodeAni = sequence;
    }
}

// Runs on each opening, while OnInit builds the map. The subscriptions made here last until
// OnClose clears them, so reopening does not add a second set.
void MainForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    Refresh();
    if (SidePanel* panel = _sidePanel.Get()) {
        panel->OnOpen();
    }
    m_subscriptions.On<MainFormRefreshUserPosEventArgs>(
        [this](void*, MainFormRefreshUserPosEventArgs&) { RefreshUserPos(); });
    m_subscriptions.On<MainFormRefreshUserPosGMEventArgs>(
        [this](void*, MainFormRefreshUserPosGMEventArgs&) { RefreshUserPosGm(); });
    m_subscriptions.On<UpdateLifeEventArgs>([this](void*, UpdateLifeEventArgs&) { RefreshUserLife(); });
    m_subscriptions.On<UpdateGoldEventArgs>([this](void*, UpdateGoldEventArgs&) { RefreshUserGold(); });
    m_subscriptions.On<RefreshLotteryNumEventArgs>([this](void*, RefreshLotteryNumEventArgs&) { RefreshLotteryNum(); });
    m_subscriptions.On<MainFormRefreshAchievementEventArgs>(
        [this](void*, MainFormRefreshAchievementEventArgs&) { RefreshAchievement(); });
    m_subscriptions.On<MainFormRefreshEventArgs>([this](void*, MainFormRefreshEventArgs&) { FullRefresh(); });
    m_subscriptions.On<AccountRefreshEventArgs>([this](void*, AccountRefreshEventArgs&) { RefreshUserNode(); });
    m_subscriptions.On<GetMyFBDataEventArgs>([this](void*, GetMyFBDataEventArgs&) { RefreshUserNode(); });
    m_subscriptions.On<FriendsLevelEventArgs>([this](void*, FriendsLevelEventArgs&) { RefreshFriendHeads(); });
    m_subscriptions.On<AccountRefreshEventArgs>([this](void*, AccountRefreshEventArgs&) { RefreshFriendHeads(); });
    // Switching the section runs MainElement's OnEnable or OnDisable, which passes the state on to
    // the buttons that now live under Levels.
    m_subscriptions.On<MainFormSetLevelActivityEventArgs>([this](void*, MainFormSetLevelActivityEventArgs& e) {
        // A section's buttons follow the section's own active state.
        if (Engine::RectTransform* content = _mapContent.Get()) {
            SetActive(content->gameObject()->FindChild("Element" + std::to_string(e.level)), e.show);
        }
    });
    // Start-up and the way back from a level both raise the scene-change screen; the map takes it down.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LoadSceneForm);
    // Events raised while the form was closed were not heard, so the player's picture and the
    // friends' heads are brought up to date once here.
    RefreshUserNode();
    RefreshFriendHeads();
}

void MainForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    if (SidePanel* panel = _sidePanel.Get()) {
        panel->OnClose();
    }
    m_subscriptions.Clear();
}

void MainForm::OnResume() {
    FormBase::OnResume();
    // Centres the map only if that is still to be done, so a later resume leaves the player's own
    // scroll position alone.
    if (!_initPos) {
        _initPos = true;
        LocalUser(false);
    }
}

void MainForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    _deltaTime += Engine::Time::deltaTime();
    if (_deltaTime >= 1.0f) {
        // The remainder above one second is dropped rather than carried over. The labels are
        // worked out from the clock, not from a count of ticks, so this does not add up to an
        // error.
        _deltaTime = 0;
        Tick();
    }
}

// Brings the whole map in line with the save. CheckLockNode must run before PushForms: it compares
// _lastLevel with the save, and PushForms may change both when _lastLevel is 0. It also puts the
// lock state into the queue ahead of the forms pushed there.
void MainForm::Refresh() {
    ++m_refreshes;
    // Starting at a full second makes the next OnUpdate call Tick at once instead of leaving old
    // countdowns on screen.
    _deltaTime = 1;
    SetActive(_userCircleAniNode.Get(), false);
    if (LifeManager* lives = LifeManager::Instance()) {
        lives->Init();
    }
    if (UserDataManager* users = UserDataManager::Instance()) {
        users->CheckVideoReward();
    }
    if (SuperStreakManager* streak = SuperStreakManager::Instance()) {
        streak->InitSuperStreak();
    }
    if (AchievementManager* achievements = AchievementManager::Instance()) {
        achievements->Init();
        if (auto save = Save(); save != nullptr && !save->FacebookId().empty()) {
            achievements->UpdateProgress(1, 1);
        }
    }
    // CheckLockNode can return without restarting the animation, so the marker is brought to rest
    // here first.
    StopUserNodeAni();
    if (!_initPos) {
        // Once this frame's layout is done, so the buttons stand where the player will see them.
        StartRoutine([](MainForm* self) -> Engine::Routine {
            // The form is passed as an argument, not captured: a coroutine copies its parameters
            // into its own frame, while captures would be gone with the temporary lambda.
            co_await Engine::NextFrame{};
            // Checked again because OnResume may have centred the map during the frame that was
            // waited for.
            if (!self->_initPos) {
                self->_initPos = true;
                self->LocalUser(false);
            }
        }(this));
    }
    CheckLockNode();
    PushForms();
    RefreshStreak();
    RefreshUserLife();
    RefreshUserGold();
    RefreshLotteryNum();
    auto save = Save();
    if (save != nullptr && !save->FacebookId().empty()) {
        if (AchievementManager* achievements = AchievementManager::Instance()) {
            achievements->UpdateProgress(1, 1);
        }
    }
}

// Decides what the marker does on return to the map. After a replay it stands on the replayed
// level; after progress it either waits for RefreshUserPos or, at the start of a new group of
// levels, moves to the lock; otherwise it is put on its level and animated.
void MainForm::CheckLockNode() {
    auto save = Save();
    const int level = save != nullptr ? save->Level() : 0;
    // The level last played may have a new result, so its button is redrawn whichever branch
    // follows.
    if (Global::Level > 0) {
        if (LevelBtn* played = Button(Global::Level)) {
            played->RefreshState();
        }
    }
    if (Global::GameType == ::GameType::Replay) {
        if (LevelBtn* played = Button(Global::Level)) {
            MoveUserNodeTo(*played);
        }
        DoUserNodeAni();
        return;
    }
    // There is progress, and the new level has a button. Past the last button the code goes on to
    // InitUserNode, which keeps the marker on the last one.
    if (LastId() >= level && _lastLevel != level) {
        // Locks stand before level 46 and each 15th level after it: 46 and 61 both leave a
        // remainder of 1, while 47 leaves 2 and returns. The marker then stays on its old level
        // until RefreshUserPos moves it.
        if (level < 46 || (level - 45) % 15 != 1) {
            return;
        }
        // Number of the lock, counting from 1: level 46 gives floor(1 / 15) + 1 = 1, and level 61
        // gives floor(16 / 15) + 1 = 2.
        const int key = static_cast<int>(std::floor(static_cast<float>(level - 45) / 15.0f)) + 1;
        Engine::GameObject* lock = Lock(key);
        Engine::GameObject* marker = _userNode.Get();
        if (lock == nullptr || marker == nullptr || marker->parent() == nullptr) {
            return;
        }
        // _lastLevel still holds the old level, so the map centres on the place the marker is
        // leaving.
        LocalUser(true);
        MaskForm::Show();
        if (UIFormStateManger* queue = UIFormStateManger::Instance()) {
            queue->PushState(UIFormStateType::MainLockNodeState);
        }
        // The tween works in the space of the marker's parent, while the lock sits in a section of
        // its own, so the target goes through world space.
        const Engine::Vec3 to = marker->parent()->transform().InverseTransformPoint(lock->transform().position());
        Engine::Tweens::MoveLocal(marker, to, kMoveTime).SetLink(marker).OnComplete([] {
            MaskForm::Hide();
            (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::EpisodeStartForm);
        });
        return;
    }
    InitUserNode();
    DoUserNodeAni();
}

// Queues what follows the return to the map, in the order it is to be shown. It compares
// _lastLevel with the save, so it has to run before RefreshUserPos makes them equal.
void MainForm::PushForms() {
    auto save = Save();
    UIFormStateManger* queue = UIFormStateManger::Instance();
    if (save == nullptr) {
        return;
    }
    // Nothing has been played yet: the save moves up by one level, from 0 to 1 for a new player,
    // and the story opens instead of the queued forms. Setting _lastLevel as well keeps this from
    // running again on the next refresh.
    if (_lastLevel == 0) {
        save->Level(save->Level() + 1);
        _lastLevel = save->Level();
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::StoryForm);
        (void)SoundExtension::PlayBGMMusic(GameEntry::Sound, MusicId::Story);
        return;
    }
    (void)SoundExtension::PlayBGMMusic(GameEntry::Sound, MusicId::Map);
    // True only when the level just played moved the save forward. A replay, or a plain reopening
    // with equal levels, skips the achievement and marker steps.
    const bool firstClear = Global::GameType == ::GameType::Play && _lastLevel != save->Level();
    if (queue == nullptr) {
        return;
    }
    if (firstClear) {
        queue->PushState(UIFormStateType::MainRefreshAchievementState);
        queue->PushState(UIFormStateType::HavingFunFormState);
    }
    queue->PushState(UIFormStateType::ConnectFacebookFormState);
    queue->PushState(UIFormStateType::SuperStreakStartFormState);
    if (firstClear) {
        // Pushed last, so the marker moves to the new level after the other forms have had their
        // turn.
        queue->PushState(UIFormStateType::MainRefreshUserPosState);
    }
}

// Scrolls the map so that the button for _lastLevel stands at the centre node, at once or over
// kMoveTime. Input is masked for the duration: each path that raises the mask also lowers it, and
// the early return comes before it is raised.
void MainForm::LocalUser(bool animate) {
    Engine::RectTransform* content = _mapContent.Get();
    Engine::ScrollView* scroll = _scrollView.Get();
    // Level 0 is treated as 1 and a level past the end as the last id; std::max keeps the upper
    // bound from falling below the lower one when there are no buttons, which std::clamp does not
    // allow.
    LevelBtn* button = ButtonAtOrBelow(std::clamp(_lastLevel, 1, std::max(1, LastId())));
    if (content == nullptr || scroll == nullptr || button == nullptr) {
        return;
    }
    // A centring still under way ends where it was going (and lowers its mask) before the new one.
    Engine::Tweens::Kill(content, true);
    MaskForm::Show();
    // Without this, momentum left from a drag would go on moving the content against the position
    // set here.
    scroll->StopMovement();
    const float a =
        scroll->gameObject()->transform().InverseTransformPoint(button->gameObject()->transform().position()).y;
    // Moves the content by the distance between button and centre. With the centre at 0, the
    // button at 300 and the content at -500, the target is -800, which brings the button down by
    // 300.
    float target = _centerPos - a + content->anchoredPosition().y;
    // The map never scrolls past its ends.
    const Engine::RectTransform* view =
        Engine::RectOf(scroll->viewport.Get() != nullptr ? scroll->viewport.Get()->gameObject() : scroll->gameObject());
    if (view != nullptr) {
        // With a view of 1000 and content of 5000 the range is -4000 to 0. Content shorter than
        // the view gives a lowest value of 0, so it stays in place.
        const float lowest = std::min(0.0f, view->size().y - content->size().y);
        target = std::clamp(target, lowest, 0.0f);
    }
    if (!animate) {
        content->SetAnchoredY(target);
        MaskForm::Hide();
        return;
    }
    Engine::Tweens::MoveAnchoredY(content, target, kMoveTime).SetLink(content).OnComplete([] { MaskForm::Hide(); });
}

// Takes over the level from the save and moves the marker there, with the map scrolling along. The
// work goes on in OnMoveEnd once the tween is done; MainFormRefreshUserPosEndEventArgs is fired on
// the short path and the animated one alike, so a listener can wait for it.
void MainForm::RefreshUserPos() {
    MaskForm::Show();
    auto save = Save();
    _lastLevel = save != nullptr ? save->Level() : _lastLevel;
    LocalUser(true);
    Engine::GameObject* marker = _userNode.Get();
    LevelBtn* button = Button(_lastLevel);
    if (_lastLevel > LastId() || button == nullptr || marker == nullptr || marker->parent() == nullptr) {
        // A level past the last id is normal for a player who has finished the map; only a gap
        // inside the range is reported.
        if (_lastLevel <= LastId() && button == nullptr) {
            DebugUtils::LogError(DebugType::UI, "MainForm: no button for level " + std::to_string(_lastLevel));
        }
        // Lowers the mask raised at the top of this method, as OnMoveEnd will not run on this
        // path.
        MaskForm::Hide();
        InitUserNode();
        DoUserNodeAni();
        Fire<MainFormRefreshUserPosEndEventArgs>();
        return;
    }
    // For level 1 there is no earlier level to come from, so the marker is hidden and placed
    // without travel time; OnMoveEnd shows it after the unlock effect.
    const bool first = _lastLevel == 1;
    SetActive(_userAniNode.Get(), !first);
    const float time = first ? 0.0f : kMoveTime;
    const Engine::Vec3 to =
        marker->parent()->transform().InverseTransformPoint(button->gameObject()->transform().position());
    // Copied because _lastLevel can be changed by another refresh before the tween ends.
    const int level = _lastLevel;
    Engine::Tweens::MoveLocal(marker, to, time).SetLink(marker).OnComplete([this, level] { OnMoveEnd(level); });
}

// Plays the unlock effect on arrival, waits kUnlockShowTime, then redraws the button, lowers the
// mask and sets the marker bobbing again.
void MainForm::OnMoveEnd(int level) {
    SetActive(_userUnlockNode.Get(), true);
    (void)SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::LevelUnlock);
    DelayUtils::Delay(
        kUnlockShowTime,
        [self = Engine::WeakRef<MainForm>(this), level] {
            MainForm* map = self.Get();
            // The form may be gone by the time the delay ends, hence the weak reference. The mask
            // does not belong to the form and must still come down.
            if (map == nullptr) {
                MaskForm::Hide();
                return;
            }
            SetActive(map->_userAniNode.Get(), true);
            LevelBtn* button = map->Button(level);
            if (button != nullptr) {
                button->RefreshState();
            }
            MaskForm::Hide();
            map->InitUserNode();
            // This also hides the unlock effect shown above, since DoUserNodeAni starts with
            // StopUserNodeAni.
            map->DoUserNodeAni();
            // The entry prompt follows after a further delay, but not for level 1. The end event
            // below does not wait for it.
            if (level != 1 && button != nullptr) {
                DelayUtils::Delay(
                    kEnterDelay,
                    [self, level] {
                        // The form and the button are looked up afresh, as either may have gone
                        // during the second delay.
                        if (MainForm* again = self.Get()) {
                            if (LevelBtn* target = again->Button(level)) {
                                target->ShowEnter(true);
                            }
                        }
                    },
                    true);
            }
            Fire<MainFormRefreshUserPosEndEventArgs>();
        },
        true);
}

// Handles a level changed by hand in either direction, where more than one button may need
// redrawing. It must do so before RefreshUserPos, which overwrites _lastLevel and with it the old
// end of the range.
void MainForm::RefreshUserPosGm() {
    auto save = Save();
    const int level = save != nullptr ? save->Level() : 0;
    // Going up from 10 to 13 redraws 10, 11 and 12 here; 13 is redrawn in OnMoveEnd when the
    // marker arrives.
    for (int i = _lastLevel; i <= level - 1; ++i) {
        if (LevelBtn* button = Button(i)) {
            button->RefreshState();
        }
    }
    // Going down from 13 to 10 redraws 10 to 13 here, while the loop above does nothing. With
    // equal levels only that one button is redrawn.
    for (int i = level; i <= _lastLevel; ++i) {
        if (LevelBtn* button = Button(i)) {
            button->RefreshState();
        }
    }
    RefreshUserPos();
}

// Reloads everything from the save, redrawing each button. _lastLevel is set to the saved level
// first, so Refresh sees no progress and plays no move to a new level; clearing _initPos makes it
// centre the map again.
void MainForm::FullRefresh() {
    _initPos = false;
    auto save = Save();
    _lastLevel = save != nullptr ? save->Level() : 0;
    InitUserNode();
    for (const auto& [id, button] : _levelBtns) {
        if (LevelBtn* b = button.Get()) {
            b->RefreshState();
        }
    }
    Refresh();
    InitPanel(_sidePanel.Get());
}

void MainForm::RefreshStreak() {
    Engine::Button* streak = _streak.Get();
    if (streak == nullptr) {
        return;
    }
    SuperStreakManager* manager = SuperStreakManager::Instance();
    const int status = manager != nullptr ? manager->streakStatus : 0;
    streak->gameObject()->SetActive(status == 1 || status == 2);
    auto save = Save();
    // Without a save this is -1, and Tick shows the countdown only for a start time above 0.
    _streakTime = save != nullptr ? save->SuperStreakStartTM() : -1;
}

// Copies the life timers from the save into the fields Tick reads, then shows either a countdown
// or the text for full lives.
void MainForm::RefreshUserLife() {
    auto save = Save();
    if (save == nullptr) {
        return;
    }
    _unlimitedLife = save->UnlimitedLife();
    _unlimitedLifeTM = save->UnlimitedLifeTM();
    _unlimitedLifeStartTM = save->UnlimitedLifeStartTM();
    _lifeConsumeTime = save->LifeConsumeTime();
    SetActive(_lifeUnlimit.Get(), _unlimitedLife);
    if (Engine::Label* num = _lifeNumLabel.Get()) {
        num->gameObject()->SetActive(!_unlimitedLife);
        num->SetText(std::to_string(save->Life()));
    }
    Engine::Label* time = _lifeTimeLabel.Get();
    if (time == nullptr) {
        return;
    }
    // Undoes the smaller scale that the full-lives text may have been given on an earlier call.
    time->gameObject()->transform().localScale = {1, 1, 1};
    if (save->Life() < Config::LifeTotal || _unlimitedLife) {
        // Called directly so the label is right at once, without waiting up to a second for
        // OnUpdate.
        Tick();
        return;
    }
    UIExpand::SetLocalizationText(time, TextId::kLivesFull);
    const LanguageManager* language = LanguageManager::Instance();
    if (language != nullptr && LanguageManager::IsCompactScript(language->CurLanguage())) {
        time->gameObject()->transform().localScale = {0.9f, 0.9f, 1};
    }
}

void MainForm::RefreshUserGold() {
    auto save = Save();
    if (Engine::Label* gold = _goldNumLabel.Get(); gold != nullptr && save != nullptr) {
        gold->SetText(std::to_string(save->Gold()));
    }
}

// Shows the draws left today: with a cap of 5 and 2 used, the badge reads 3.
void MainForm::RefreshLotteryNum() {
    auto save = Save();
    Engine::Button* lottery = _lotteryBtn.Get();
    if (save == nullptr || lottery == nullptr) {
        return;
    }
    const int used = save->NumberOfLotteryUsedToday();
    if (Engine::Label* badge = _lotteryNum.Get()) {
        badge->SetText(std::to_string(Config::LOTTERY_DAILY_CAP - used));
    }
    lottery->gameObject()->SetActive(false);
    const GameAdManager* ads = GameAdManager::Instance();
    // The button needs a loaded reward video, a draw left today and a level above the start level;
    // a player exactly at LOTTERY_START_LEVEL does not see it yet.
    lottery->gameObject()->SetActive(ads != nullptr && ads->IsRewardVideoLoaded() && used < Config::LOTTERY_DAILY_CAP &&
                                     save->Level() > Config::LOTTERY_START_LEVEL);
}

void MainForm::RefreshAchievement() {
    if (AchievementBoard* board = _achievementBoard.Get()) {
        board->RefreshAchievement();
        return;
    }
    // Without a board there is nothing to play, so the end is announced at once and a listener
    // waiting for it is not held up.
    Fire<MainFormShowAchievementEndEventArgs>();
}

void MainForm::RefreshUserNode() {
    Engine::Image* head = _userHeadImg.Get();
    if (head == nullptr) {
        return;
    }
    // The default head stays until the player's picture has arrived, and comes back when it cannot be had.
    (void)head->SetSpriteByKey(kDefaultHead);
    KVFacebookHelper* facebook = KVFacebookHelper::Instance();
    if (facebook == nullptr) {
        return;
    }
    const auto& me = facebook->MyData();
    const auto name = me.find("name");
    const auto picture = me.find("picture");
    // The entries may be missing until the profile data has arrived. OnOpen subscribes this method
    // to GetMyFBDataEventArgs, so it runs again then.
    if (name != me.end() && picture != me.end()) {
        facebook->GetPictureFromUrl(head, picture->second, kDefaultHead);
    }
}

// Removes the heads and builds them anew, so a changed friends list or a logout leaves no old
// heads behind. The objects are destroyed before the list is cleared, as it is what finds them.
void MainForm::RefreshFriendHeads() {
    for (auto& [id, node] : _friendHeads) {
        if (Engine::GameObject* head = node.Get()) {
            Engine::GameObject::Destroy(head);
        }
    }
    _friendHeads.clear();
    KVFacebookHelper* facebook = KVFacebookHelper::Instance();
    if (facebook == nullptr || !facebook->IsFacebookLoggedIn() || !_friendHeadItem || _levelBtns.empty()) {
        return;
    }
    std::map<int, int> shownAt;
    for (const std::string& id : facebook->FriendsId()) {
        const auto found = facebook->FriendsData().find(id);
        if (found == facebook->FriendsData().end()) {
            continue;
        }
        const auto level = found->second.find("level");
        int value = 0;
        // A friend without a level, with text that does not start with a number, with a number too
        // large for int, or with a level below 1 is left out.
        if (level == found->second.end() ||
            std::from_chars(level->second.data(), level->second.data() + level->second.size(), value).ec !=
                std::errc{} ||
            value < 1) {
            continue;
        }
        // Friends on a level without a button share the nearest one below: with ids 1, 2 and 5,
        // friends at 3 and 4 both stand at 2. Friends past the end stand at the last.
        LevelBtn* button = ButtonAtOrBelow(std::min(value, LastId()));
        if (button == nullptr) {
            continue;
        }
        // A few heads per level, side by side above the button's left edge; more would hide the map.
        int& count = shownAt[button->Id()];
        if (count >= kFriendHeadsPerLevel) {
            continue;
        }
        // Made under the button's own parent, so that the button's local position can be used for
        // the head below.
        Engine::GameObject* made = _friendHeadItem->Instantiate(button->gameObject()->parent());
        if (made == nullptr) {
            continue;
        }
        made->SetActive(true);
        const Engine::Vec3 at = button->gameObject()->transform().localPosition;
        // The first head stands 40 to the left of the button's position and each further one
        // kFriendHeadStep to the right of the one before.
        made->transform().localPosition = {at.x - 40.0f + kFriendHeadStep * static_cast<float>(count), at.y + 34.0f, 0};
        made->SetAsLastSibling();
        // Counted only once a head exists, so a failed one neither leaves a gap in the row nor
        // uses up a place.
        ++count;
        if (auto* refs = made->GetComponent<Engine::TemplateInstance>()) {
            const auto picture = found->second.find("picture");
            if (picture != found->second.end()) {
                facebook->GetPictureFromUrl(refs->Reference<Engine::Image>("head"), picture->second);
            }
        }
        _friendHeads[id] = made;
    }
}

// Rewrites the streak and life countdowns from the current time. The two are independent, except
// that a missing life label ends the method, so the streak is handled first.
void MainForm::Tick() {
    const std::int64_t now = Utils::GetTimeNow();
    Engine::Button* streak = _streak.Get();
    if (streak != nullptr && streak->gameObject()->activeSelf() && _streakTime > 0) {
        const std::int32_t s = Remaining(Config::SUPER_STREAK_TM, _streakTime, now);
        // At exactly 0 the label still shows the zero time; the button goes on the first tick
        // below 0. Being inactive, it is then skipped here until RefreshStreak shows it again.
        if (s < 0) {
            streak->gameObject()->SetActive(false);
        } else if (Engine::Label* label = _streakTimeLabel.Get()) {
            label->SetText(Utils::TimeSecondsFormatHmsMore(s));
        }
    }
    Engine::Label* time = _lifeTimeLabel.Get();
    if (time == nullptr) {
        return;
    }
    std::int32_t s = 0;
    if (_unlimitedLife) {
        s = Remaining(_unlimitedLifeTM, _unlimitedLifeStartTM, now);
    } else {
        // No life is being recovered, so the label keeps the text RefreshUserLife gave it.
        if (_lifeConsumeTime <= 0) {
            return;
        }
        s = Remaining(static_cast<std::int32_t>(Config::LIFE_RECOVER_TM), _lifeConsumeTime, now);
    }
    // A clock set back or forward never shows a count below zero or beyond one period.
    time->SetText(Utils::TimeSecondsFormatHmsMore(std::max<std::int32_t>(0, s)));
}

// World position of the life icon for type 1 and the gold icon for type 2. Other types, or a
// missing icon, give a default Vec3, which a caller cannot tell from a real position with the same
// value.
Engine::Vec3 MainForm::GetResourceNode(int type) const {
    const Engine::GameObject* node = type == 1 ? _lifeIcon.Get() : type == 2 ? _goldIcon.Get() : nullptr;
    return node != nullptr ? node->transform().position() : Engine::Vec3{};
}

void MainForm::OnClickGM() {
    const std::int64_t now = Engine::WallClock::NowUnixMillis();
    // The window runs from the first tap of a series, not from the one before. A tap later than
    // kGMWindowMillis after that start begins a new series and counts as its first.
    if (_gmClickNum == 0 || now - _gmClickStartTime > kGMWindowMillis) {
        _gmClickNum = 0;
        _gmClickStartTime = now;
    }
    ++_gmClickNum;
    if (_gmClickNum >= kGMTapsToOpen) {
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GMPWForm);
    }
}

} // namespace Korvani::Plinthra
