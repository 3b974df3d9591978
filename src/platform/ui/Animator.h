// A small animator: named states, each playing a clip of a known length (looping or not, optionally moving
// on to a next state at its end), and transitions taken when a named trigger is set. It keeps time only;
// what a clip shows is the node's own business.
#pragma once

#include "platform/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AnimationClip {
    std::string name;
    float length = 0; // seconds
    bool loop = false;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::string next; // entered when a clip that does not loop ends; empty: stay on its last frame
};

struct AnimatorTransition {
    std::string from; // a state's name; empty: from any state
    std::string trigger;
    std::string to;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state

    [[nodiscard]] const AnimatorState* Find(std::string_view name) const;
};

class Animator : public Behaviour {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false;
    // Called with a state's name each time its clip reaches its end (each round of a looping one).
    std::function<void(const std::string& state)> onClipEnd;

    // Stays set until a transition takes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    // Enters a state at once; an unknown name is logged and changes nothing.
    bool Play(std::string_view state, float normalizedTime = 0);

    [[nodiscard]] const std::string& currentState() const noexcept { return m_state; }
    [[nodiscard]] bool IsInState(std::string_view name) const { return m_state == name; }
    // Time in the current state over its clip's length (beyond 1 for a looping clip's later rounds).
    [[nodiscard]] float normalizedTime() const;
    [[nodiscard]] float currentClipLength() const;
    // The length of a state's clip; 0 for an unknown state.
    [[nodiscard]] float ClipLength(std::string_view state) const;

    void OnEnable() override;
    void Update() override;
    // Advances by `seconds`, taking triggers first.
    void Advance(float seconds);

private:
    void Enter(const AnimatorState& state, float time);

    std::set<std::string, std::less<>> m_triggers;
    std::string m_state;
    float m_time = 0;
};

} // namespace Engine
