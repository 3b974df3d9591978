// The base of every popup state: Enter when its turn comes, Exit when it is done (which releases the queue).
#pragma once

#include "forms/UIFormStateType.h"
#include "platform/framework/GameEvent.h"

#include <any>
#include <optional>
#include <string>

namespace Korvani::Plinthra {

class UIFormStateManger;
enum class UIFormId : std::uint8_t;

class UIFormState {
public:
    virtual ~UIFormState() = default;

    [[nodiscard]] const std::any& UserData() const noexcept { return userData; }
    void SetUserData(std::any value) { userData = std::move(value); }
    [[nodiscard]] UIFormStateType GetUIFormStateType() const noexcept { return uIFormStateType; }
    [[nodiscard]] bool IsRuning() const noexcept { return isRuning; }
    [[nodiscard]] bool IsPause() const noexcept { return isPause; }

    // The manager passes none; states read their own user data.
    virtual void Enter(const std::any& userData) = 0;
    virtual void Exit() = 0;

    // The hash text of a user data: ints and bools by value, texts by content, table rows by identity;
    // none for an absent one.
    [[nodiscard]] static std::optional<std::string> HashOf(const std::any& userData);

protected:
    // Releases the queue when this state (or one of its type) is the running one.
    void Release();
    // The form-state pattern: opens the form by id; false (logged) when it could not be opened, and the
    // state should end at once.
    bool OpenForm(UIFormId id, const std::any& formUserData = {});

    Framework::EventSubscriptions subscriptions;

private:
    friend class UIFormStateManger;
    bool isRuning = false;
    bool isPause = false;
    UIFormStateManger* stateManger = nullptr;
    UIFormStateType uIFormStateType = UIFormStateType::None;
    std::any userData;
};

} // namespace Korvani::Plinthra
