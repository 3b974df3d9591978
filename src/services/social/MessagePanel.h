// The message list of the side menu: lives that friends sent (a tap takes the life) and friends asking for
// one (a tap sends a life back), each row with the friend's head and name.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class MessageProfile : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "MessageProfile";
    static constexpr int kSentText = 100235;
    static constexpr int kAskedText = 100234;
    static constexpr int kAcceptText = 100233;
    static constexpr int kSendText = 100109;
    static constexpr int kLivesFullText = 100236;

    void Init(const std::string& friendId, const std::string& messageId, bool send);
    // Takes the life, or sends one back.
    void OnClick();

    [[nodiscard]] const std::string& FriendId() const noexcept { return friendId; }
    [[nodiscard]] bool Send() const noexcept { return send; }
    [[nodiscard]] Engine::Label* messageText() const;
    [[nodiscard]] Engine::Label* buttonText() const;
    [[nodiscard]] Engine::Button* button() const;
    [[nodiscard]] Engine::Image* head() const;

private:
    void TakeLife();
    void SendLifeBack();

    std::string friendId;
    std::string messageId;
    bool send = false;
    bool m_bound = false;
};

class MessagePanel : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "MessagePanel";
    static constexpr float kRowPitch = 104.0f;

    static MessagePanel* Create(Engine::GameObject* parent);

    // Rebuilds the rows: every sent life, then every ask.
    void Refresh();
    [[nodiscard]] std::vector<MessageProfile*> Rows() const;

    void OnDestroy() override;

private:
    void Bind();

    Framework::EventSubscriptions m_subscriptions;
    Engine::WeakRef<Engine::GameObject> m_content;
};

} // namespace Korvani::Plinthra
