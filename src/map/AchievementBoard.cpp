/*
 * Builds the achievement toast and the achievement list from templates. AchievementItemNode draws
 * one entry and serves both: the toast holds one as a child, and each list row creates its own.
 * Claiming a reward on a node fires AchievementRefreshEventArgs with the entry's group; the row of
 * that group then slides in the group's next entry, or shrinks away when there is none. The toast
 * shows one unseen entry at a time and announces when it is done, so that the next can follow.
 * AchievementManager owns the shared list that the panel sorts and shows.
 */
#include "map/AchievementBoard.h"

#include "forms/AssetKeyLoadHelper.h"
#include "forms/MaskForm.h"
#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/TextId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/datatable/AssetUtility.h"
#include "map/MapEvents.h"
#include "platform/assets/Asset.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <charconv>

namespace Korvani::Plinthra {

namespace {

constexpr float kSlideSeconds = 0.4f;
constexpr float kShownSeconds = 2.4f;
constexpr float kRowSlideSeconds = 0.2f;
// Used twice: the old entry leaves this far to the right and the new one starts this far to the
// left.
constexpr float kRowSlideWidth = 500.0f;
constexpr float kRowGap = 4.0f;

// Stacks the list's rows down from the top of its content, each at its height, and sizes the content to them
// (a row that shrinks away pulls the rows below it up); `leaving` is a row being destroyed.
void StackRows(Engine::GameObject* content, const Engine::GameObject* leaving = nullptr) {
    if (content == nullptr) {
        return;
    }
    float y = 0.0f;
    for (Engine::GameObject* child : content->children()) {
        Engine::RectTransform* r = Engine::RectOf(child);
        // Hidden children and those without an AchievementItem take no space. The leaving row has
        // to be named, because it is still a child while the rows are stacked.
        if (child == leaving || r == nullptr || !child->activeSelf() ||
            child->GetComponent<AchievementItem>() == nullptr) {
            continue;
        }
        r->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        r->SetPivot({0.5f, 1.0f});
        // Anchor and pivot are at the top centre, so y runs downwards as negative values: rows of
        // 100 and 80 sit at 0 and -104.
        r->SetAnchoredPosition({0.0f, -y});
        y += r->size().y + kRowGap;
    }
    if (Engine::RectTransform* area = Engine::RectOf(content)) {
        // Takes off the gap after the last row: rows of 100 and 80 make 188 - 4 = 184. With no
        // rows the sum would be -4, which max turns into 0.
        area->SetSizeDelta({area->sizeDelta().x, std::max(y - kRowGap, 0.0f)});
    }
}

template <class T> T* Make(const char* key, Engine::GameObject* parent) {
    // Each step passes null on when the one before failed, so a missing asset, a wrong asset type
    // and a parse error all end in the same log line and a null result.
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(
        AssetKeyLoadHelper::LoadRoleModel(AssetUtility::GetUIFormAsset(key)));
    auto parsed = asset ? Engine::Template::Parse(asset->text(), key) : nullptr;
    Engine::GameObject* object = parsed ? parsed->Instantiate(parent) : nullptr;
    T* made = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (made == nullptr) {
        DebugUtils::LogError(DebugType::UI, std::string("no achievement template ") + key);
        // An object that lacks the wanted component would otherwise stay under the parent with
        // nobody holding it.
        if (object != nullptr) {
            Engine::GameObject::Destroy(object);
        }
    }
    return made;
}

void FireRefresh(void* sender) {
    if (auto* events = Framework::Events()) {
        events->Fire(sender, MainFormRefreshAchievementEventArgs::Acquire());
    }
}

void Show(Engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

std::string Text(int id) {
    return UtilityToolsComponent::ReadLanguageconfig(id);
}

} // namespace

// --- one achievement

AchievementItemNode* AchievementItemNode::Create(Engine::GameObject* parent) {
    return Make<AchievementItemNode>(kTemplate, parent);
}

void AchievementItemNode::Find() {
    // Runs once per node, whoever calls first. The mark is set even when children are missing, so
    // each later use checks its reference for null.
    if (std::exchange(m_found, true)) {
        return;
    }
    Engine::GameObject* root = gameObject();
    const auto child = [root](std::string_view path) { return root->FindChild(path); };
    // The second argument is never read; its type only tells the compiler which component T to
    // look for.
    const auto part = [&child]<class T>(std::string_view path, T*) -> T* {
        Engine::GameObject* o = child(path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    };
    m_icon = part("Icon", static_cast<Engine::Image*>(nullptr));
    m_name = part("Name", static_cast<Engine::Label*>(nullptr));
    m_des = part("Des", static_cast<Engine::Label*>(nullptr));
    m_progress = part("ProgressBg/Progress", static_cast<Engine::Image*>(nullptr));
    m_progressText = part("ProgressBg/ProgressText", static_cast<Engine::Label*>(nullptr));
    m_rewardBtn = part("RewardBtn", static_cast<Engine::Button*>(nullptr));
    m_rewardNum = part("RewardBtn/RewardNum", static_cast<Engine::Label*>(nullptr));
    m_getIcon = child("GetIcon");
    m_done = child("Done");
    m_doneText = part("Done/Text", static_cast<Engine::Label*>(nullptr));
}

// Callable again with another entry, as the toast does for each achievement; Find does nothing the
// second time.
void AchievementItemNode::Init(AchievementManager::Entry entry) {
    Find();
    m_data = std::move(entry);
    UIExpand::SetLocalizationText(m_doneText.Get(), TextId::kClaimed);
    RefreshUI();
}

std::string AchievementItemNode::Description(const DRAchievement& row) {
    const std::string& des = row.Des();
    // Des is either one text id or two ids split by a bar. "12|13" gives text 12, the target
    // amount, then text 13; anything after a second bar is ignored.
    const auto bar = des.find('|');
    const auto id = [](std::string_view text) {
        // Stays 0 when the text does not start with a number, so a bad row asks for text 0 and
        // does not throw.
        int value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    if (bar == std::string::npos) {
        return Text(id(des));
    }
    std::string target = row.ObjectAmount();
    if (row.Group() == 4) {
        std::int64_t amount = 0;
        std::from_chars(target.data(), target.data() + target.size(), amount);
        // Integer division drops the rest: 2500000 reads "2m" and 50000 reads "50k". Only the
        // description is shortened; the progress text keeps the full amount.
        target = amount >= 1000000 ? std::to_string(amount / 1000000) + "m" : std::to_string(amount / 1000) + "k";
    }
    const std::string_view rest = std::string_view(des).substr(bar + 1);
    return Text(id(std::string_view(des).substr(0, bar))) + " " + target + " " +
           Text(id(rest.substr(0, rest.find('|'))));
}

void AchievementItemNode::RefreshUI() {
    Find();
    if (m_data == nullptr) {
        return;
    }
    const DRAchievement& row = m_data->config;
    if (Engine::Image* icon = m_icon.Get()) {
        icon->SetSpriteByKey(AchievementManager::GetIconName(row.Group()));
        icon->SetNativeSize();
    }
    UIExpand::SetLocalizationText(m_name.Get(), row.Name());
    if (Engine::Image* bar = m_progress.Get()) {
        // Progress can pass the target, and the bar must not be drawn beyond full.
        bar->fillAmount = std::min(m_data->GetProgress(), 1.0f);
    }
    if (Engine::Label* count = m_progressText.Get()) {
        count->SetText(std::to_string(m_data->progress) + "/" + row.ObjectAmount());
    }
    if (Engine::Label* amount = m_rewardNum.Get()) {
        amount->SetText("x" + std::to_string(row.RewardAmount()));
    }
    const bool done = m_data->Done();
    Show(m_getIcon.Get(), false);
    Show(m_done.Get(), done);
    if (Engine::Label* des = m_des.Get()) {
        des->SetText(Description(row));
    }
    if (Engine::Button* reward = m_rewardBtn.Get()) {
        const std::string icon = AchievementManager::GetRewardIconName(row.Reward());
        if (auto* look = reward->GetComponent<Engine::Image>()) {
            // A finished entry uses the picture whose key has "green" added, and only then can the
            // button be pressed.
            look->SetSpriteByKey(done ? icon + "green" : icon);
        }
        reward->interactable = done;
        UIHelper::AddButtonListener(reward, [this] { ReceiveReward(); });
    }
}

void AchievementItemNode::ReceiveReward() {
    auto* manager = AchievementManager::Instance();
    // GetReward decides whether the claim counts; when it refuses, the node keeps its look and no
    // event goes out.
    if (m_data == nullptr || manager == nullptr || !manager->GetReward(m_data)) {
        return;
    }
    Show(m_getIcon.Get(), true);
    // The button goes as soon as the claim is accepted, so the same node cannot be pressed again
    // while the row slides.
    if (m_rewardBtn.Get() != nullptr) {
        Show(m_rewardBtn.Get()->gameObject(), false);
    }
    if (auto* events = Framework::Events()) {
        auto* refresh = AchievementRefreshEventArgs::Acquire();
        // The event carries only the group, since the entry that comes next is looked up by the
        // row itself.
        refresh->group = m_data->config.Group();
        events->Fire(this, refresh);
    }
}

// --- the toast

AchievementBoard* AchievementBoard::Create(Engine::GameObject* parent) {
    return Make<AchievementBoard>(kTemplate, parent);
}

void AchievementBoard::Awake() {
    rect = Engine::RectOf(gameObject());
    if (Engine::GameObject* node = gameObject()->FindChild("Item")) {
        m_item = node->GetComponent<AchievementItemNode>();
    }
    // The toast starts hidden and becomes visible only through Show.
    StopAni();
}

void AchievementBoard::OnDestroy() {
    _ani.Kill();
}

void AchievementBoard::StopAni() {
    // Stops both the sequence and any tween still moving the rectangle, so a new Show does not
    // compete with the old movement.
    _ani.Kill();
    _ani = {};
    if (Engine::RectTransform* r = rect.Get()) {
        Engine::Tweens::Kill(r);
    }
    gameObject()->SetActive(false);
}

void AchievementBoard::Show(const AchievementManager::Entry& data) {
    Show(data, 0.0f);
    if (data != nullptr) {
        // Only this overload marks the entry as shown and calls ShowTip; the one with a delay just
        // fills in the toast and plays it.
        data->show = true;
        if (auto* manager = AchievementManager::Instance()) {
            manager->ShowTip(data->config.Group());
        }
    }
}

void AchievementBoard::Show(const AchievementManager::Entry& data, float delay) {
    // Set before anything else, since RefreshAchievement uses it to leave a running toast alone.
    _isShow = true;
    // Also hides the toast, which is why it is made active again right after.
    StopAni();
    gameObject()->SetActive(true);
    if (AchievementItemNode* node = m_item.Get()) {
        node->Init(data);
    }
    Engine::RectTransform* r = rect.Get();
    if (r == nullptr) {
        return;
    }
    // Starts above its resting place, drops to 0, waits and leaves upwards: 0.4 + 2.4 + 0.4 = 3.2
    // seconds, plus the delay.
    r->SetAnchoredPosition({0.0f, 250.0f});
    _ani = Engine::Tweens::NewSequence(gameObject());
    _ani.AppendInterval(delay)
        .Append(Engine::Tweens::MoveAnchoredY(r, 0.0f, kSlideSeconds))
        .AppendInterval(kShownSeconds)
        .Append(Engine::Tweens::MoveAnchoredY(r, 200.0f, kSlideSeconds))
        .AppendCallback([this] {
            // The mark must be cleared before the refresh event goes out, or a RefreshAchievement
            // called in answer would return early and the next toast would not appear.
            _isShow = false;
            StopAni();
            FireRefresh(this);
        });
    _ani.SetLink(gameObject());
}

void AchievementBoard::RefreshAchievement() {
    // A request during a running toast is dropped, not queued: the toast fires its own refresh
    // event when it ends.
    if (_isShow) {
        return;
    }
    auto* manager = AchievementManager::Instance();
    if (AchievementManager::Entry next = manager != nullptr ? manager->GetNotShowAchievement() : nullptr) {
        Show(next);
        return;
    }
    // Nothing is left to show, or there is no manager, so whoever waits for the toasts is told to
    // go on.
    if (auto* events = Framework::Events()) {
        events->Fire(this, MainFormShowAchievementEndEventArgs::Acquire());
    }
}

// --- the list

AchievementItem* AchievementItem::Create(Engine::GameObject* parent) {
    return Make<AchievementItem>(kTemplate, parent);
}

void AchievementItem::Awake() {
    // Each row hears the claims of all groups; OnRefresh sorts out its own.
    m_subscriptions.On<AchievementRefreshEventArgs>(
        [this](void*, AchievementRefreshEventArgs& e) { OnRefresh(e.group); });
}

void AchievementItem::OnDestroy() {
    m_subscriptions.Clear();
    // A row destroyed in mid-slide never reaches the callback that hides the mask, so a mask it
    // still holds is given back here.
    if (std::exchange(m_maskHeld, false)) {
        MaskForm::Hide();
    }
}

void AchievementItem::Init(const AchievementManager::Entry& data) {
    m_group = data != nullptr ? data->config.Group() : 0;
    if (data == nullptr) {
        return;
    }
    if (AchievementItemNode* node = AchievementItemNode::Create(gameObject())) {
        node->Init(data);
        m_itemNode = node;
    }
}

void AchievementItem::OnRefresh(int group) {
    if (group != m_group) {
        return;
    }
    // The flag pairs one Show with one Hide: a second refresh during the slide does not raise the
    // mask again.
    if (!std::exchange(m_maskHeld, true)) {
        MaskForm::Show();
    }
    auto* manager = AchievementManager::Instance();
    const AchievementManager::Entry next = manager != nullptr ? manager->GetCurrentDataByGroup(group) : nullptr;
    AchievementItemNode* fresh = nullptr;
    // The new node is filled and placed to the left before the sequence starts. If there is no
    // next entry, or its node cannot be made, fresh stays null and the row takes the shrinking
    // path.
    if (next != nullptr && (fresh = AchievementItemNode::Create(gameObject())) != nullptr) {
        fresh->Init(next);
        fresh->gameObject()->transform().localPosition.x -= kRowSlideWidth;
    }
    // Weak references, because the nodes can be gone by the time the sequence reaches them; the
    // callback checks them again.
    Engine::WeakRef<AchievementItemNode> old = m_itemNode;
    Engine::WeakRef<AchievementItemNode> incoming(fresh);
    auto sequence = Engine::Tweens::NewSequence(gameObject());
    // A short pause leaves the claimed mark visible. With both nodes present, pause, slide out and
    // slide in take 0.2 seconds each, 0.6 in all.
    sequence.AppendInterval(kRowSlideSeconds);
    if (old.Get() != nullptr) {
        sequence.Append(Engine::Tweens::MoveLocalX(old.Get()->gameObject(), kRowSlideWidth, kRowSlideSeconds));
    }
    if (fresh != nullptr) {
        sequence.Append(Engine::Tweens::MoveLocalX(fresh->gameObject(), 0.0f, kRowSlideSeconds));
    } else if (Engine::RectTransform* r = Engine::RectOf(gameObject())) {
        Engine::WeakRef<Engine::RectTransform> row(r);
        // The starting size is kept, so each step scales from it and not from the size already
        // reduced: 600 by 100 is 450 by 75 at t = 0.25.
        const Engine::Vec2 from = r->size();
        sequence.Append(Engine::Tweens::To(
            r, [] { return 0.0f; },
            [row, from](float t) {
                if (Engine::RectTransform* shrinking = row.Get()) {
                    shrinking->SetSize({from.x * (1.0f - t), from.y * (1.0f - t)});
                    // Stacking again at each step lets the rows below move up smoothly instead of
                    // jumping at the end.
                    StackRows(shrinking->gameObject()->parent());
                }
            },
            1.0f, kRowSlideSeconds));
    }
    sequence.AppendCallback([this, old, incoming] {
        // The mask goes first, before the row may be destroyed further down; clearing the flag
        // here keeps OnDestroy from hiding it a second time.
        if (std::exchange(m_maskHeld, false)) {
            MaskForm::Hide();
        }
        if (AchievementItemNode* gone = old.Get()) {
            Engine::GameObject::Destroy(gone->gameObject());
        }
        // From here on the new node is the one the next claim slides out; a null one means that
        // the group has no more entries.
        m_itemNode = incoming;
        if (incoming.Get() == nullptr) {
            // The row passes itself as the leaving one because it is still among the children;
            // this also removes its gap, which even a row shrunk to nothing leaves behind.
            StackRows(gameObject()->parent(), gameObject());
            Engine::GameObject::Destroy(gameObject());
        }
    });
    sequence.SetLink(gameObject());
}

// --- the panel

AchievementPanel* AchievementPanel::Create(Engine::GameObject* parent) {
    return Make<AchievementPanel>(kTemplate, parent);
}

Engine::GameObject* AchievementPanel::content() const {
    return gameObject()->FindChild("List/Content");
}

Engine::ScrollView* AchievementPanel::scrollView() const {
    Engine::GameObject* list = gameObject()->FindChild("List");
    return list != nullptr ? list->GetComponent<Engine::ScrollView>() : nullptr;
}

void AchievementPanel::Refresh() {
    auto* manager = AchievementManager::Instance();
    Engine::GameObject* rows = content();
    if (manager == nullptr || rows == nullptr) {
        return;
    }
    // This is the manager's own list, not a copy, so the sort below changes its order for other
    // users too.
    auto& list = manager->CurrentAchievement();
    // The entries nearest to completion come first, and a stable sort keeps those with equal
    // progress in the order they had.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->GetProgress() > b->GetProgress(); });
    // The rows are built anew on each call, so the old ones have to go first or the entries would
    // appear twice.
    UIHelper::DestroyAllChildren(rows);
    for (const AchievementManager::Entry& entry : list) {
        if (AchievementItem* row = AchievementItem::Create(rows)) {
            row->gameObject()->SetActive(true);
            row->Init(entry);
        }
    }
    // The content is as tall as its rows, so a drag reaches the last one; a fresh list shows the top.
    StackRows(rows);
    if (Engine::RectTransform* area = Engine::RectOf(rows)) {
        // Only the vertical position is reset; the horizontal one stays as the template set it.
        area->SetAnchoredPosition({area->anchoredPosition().x, 0.0f});
    }
    if (Engine::ScrollView* view = scrollView()) {
        // Movement left from an earlier drag would carry the list away from the top again.
        view->StopMovement();
    }
}

} // namespace Korvani::Plinthra
