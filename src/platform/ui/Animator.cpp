/*
 * Steps through the named clip states of a controller, keeping the current state's name and the
 * time spent in it. Update scales the frame time by speed and hands it to Advance, which takes a
 * triggered transition first, then moves the time, reports clip ends through onClipEnd and follows
 * a state's `next`. OnEnable resets triggers, state and time.
 */
#include "platform/ui/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace Engine {

// With duplicate names the first state wins. The pointer refers into `states`.
const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (const AnimatorState& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    m_triggers.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = m_triggers.find(name); it != m_triggers.end()) {
        m_triggers.erase(it);
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return m_triggers.find(name) != m_triggers.end();
}

// The start is a fraction of the clip: 0.5 of a 2 second clip enters at 1 second. An unknown state
// leaves the current one playing.
bool Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorState* s = controller ? controller->Find(state) : nullptr;
    if (s == nullptr) {
        Log::Error("UI", "animator of \"" + (gameObject() != nullptr ? gameObject()->name() : std::string()) +
                             "\" has no state \"" + std::string(state) + "\"");
        return false;
    }
    Enter(*s, normalizedTime * s->clip.length);
    return true;
}

void Animator::Enter(const AnimatorState& state, float time) {
    m_state = state.name;
    m_time = time;
}

float Animator::currentClipLength() const {
    return ClipLength(m_state);
}

float Animator::ClipLength(std::string_view state) const {
    const AnimatorState* s = controller ? controller->Find(state) : nullptr;
    return s != nullptr ? s->clip.length : 0.0f;
}

// Not wrapped for looping clips: 2.5 means halfway through the third round. A missing or empty
// clip counts as finished.
float Animator::normalizedTime() const {
    const float length = currentClipLength();
    return length > 0 ? m_time / length : 1.0f;
}

void Animator::OnEnable() {
    // Like a freshly shown node, the animator starts over in its default state.
    m_triggers.clear();
    if (!controller || controller->states.empty()) {
        m_state.clear();
        return;
    }
    const AnimatorState* s =
        controller->defaultState.empty() ? &controller->states.front() : controller->Find(controller->defaultState);
    if (s == nullptr) {
        s = &controller->states.front();
    }
    Enter(*s, 0);
}

void Animator::Update() {
    Advance((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed);
}

void Animator::Advance(float seconds) {
    if (!controller) {
        return;
    }
    for (const AnimatorTransition& t : controller->transitions) {
        if ((t.from.empty() || t.from == m_state) && IsTriggerSet(t.trigger)) {
            if (const AnimatorState* to = controller->Find(t.to)) {
                // The trigger is used up only if the destination exists. At most one transition is
                // taken per call, and list order decides between several.
                ResetTrigger(t.trigger);
                Enter(*to, 0);
                break;
            }
        }
    }
    const AnimatorState* s = controller->Find(m_state);
    // Comes after the transitions, so triggers work even while time stands still.
    if (s == nullptr || seconds <= 0) {
        return;
    }
    const float length = s->clip.length;
    const float before = m_time;
    m_time += seconds;
    if (length <= 0) {
        return;
    }
    // Copied because the handler may switch state or controller.
    const std::string state = s->name;
    if (s->clip.loop) {
        // Counts the ends crossed: with length 1, going from 0.75 to 2.25 reports two.
        const auto rounds = static_cast<int>(std::floor(m_time / length) - std::floor(before / length));
        for (int i = 0; i < rounds && onClipEnd; ++i) {
            onClipEnd(state);
        }
        return;
    }
    // True just for the step that crosses the end, so a finished clip reports once.
    if (before < length && m_time >= length) {
        const std::string next = s->next;
        const float over = m_time - length;
        if (onClipEnd) {
            onClipEnd(state);
        }
        // A handler that has already changed the state takes precedence over `next`.
        if (m_state == state && !next.empty()) {
            if (const AnimatorState* n = controller->Find(next)) {
                Enter(*n, 0);
                // Passes on the overshoot: length 1, going from 0.9 to 1.2, starts the next state
                // at 0.2.
                Advance(over);
            }
        }
    }
}

} // namespace Engine
