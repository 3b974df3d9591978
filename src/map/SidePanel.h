// The map's side menu: a column of four tabs (messages, friends, achievements, settings) and a panel that
// slides in from the screen's edge with the chosen tab; the message and achievement tabs carry badges.
// While the map is open it answers the back key: closes the panel when it is out, else asks whether to
// leave the game.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"

#include <array>
#include <cstdint>

namespace Engine {
class Button;
class GameObject;
class Label;
class RectTransform;
} // namespace Engine

namespace Korvani::Plinthra {

class AchievementPanel;
class MessagePanel;
class SettingPanel;
class SideMenuButton;
class SocialPanel;

class SidePanel : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "SidePanel";
    static constexpr float kSlideTime = 0.2f;
    static constexpr int kFirstTitleText = 100167;
    static constexpr int kConnectText = 100250;
    static constexpr int kConnectTipText = 100220;
    static constexpr int kEmptyTipText = 100221;
    static constexpr int kNoFriendLevelText = 100222;
    static constexpr int kNoMessageText = 100223;

    enum Tab : std::int32_t { Messages = 0, Social = 1, Achievements = 2, Settings = 3 };

    // The menu from its template under `parent`; null when the template is missing.
    static SidePanel* Create(Engine::GameObject* parent);

    // The map opened: the panel in, badges drawn, and the back key and the badge sources heard.
    void OnOpen();
    // The map closed: nothing heard any more.
    void OnClose();
    // The panel in at once, badges redrawn, every content hidden.
    void Init();

    void OnClickMenuBtn(std::int32_t type);
    void Show(std::int32_t type);
    void Close(bool animated);
    void OnCLickBack();
    void RefreshMessageNum();
    void RefreshAchievementNum();

    [[nodiscard]] bool IsOn() const noexcept { return isOn; }
    [[nodiscard]] SideMenuButton* CurrentBtn() const noexcept { return currentBtn.Get(); }
    [[nodiscard]] SideMenuButton* MenuButton(std::int32_t type) const;
    [[nodiscard]] Engine::GameObject* CurrentPanel() const noexcept { return currentPanel.Get(); }
    [[nodiscard]] Engine::GameObject* AniNode() const;
    [[nodiscard]] Engine::Button* CloseBtn() const noexcept { return closeBtn.Get(); }
    [[nodiscard]] Engine::Label* Title() const noexcept { return title.Get(); }
    [[nodiscard]] Engine::GameObject* ConnectFacebook() const noexcept { return connectFacebook.Get(); }
    [[nodiscard]] Engine::Button* ConnectBtn() const noexcept { return connectBtn.Get(); }
    [[nodiscard]] Engine::GameObject* EmptyPanel() const noexcept { return emptyPanel.Get(); }
    [[nodiscard]] Engine::Label* EmptyTip2() const noexcept { return emptyTip2.Get(); }
    [[nodiscard]] Engine::GameObject* MessageNum() const noexcept { return messageNum.Get(); }
    [[nodiscard]] Engine::Label* MessageNumText() const noexcept { return messageNumText.Get(); }
    [[nodiscard]] Engine::GameObject* AchievementNum() const noexcept { return achievementNum.Get(); }
    [[nodiscard]] Engine::Label* AchievementNumText() const noexcept { return achievementNumText.Get(); }
    [[nodiscard]] MessagePanel* MessageList() const noexcept { return messagePanel.Get(); }
    [[nodiscard]] SocialPanel* SocialList() const noexcept { return socialPanel.Get(); }
    [[nodiscard]] AchievementPanel* AchievementList() const noexcept { return achievementPanel.Get(); }
    [[nodiscard]] SettingPanel* SettingList() const noexcept { return settingPanel.Get(); }
    [[nodiscard]] float AniW() const noexcept { return aniW; }

private:
    void Bind(Engine::GameObject* holder, int tab);
    void OnClickConnect();
    void HideContents();

    Framework::EventSubscriptions m_subscriptions;
    Engine::WeakRef<Engine::RectTransform> aniNode;
    Engine::WeakRef<Engine::Button> closeBtn;
    Engine::WeakRef<Engine::Label> title;
    Engine::WeakRef<Engine::GameObject> connectFacebook;
    Engine::WeakRef<Engine::Button> connectBtn;
    Engine::WeakRef<Engine::GameObject> emptyPanel;
    Engine::WeakRef<Engine::Label> emptyTip1;
    Engine::WeakRef<Engine::Label> emptyTip2;
    Engine::WeakRef<Engine::GameObject> messageNum;
    Engine::WeakRef<Engine::Label> messageNumText;
    Engine::WeakRef<Engine::GameObject> achievementNum;
    Engine::WeakRef<Engine::Label> achievementNumText;
    Engine::WeakRef<MessagePanel> messagePanel;
    Engine::WeakRef<SocialPanel> socialPanel;
    Engine::WeakRef<AchievementPanel> achievementPanel;
    Engine::WeakRef<SettingPanel> settingPanel;
    std::array<Engine::WeakRef<Engine::GameObject>, 4> contents{};
    std::array<Engine::WeakRef<SideMenuButton>, 4> menuButtons{};
    Engine::WeakRef<SideMenuButton> currentBtn;
    Engine::WeakRef<Engine::GameObject> currentPanel;
    bool isOn = false;
    float aniW = 0;
};

} // namespace Korvani::Plinthra
