// The level map (form 230): every level of the table as a button on one long scrolled map of sections, the
// episode locks, the player's marker and its walk to a newly opened level, the top bar (lives with their
// countdown, diamonds), the activity buttons, and the pop-ups queued between levels. A root screen, so the
// back key sends it the back event.
#pragma once

#include "forms/FormBase.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Template;
} // namespace Engine

namespace Korvani::Plinthra {

class AchievementBoard;
class LevelBtn;
class SidePanel;

class MainForm : public FormBase {
public:
    static constexpr int kGMTapsToOpen = 10;
    static constexpr std::int64_t kGMWindowMillis = 5000;
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kUnlockShowTime = 1.0f;
    static constexpr float kEnterDelay = 0.2f;
    static constexpr float kBobHeight = 10.0f;
    static constexpr float kBobTime = 1.0f;
    static constexpr const char* kDefaultHead = "dtgk_touxiang";
    // Friends' heads shown beside one level's button, and how far apart they stand.
    static constexpr int kFriendHeadsPerLevel = 3;
    static constexpr float kFriendHeadStep = 18.0f;

    // A table position "N_x_y": the map section and the place inside it. Numbers read the same in every
    // locale; none for a text that is not three such parts.
    struct MapPos {
        int section = 1;
        float x = 0;
        float y = 0;
    };
    [[nodiscard]] static std::optional<MapPos> ParsePos(std::string_view pos);

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnResume() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The hidden developer button: the tenth tap within 5 s of device time opens the developer pass form.
    void OnClickGM();
    // Catches up lives and the daily counters, places the marker and queues the pop-ups between levels.
    void Refresh();
    // The marker's walk to the save's level, which ends by opening that level's entry dialog.
    void RefreshUserPos();
    // Centres the map on the last level shown.
    void LocalUser(bool animate);
    // The world position of the life icon (1) or the diamond icon (2); zero otherwise.
    [[nodiscard]] Engine::Vec3 GetResourceNode(int type) const;

    [[nodiscard]] LevelBtn* Button(int level) const;
    [[nodiscard]] const std::map<int, Engine::WeakRef<LevelBtn>>& LevelButtons() const noexcept { return _levelBtns; }
    [[nodiscard]] Engine::GameObject* Lock(int id) const;
    [[nodiscard]] Engine::GameObject* UserNode() const noexcept { return _userNode.Get(); }
    [[nodiscard]] Engine::Image* UserHead() const noexcept { return _userHeadImg.Get(); }
    // The friends' heads on the map: friend id to the head's node, beside the button of the friend's level.
    [[nodiscard]] const std::map<std::string, Engine::WeakRef<Engine::GameObject>>& FriendHeads() const noexcept {
        return _friendHeads;
    }
    [[nodiscard]] Engine::GameObject* UnlockEffect() const noexcept { return _userUnlockNode.Get(); }
    [[nodiscard]] Engine::ScrollView* ScrollView() const noexcept { return _scrollView.Get(); }
    [[nodiscard]] Engine::Label* LifeNumLabel() const noexcept { return _lifeNumLabel.Get(); }
    [[nodiscard]] Engine::Label* LifeTimeLabel() const noexcept { return _lifeTimeLabel.Get(); }
    [[nodiscard]] Engine::GameObject* LifeUnlimit() const noexcept { return _lifeUnlimit.Get(); }
    [[nodiscard]] Engine::Label* GoldNumLabel() const noexcept { return _goldNumLabel.Get(); }
    [[nodiscard]] Engine::Button* LifeBtn() const noexcept { return _lifeBtn.Get(); }
    [[nodiscard]] Engine::Button* StreakBtn() const noexcept { return _streak.Get(); }
    [[nodiscard]] Engine::Label* StreakTimeLabel() const noexcept { return _streakTimeLabel.Get(); }
    [[nodiscard]] Engine::Button* LotteryBtn() const noexcept { return _lotteryBtn.Get(); }
    [[nodiscard]] Engine::Label* LotteryNum() const noexcept { return _lotteryNum.Get(); }
    [[nodiscard]] SidePanel* sidePanel() const noexcept { return _sidePanel.Get(); }
    [[nodiscard]] AchievementBoard* achievementBoard() const noexcept { return _achievementBoard.Get(); }
    [[nodiscard]] int LastLevel() const noexcept { return _lastLevel; }
    [[nodiscard]] int GMTapCount() const noexcept { return _gmClickNum; }
    [[nodiscard]] int RefreshCount() const noexcept { return m_refreshes; }

private:
    void BuildLevels();
    void BuildLocks();
    void DrawPath();
    Engine::GameObject* CreateItem(const Engine::Template& item, std::string_view pos, int id);
    void InitUserNode();
    void MoveUserNodeTo(const LevelBtn& button);
    void StopUserNodeAni();
    void DoUserNodeAni();
    void CheckLockNode();
    void PushForms();
    void OnMoveEnd(int level);
    [[nodiscard]] int LastId() const noexcept;
    [[nodiscard]] LevelBtn* ButtonAtOrBelow(int level) const;

