// The widgets that show achievements: one achievement's node (icon, title, description, bar, reward
// button), the done toast that slides down on the map, and the list of the side menu with its rows.
#pragma once

#include "map/AchievementManager.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
class ScrollView;
} // namespace Engine

namespace Korvani::Plinthra {

class AchievementItemNode : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "AchievementItemNode";
    static AchievementItemNode* Create(Engine::GameObject* parent);

    void Init(AchievementManager::Entry entry);
    void RefreshUI();
    // The reward button's action.
    void ReceiveReward();
    // The description of a row: one text, or two texts around its target (bubble targets in k or m).
    [[nodiscard]] static std::string Description(const DRAchievement& row);

    [[nodiscard]] const AchievementManager::Entry& data() const noexcept { return m_data; }
    [[nodiscard]] Engine::Label* name() const noexcept { return m_name.Get(); }
    [[nodiscard]] Engine::Label* des() const noexcept { return m_des.Get(); }
    [[nodiscard]] Engine::Label* progressText() const noexcept { return m_progressText.Get(); }
    [[nodiscard]] Engine::Image* progress() const noexcept { return m_progress.Get(); }
    [[nodiscard]] Engine::Button* rewardBtn() const noexcept { return m_rewardBtn.Get(); }
    [[nodiscard]] Engine::GameObject* done() const noexcept { return m_done.Get(); }
    [[nodiscard]] Engine::GameObject* getIcon() const noexcept { return m_getIcon.Get(); }

private:
    void Find();

    AchievementManager::Entry m_data;
    bool m_found = false;
    Engine::WeakRef<Engine::Image> m_icon;
    Engine::WeakRef<Engine::Label> m_name;
    Engine::WeakRef<Engine::Label> m_des;
    Engine::WeakRef<Engine::Image> m_progress;
    Engine::WeakRef<Engine::Label> m_progressText;
    Engine::WeakRef<Engine::Button> m_rewardBtn;
    Engine::WeakRef<Engine::Label> m_rewardNum;
    Engine::WeakRef<Engine::GameObject> m_getIcon;
    Engine::WeakRef<Engine::Label> m_doneText;
    Engine::WeakRef<Engine::GameObject> m_done;
};

// The done toast: slides down from the top, shows one achievement 2.4 s and slides back up.
class AchievementBoard : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "AchievementBoard";
    static AchievementBoard* Create(Engine::GameObject* parent);

    void Awake() override;
    void OnDestroy() override;
    // Announces the achievement: the toast, and the save marks it shown.
    void Show(const AchievementManager::Entry& data);
    // Only the toast, after `delay` seconds.
    void Show(const AchievementManager::Entry& data, float delay);
    void StopAni();
    [[nodiscard]] bool IsShow() const noexcept { return _isShow; }
    // The map's answer to an achievement refresh: the next done, unannounced achievement, or the end of the
    // map's achievement step when none is left.
    void RefreshAchievement();

    [[nodiscard]] AchievementItemNode* item() const noexcept { return m_item.Get(); }

private:
    Engine::WeakRef<Engine::RectTransform> rect;
    Engine::WeakRef<AchievementItemNode> m_item;
    bool _isShow = false;
    Engine::Sequence _ani;
};

// One row of the achievements list; slides its group's next achievement in after a claim.
class AchievementItem : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "AchievementItem";
    static AchievementItem* Create(Engine::GameObject* parent);

    void Awake() override;
    void OnDestroy() override;
    void Init(const AchievementManager::Entry& data);

    [[nodiscard]] int group() const noexcept { return m_group; }
    [[nodiscard]] AchievementItemNode* itemNode() const noexcept { return m_itemNode.Get(); }

private:
    void OnRefresh(int group);

    int m_group = 0;
    Engine::WeakRef<AchievementItemNode> m_itemNode;
    Framework::EventSubscriptions m_subscriptions;
    bool m_maskHeld = false;
};

// The achievements list of the side menu, best completed first, scrolled by a drag when it is longer than its box.
class AchievementPanel : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "AchievementPanel";
    static AchievementPanel* Create(Engine::GameObject* parent);

    void Refresh();
    [[nodiscard]] Engine::GameObject* content() const;
    [[nodiscard]] Engine::ScrollView* scrollView() const;
};

} // namespace Korvani::Plinthra
