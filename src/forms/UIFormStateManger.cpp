/*
 * Queues popup states and runs them one after another. PushState builds a state with the factory
 * registered for its type and records it twice: m_StateList owns it and sets the order, while
 * m_StateDict holds its key for the duplicate check, so both must change together. Update moves
 * the front state into currState and enters it. When that state releases itself it is parked in
 * m_finished and currState becomes null, which lets a later Update start the next one.
 */
#include "forms/UIFormStateManger.h"

#include "frame/DebugUtils.h"
#include "frame/procedure/ProcedureMain.h"
#include "platform/core/TypeName.h"

namespace Korvani::Plinthra {
namespace {

// A function-local static is built on first use, so registration works even during the static
// initialisation of another source file.
std::map<UIFormStateType, UIFormStateManger::Factory>& Factories() {
    static std::map<UIFormStateType, UIFormStateManger::Factory> factories;
    return factories;
}

} // namespace

void UIFormStateManger::RegisterState(UIFormStateType type, Factory factory) {
    Factories()[type] = std::move(factory);
}

void UIFormStateManger::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
}

std::string UIFormStateManger::KeyOf(UIFormStateType type, const std::any& userData) {
    std::string key(UIFormStateTypeName(type));
    if (auto hash = UIFormState::HashOf(userData)) {
        key += *hash;
    }
    return key;
}

void UIFormStateManger::PushState(UIFormStateType type, std::any userData) {
    std::string key = KeyOf(type, userData);
    if (userData.has_value() && !UIFormState::HashOf(userData)) {
        // A user data without a stable hash never counts as a duplicate, so no popup is lost.
        DebugUtils::Log(DebugType::UI, "popup state " + key + ": user data of an unhashable type");
        // The first such push of TargetFormState is stored as "TargetFormState#1", so a lookup
        // with KeyOf, which gives no suffix, does not find it.
        key += "#" + std::to_string(++m_unhashable);
    }
    if (m_StateDict.contains(key)) {
        return;
    }
    auto factory = Factories().find(type);
    if (factory == Factories().end() || !factory->second) {
        const std::string_view name = UIFormStateTypeName(type);
        DebugUtils::Log(DebugType::UI, "popup state type " + std::to_string(static_cast<int>(type)) +
                                           (name.empty() ? std::string() : " (" + std::string(name) + ")") +
                                           " has no state class; the push is dropped");
        return;
    }
    std::unique_ptr<UIFormState> state = factory->second();
    state->uIFormStateType = type;
    state->stateManger = this;
    state->userData = std::move(userData);
    // The key is copied and the raw pointer taken here because the next line moves both away.
    m_StateDict[key] = state.get();
    m_StateList.emplace_back(std::move(key), std::move(state));
}

void UIFormStateManger::Clear() {
    m_StateList.clear();
    m_StateDict.clear();
}

void UIFormStateManger::Update() {
    m_finished.clear();
    if (ProcedureMain::IsInMain() && currState == nullptr) {
        RunNext();
    }
}

void UIFormStateManger::RunNext() {
    if (m_StateList.empty()) {
        return;
    }
    // The entry leaves both containers before Enter runs, so Enter may push the same key again
    // without it counting as a duplicate.
    auto [key, state] = std::move(m_StateList.front());
    m_StateList.pop_front();
    m_StateDict.erase(key);
    state->isRuning = true;
    state->isPause = false;
    currState = std::move(state);
    m_started.push_back(currState->uIFormStateType);
    if (m_started.size() > kStartedKept) {
        m_started.pop_front();
    }
    UIFormState* running = currState.get();
    running->Enter({});
}

void UIFormStateManger::Release(UIFormState& state) {
    if (currState == nullptr) {
        return;
    }
    // A state that is not the running one can still end it if both share a type; otherwise the
    // call does nothing.
    if (currState.get() != &state && currState->uIFormStateType != state.uIFormStateType) {
        return;
    }
    currState->isRuning = false;
    currState->isPause = false;
    // The state may be inside its own Enter or handler: keep it alive until the next frame.
    m_finished.push_back(std::move(currState));
}

} // namespace Korvani::Plinthra