    void RefreshStreak();
    void RefreshUserLife();
    void RefreshUserGold();
    void RefreshLotteryNum();
    void RefreshAchievement();
    void RefreshUserNode();
    void RefreshFriendHeads();
    void FullRefresh();
    void RefreshUserPosGm();
    void Tick();

    std::shared_ptr<const Engine::Template> _levelItem;
    std::shared_ptr<const Engine::Template> _lockItem;
    std::shared_ptr<const Engine::Template> _friendHeadItem;
    std::map<std::string, Engine::WeakRef<Engine::GameObject>> _friendHeads;
    Engine::WeakRef<Engine::ScrollView> _scrollView;
    Engine::WeakRef<Engine::RectTransform> _mapContent;
    Engine::WeakRef<Engine::GameObject> _levelContent;
    Engine::WeakRef<Engine::GameObject> _labelContent;
    Engine::WeakRef<Engine::Button> _streak;
    Engine::WeakRef<Engine::Label> _streakLabel;
    Engine::WeakRef<Engine::Label> _streakTimeLabel;
    Engine::WeakRef<Engine::Button> _lifeBtn;
    Engine::WeakRef<Engine::Label> _lifeNumLabel;
    Engine::WeakRef<Engine::Label> _lifeTimeLabel;
    Engine::WeakRef<Engine::GameObject> _lifeUnlimit;
    Engine::WeakRef<Engine::GameObject> _lifeIcon;
    Engine::WeakRef<Engine::Button> _goldBtn;
    Engine::WeakRef<Engine::Label> _goldNumLabel;
    Engine::WeakRef<Engine::GameObject> _goldIcon;
    Engine::WeakRef<Engine::Button> _lotteryBtn;
    Engine::WeakRef<Engine::Label> _lotteryNum;
    Engine::WeakRef<SidePanel> _sidePanel;
    Engine::WeakRef<AchievementBoard> _achievementBoard;
    Engine::WeakRef<Engine::Button> _gmBtn;
    std::map<int, Engine::WeakRef<LevelBtn>> _levelBtns;
    std::map<int, Engine::WeakRef<Engine::GameObject>> _locks;
    int _lastLevel = 0;
    Engine::WeakRef<Engine::GameObject> _userNode;
    Engine::WeakRef<Engine::Image> _userHeadImg;
    Engine::WeakRef<Engine::GameObject> _userAniNode;
    Engine::WeakRef<Engine::GameObject> _userCircleAniNode;
    Engine::WeakRef<Engine::GameObject> _userUnlockNode;
    std::optional<Engine::Sequence> _userNodeAni;
    float _centerPos = 0;
    bool _initPos = false;
    std::int64_t _streakTime = -1;
    float _deltaTime = 0;
    bool _unlimitedLife = false;
    std::int32_t _unlimitedLifeTM = -1;
    std::int64_t _unlimitedLifeStartTM = -1;
    std::int64_t _lifeConsumeTime = -1;
    std::int64_t _gmClickStartTime = 0;
    int _gmClickNum = 0;
    bool _built = false;
    int m_refreshes = 0;
    Framework::EventSubscriptions m_subscriptions;
};

} // namespace Korvani::Plinthra
