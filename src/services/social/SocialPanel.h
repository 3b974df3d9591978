// The leaderboard of the side menu's social tab: the player and every friend with a known level, highest
// level first, each row with its rank, medal, head, name and level.
#pragma once

#include "platform/scene/Behaviour.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

// One leaderboard row.
class MessageSocialProfile : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "MessageSocialProfile";
    static constexpr int kYouText = 100227;

    void Init(int rank, const std::string& id, const std::map<std::string, std::string>& profile);
    [[nodiscard]] const std::string& GetId() const noexcept { return m_id; }
    [[nodiscard]] Engine::Label* rankText() const;
    [[nodiscard]] Engine::Label* nameText() const;
    [[nodiscard]] Engine::Label* levelText() const;
    [[nodiscard]] Engine::Image* medal() const;
    [[nodiscard]] Engine::Image* head() const;

private:
    std::string m_id;
};

class SocialPanel : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "SocialPanel";
    static constexpr int kSendAllText = 100225;
    static constexpr float kRowPitch = 96.0f;

    // A new panel from its template under `parent`; null when the template is missing.
    static SocialPanel* Create(Engine::GameObject* parent);

    // Rebuilds the rows from the friends' data.
    void Refresh();
    // Sends a life to every friend on the board.
    void SendAllFriendsLifeBtnClicked();
    [[nodiscard]] const std::vector<Engine::WeakRef<MessageSocialProfile>>& items() const noexcept { return m_items; }

private:
    void Bind();

    Engine::WeakRef<Engine::GameObject> m_content;
    Engine::WeakRef<Engine::Button> m_sendAllFriendsLifeBtn;
    std::vector<Engine::WeakRef<MessageSocialProfile>> m_items;
};

} // namespace Korvani::Plinthra
