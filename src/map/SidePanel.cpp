/*
 * Builds the side menu from its template, puts one content panel in each tab's holder and moves
 * the whole panel between x = 0 (out) and x = aniW (in). A tap on a tab goes through
 * OnClickMenuBtn to Show, which picks the tab's content or the empty block, and Close undoes both
 * the choice and the slide. isOn, currentBtn and currentPanel carry the state between these calls.
 * Create fills the references and ends in Init; OnOpen runs Init again and starts listening to
 * events, which OnClose stops.
 */
#include "map/SidePanel.h"

#include "forms/AssetKeyLoadHelper.h"
#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "map/AchievementBoard.h"
#include "map/AchievementManager.h"
#include "map/MapEvents.h"
#include "map/SettingPanel.h"
#include "map/SideMenuButton.h"
#include "platform/assets/Asset.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/NetworkChecker.h"
#include "services/ServiceEvents.h"
#include "services/social/KVFacebookHelper.h"
#include "services/social/MessagePanel.h"
#include "services/social/SocialPanel.h"

#include <string>

namespace Korvani::Plinthra {
namespace {

// Accepts null, so callers can pass a lookup or an expired weak reference without checking it.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

bool LoggedIn() {
    const KVFacebookHelper* facebook = KVFacebookHelper::Instance();
    return facebook != nullptr && facebook->IsFacebookLoggedIn();
}

// Adds both kinds of life message: 2 asking for a life and 3 sending one give 5. Without the
// helper the count is 0.
std::size_t PendingRequests() {
    const KVFacebookHelper* facebook = KVFacebookHelper::Instance();
    return facebook != nullptr ? facebook->AskLifeMessages().size() + facebook->SendLifeMessages().size() : 0;
}

// Looks only for the presence of a "level" entry, whatever its value; one such friend is enough to
// fill the social tab.
bool AnyFriendWithLevel() {
    const KVFacebookHelper* facebook = KVFacebookHelper::Instance();
    if (facebook == nullptr) {
        return false;
    }
    for (const auto& [id, profile] : facebook->FriendsData()) {
        if (profile.contains("level")) {
            return true;
        }
    }
    return false;
}

// The standalone panels are dialogs of their own; inside the menu they fit its panel, wear the menu's
// title and backdrop, and draw with the menu.
void Embed(Engine::GameObject* content, float scale) {
    if (content == nullptr) {
        return;
    }
    // With its own sorting left on, the panel's canvas would be ordered apart from the menu that
    // holds it.
    if (auto* canvas = content->GetComponent<Engine::Canvas>()) {
        canvas->overrideSorting = false;
    }
    SetActive(content->FindChild("Dim"), false);
    // The title backdrop is looked up at two paths, and a path that finds nothing is skipped by
    // SetActive.
    SetActive(content->FindChild("Ani/Bg/TitleBg"), false);
    SetActive(content->FindChild("Bg/TitleBg"), false);
    content->transform().localScale = {scale, scale, 1};
}

} // namespace

// A failed load, parse or instantiation each leaves null for the next step, so a single check
// below covers them all.
SidePanel* SidePanel::Create(Engine::GameObject* parent) {
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(
        AssetKeyLoadHelper::LoadRoleModel(AssetUtility::GetUIFormAsset(kTemplate)));
    auto parsed = asset ? Engine::Template::Parse(asset->text(), kTemplate) : nullptr;
    Engine::GameObject* object = parsed ? parsed->Instantiate(parent) : nullptr;
    SidePanel* panel = object != nullptr ? object->GetComponent<SidePanel>() : nullptr;
    auto* refs = object != nullptr ? object->GetComponent<Engine::TemplateInstance>() : nullptr;
    if (panel == nullptr || refs == nullptr) {
        DebugUtils::LogError(DebugType::UI, "no side menu template \"SidePanel\"");
        if (object != nullptr) {
            // The object can exist and still lack a needed component; it is destroyed so no
            // half-built menu stays under the parent.
            Engine::GameObject::Destroy(object);
        }
        return nullptr;
    }
    panel->aniNode = refs->Reference<Engine::RectTransform>("aniNode");
    panel->closeBtn = refs->Reference<Engine::Button>("closeBtn");
    panel->title = refs->Reference<Engine::Label>("title");
    panel->connectFacebook = refs->Reference("connectFacebook");
    panel->connectBtn = refs->Reference<Engine::Button>("connectBtn");
    panel->emptyPanel = refs->Reference("emptyPanel");
    panel->emptyTip1 = refs->Reference<Engine::Label>("emptyTip1");
    panel->emptyTip2 = refs->Reference<Engine::Label>("emptyTip2");
    panel->messageNum = refs->Reference("messageNum");
    panel->messageNumText = refs->Reference<Engine::Label>("messageNumText");
    panel->achievementNum = refs->Reference("achievementNum");
    panel->achievementNumText = refs->Reference<Engine::Label>("achievementNumText");
    // The width has to be read before Init below, because Init parks the panel at x = aniW; a
    // width of 600 puts it 600 units from its open place.
    if (Engine::RectTransform* ani = panel->aniNode.Get()) {
        panel->aniW = ani->size().x;
    }
    UIExpand::SetLocalizationText(refs->Reference<Engine::Label>("connectBtnText"), kConnectText);
    UIExpand::SetLocalizationText(refs->Reference<Engine::Label>("connectText"), kConnectTipText);
    UIExpand::SetLocalizationText(panel->emptyTip1.Get(), kEmptyTipText);
    UIHelper::AddButtonListener(
        panel->closeBtn.Get(), [panel] { panel->Close(true); }, true, false);
    UIHelper::AddButtonListener(panel->connectBtn.Get(), [panel] { panel->OnClickConnect(); });

    // Both lists must keep the order of the Tab values, since the index serves as the tab number:
    // index 2 pairs achievementBtn with achievementPanel and reports Achievements.
    const char* const buttons[] = {"messageBtn", "socialBtn", "achievementBtn", "settingBtn"};
    const char* const holders[] = {"messagePanel", "socialPanel", "achievementPanel", "settingPanel"};
    for (int i = 0; i < 4; ++i) {
        Engine::GameObject* node = refs->Reference(buttons[i]);
        SideMenuButton* button = node != nullptr ? node->GetComponent<SideMenuButton>() : nullptr;
        if (button != nullptr) {
            button->Init(i, [panel](std::int32_t type) { panel->OnClickMenuBtn(type); });
            button->Off();
        }
        panel->menuButtons[static_cast<std::size_t>(i)] = button;
        panel->Bind(refs->Reference(holders[i]), i);
    }
    panel->Init();
    return panel;
}

// Stores the holder, not the panel made inside it, as the tab's content; Show and Close switch the
// holder, while the typed reference is kept for Refresh.
void SidePanel::Bind(Engine::GameObject* holder, int tab) {
    if (holder == nullptr) {
        return;
    }
    contents[static_cast<std::size_t>(tab)] = holder;
    // Each tab's panel is made once, inside its holder, and lives as long as the menu.
    Engine::GameObject* made = nullptr;
    switch (tab) {
    case Messages:
        if (MessagePanel* list = MessagePanel::Create(holder)) {
            messagePanel = list;
            made = list->gameObject();
            Embed(made, 0.84f);
        }
        break;
    case Social:
        if (SocialPanel* board = SocialPanel::Create(holder)) {
            socialPanel = board;
            made = board->gameObject();
            Embed(made, 0.84f);
        }
        break;
    case Achievements:
        if (AchievementPanel* list = AchievementPanel::Create(holder)) {
            achievementPanel = list;
            made = list->gameObject();
            Embed(made, 0.8f);
        }
        break;
    // Create passes only 0 to 3, so this branch stands for Settings.
    default:
        if (SettingPanel* settings = SettingPanel::Create(holder)) {
            settingPanel = settings;
            made = settings->gameObject();
            Embed(made, 0.84f);
        }
        break;
    }
    // The holder is already registered, so the menu goes on working and only this tab's content is
    // lacking.
    if (made == nullptr) {
        DebugUtils::LogError(DebugType::UI, "the side menu's tab " + std::to_string(tab) + " has no content");
    }
}

// A number outside 0 to 3 gives null rather than reading past the array.
SideMenuButton* SidePanel::MenuButton(std::int32_t type) const {
    return type >= 0 && type < 4 ? menuButtons[static_cast<std::size_t>(type)].Get() : nullptr;
}

Engine::GameObject* SidePanel::AniNode() const {
    const Engine::RectTransform* ani = aniNode.Get();
    return ani != nullptr ? ani->gameObject() : nullptr;
}

void SidePanel::OnOpen() {
    Init();
    // Clearing first means a second OnOpen without an OnClose between does not handle each event
    // twice.
    m_subscriptions.Clear();
    // The two refresh events redraw the badges only; an open list is refreshed when its tab is
    // shown.
    m_subscriptions.On<MainFormRefreshAchievementEventArgs>(
        [this](void*, MainFormRefreshAchievementEventArgs&) { RefreshAchievementNum(); });
    m_subscriptions.On<MainFormRefreshMessageEventArgs>(
        [this](void*, MainFormRefreshMessageEventArgs&) { RefreshMessageNum(); });
    m_subscriptions.On<BackFormEventArgs>([this](void*, BackFormEventArgs&) { OnCLickBack(); });
}

void SidePanel::OnClose() {
    m_subscriptions.Clear();
}

void SidePanel::Init() {
    // Close hides just the current content, so HideContents is still needed for holders that the
    // template left active.
    Close(false);
    RefreshMessageNum();
    RefreshAchievementNum();
    HideContents();
}

void SidePanel::HideContents() {
    SetActive(connectFacebook.Get(), false);
    SetActive(emptyPanel.Get(), false);
    for (const auto& content : contents) {
        SetActive(content.Get(), false);
    }
}

void SidePanel::OnClickMenuBtn(std::int32_t type) {
    SideMenuButton* active = currentBtn.Get();
    // Tapping the tab already shown closes the menu. Close clears currentBtn, so the next tap on
    // that same tab opens it again.
    if (active != nullptr && active->BtnType() == type) {
        Close(true);
        return;
    }
    if (active != nullptr) {
        active->Off();
    }
    currentBtn = MenuButton(type);
    if (SideMenuButton* next = currentBtn.Get()) {
        next->On();
    }
    Show(type);
}

void SidePanel::Show(std::int32_t type) {
    SetActive(currentPanel.Get(), false);
    SetActive(connectFacebook.Get(), false);
    SetActive(emptyPanel.Get(), false);
    currentPanel = nullptr;
    // Read once, so the choice of content and the connect block agree within one call.
    const bool loggedIn = LoggedIn();
    auto showContent = [this](std::int32_t tab) {
        currentPanel = contents[static_cast<std::size_t>(tab)].Get();
        SetActive(currentPanel.Get(), true);
    };
    // The empty block becomes currentPanel like any tab's holder, so the next Show or Close hides
    // it the same way. The connect block joins it only for a logged-out player; a logged-in one
    // sees just the tip.
    auto showEmpty = [this, loggedIn](int tip) {
        UIExpand::SetLocalizationText(emptyTip2.Get(), tip);
        currentPanel = emptyPanel.Get();
        SetActive(emptyPanel.Get(), true);
        SetActive(connectFacebook.Get(), !loggedIn);
    };
    switch (type) {
    case Messages:
        // Being logged in is not enough: with no pending requests the tab shows the empty block
        // instead of a blank list.
        if (loggedIn && PendingRequests() > 0) {
            showContent(Messages);
            if (MessagePanel* list = messagePanel.Get()) {
                list->Refresh();
            }
        } else {
            showEmpty(kNoMessageText);
        }
        break;
    case Social:
        if (loggedIn && AnyFriendWithLevel()) {
            showContent(Social);
            if (SocialPanel* board = socialPanel.Get()) {
                board->Refresh();
            }
        } else {
            showEmpty(kNoFriendLevelText);
        }
        break;
    case Achievements:
        showContent(Achievements);
        if (AchievementPanel* list = achievementPanel.Get()) {
            list->Refresh();
        }
        break;
    case Settings:
        showContent(Settings);
        if (SettingPanel* settings = settingPanel.Get()) {
            settings->Refresh();
        }
        break;
    default:
        break;
    }
    // Only the first tab slides the panel out; changing tabs while it is out swaps the content in
    // place.
    if (!isOn) {
        isOn = true;
        SetActive(closeBtn.Get() != nullptr ? closeBtn.Get()->gameObject() : nullptr, true);
        if (Engine::RectTransform* ani = aniNode.Get()) {
            // A closing slide may still be running and would pull the panel back towards aniW.
            Engine::Tweens::Kill(ani);
            Engine::Tweens::MoveAnchoredX(ani, 0, kSlideTime).SetLink(ani->gameObject());
        }
    }
    // The titles' text ids must follow the Tab order: Settings is 3, so its title is 100167 + 3 =
    // 100170.
    UIExpand::SetLocalizationText(title.Get(), kFirstTitleText + type);
}

// Also serves as a reset: Init calls it unanimated on a menu that may never have been opened, so
// each step copes with nothing being current.
void SidePanel::Close(bool animated) {
    isOn = false;
    SetActive(closeBtn.Get() != nullptr ? closeBtn.Get()->gameObject() : nullptr, false);
    if (SideMenuButton* active = currentBtn.Get()) {
        active->Off();
    }
    currentBtn = nullptr;
    if (Engine::GameObject* shown = currentPanel.Get()) {
        shown->SetActive(false);
        // The empty block comes with the connect block.
        SetActive(connectFacebook.Get(), false);
    }
    currentPanel = nullptr;
    Engine::RectTransform* ani = aniNode.Get();
    if (ani == nullptr) {
        return;
    }
    // Needed for the unanimated case too, since a slide left running would overwrite the position
    // set below.
    Engine::Tweens::Kill(ani);
    if (animated) {
        Engine::Tweens::MoveAnchoredX(ani, aniW, kSlideTime).SetLink(ani->gameObject());
    } else {
        ani->SetAnchoredX(aniW);
    }
}

// One press does one thing: with the panel out it only closes it, and the quit form takes another
// press.
void SidePanel::OnCLickBack() {
    if (isOn) {
        Close(true);
        return;
    }
    AccountDialogs::Open(UIFormId::QuitForm);
}

void SidePanel::OnClickConnect() {
    if (NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::Open(UIFormId::FacebookConnectingForm);
    } else {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
    }
}

void SidePanel::RefreshMessageNum() {
    // A logged-out player counts as 0 even if the helper still holds messages, which matches Show
    // giving the empty block.
    const std::size_t count = LoggedIn() ? PendingRequests() : 0;
    SetActive(messageNum.Get(), count > 0);
    if (Engine::Label* text = messageNumText.Get()) {
        text->SetText(std::to_string(count));
    }
}

void SidePanel::RefreshAchievementNum() {
    const AchievementManager* manager = AchievementManager::Instance();
    // Without a manager the count is 0, which hides the badge.
    const int count = manager != nullptr ? manager->GetDownCount() : 0;
    SetActive(achievementNum.Get(), count > 0);
    if (Engine::Label* text = achievementNumText.Get()) {
        text->SetText(std::to_string(count));
    }
}

} // namespace Korvani::Plinthra
