// The friends' score board of one level, under the entry, win and retry dialogs: the player and the friends
// ranked by their best score of the level, or a prompt to connect, or to invite friends when there are none.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

struct LevelRankData;

// One row of the board.
class RankFriendProfile : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "RankFriendProfile";
    static constexpr int kYouText = 100227;

    void Init(int rank, const LevelRankData& entry);
    [[nodiscard]] const std::string& GetId() const noexcept { return m_id; }
    [[nodiscard]] Engine::Label* rankText() const;
    [[nodiscard]] Engine::Label* nameText() const;
    [[nodiscard]] Engine::Label* scoreText() const;
    [[nodiscard]] Engine::Image* head() const;

private:
    std::string m_id;
};

class FBRankPanel : public Engine::Behaviour {
public:
    static constexpr int kHighScoreText = 100230;
    static constexpr int kPlayAgainstText = 100228;
    static constexpr int kConnectText = 100250;
    static constexpr int kInviteText = 100229;
    static constexpr float kRowPitch = 110.0f;

    void Awake() override;

    // Shows the block that fits: not connected while logged out; else the level's ranking, asked for first
    // (behind the not-loaded block) when it is not known yet.
    void Refresh(int level);
    // Logs in through the connecting form, or says the network is missing.
    void FBBtnClicked();
    // Invites every invitable friend, or says the network is missing.
    void InviteBtnClicked();

    [[nodiscard]] Engine::GameObject* connected() const noexcept { return m_connected.Get(); }
    [[nodiscard]] Engine::GameObject* notConnected() const noexcept { return m_notConnected.Get(); }
    [[nodiscard]] Engine::GameObject* notLoaded() const noexcept { return m_notLoaded.Get(); }
    [[nodiscard]] Engine::GameObject* noFriend() const noexcept { return m_noFriend.Get(); }
    [[nodiscard]] Engine::Button* fbBtn() const noexcept { return m_fbBtn.Get(); }
    [[nodiscard]] Engine::Button* inviteBtn() const noexcept { return m_inviteBtn.Get(); }
    [[nodiscard]] const std::vector<Engine::WeakRef<RankFriendProfile>>& items() const noexcept { return m_items; }

private:
    enum class Block { Connected, NotConnected, NotLoaded, NoFriend };
    void Show(Block block);
    void ShowRanking(int level);

    Engine::WeakRef<Engine::GameObject> m_connected;
    Engine::WeakRef<Engine::GameObject> m_notConnected;
    Engine::WeakRef<Engine::GameObject> m_notLoaded;
    Engine::WeakRef<Engine::GameObject> m_noFriend;
    Engine::WeakRef<Engine::GameObject> m_content;
    Engine::WeakRef<Engine::Button> m_fbBtn;
    Engine::WeakRef<Engine::Button> m_inviteBtn;
    std::vector<Engine::WeakRef<RankFriendProfile>> m_items;
};

} // namespace Korvani::Plinthra
