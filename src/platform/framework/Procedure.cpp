/*
 * Runs a state machine over a list of owned procedures, and a component drives it from the scene.
 * Procedures must be added and the entrance set before Start, which initialises them all and then
 * enters the entrance. After that Update forwards time to the current one until Shutdown.
 */
#include "platform/framework/Procedure.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <typeinfo>

namespace Framework {
namespace {
std::string NameOf(const ProcedureBase* p) {
    return p != nullptr ? Engine::SimpleTypeName(typeid(*p)) : "none";
}
} // namespace

void ProcedureManager::Add(std::unique_ptr<ProcedureBase> procedure) {
    m_procedures.push_back(std::move(procedure));
}

void ProcedureManager::Start() {
    if (m_started) {
        return;
    }
    m_started = true;
    for (auto& p : m_procedures) {
        p->OnInit(*this);
    }
    // With no entrance set, the type is void, which matches no procedure: an error is logged and
    // nothing becomes current.
    ChangeState(m_entrance);
}

void ProcedureManager::ChangeState(std::type_index type) {
    ProcedureBase* next = nullptr;
    for (auto& p : m_procedures) {
        // Compares the exact dynamic type, so asking for a base class does not find a derived
        // procedure.
        if (std::type_index(typeid(*p)) == type) {
            next = p.get();
        }
    }
    if (next == nullptr) {
        Engine::Log::Error("Procedure", std::string("no procedure named ") + type.name() + " is registered");
        return;
    }
    ProcedureBase* previous = m_current;
    Engine::Log::Debug("Procedure", "change " + NameOf(previous) + " -> " + NameOf(next));
    if (previous != nullptr) {
        previous->OnLeave(*this, false);
    }
    // Set after OnLeave, which still sees the old state as current, and before OnEnter, which may
    // itself change state again.
    m_current = next;
    m_currentTime = 0;
    next->OnEnter(*this);
}

void ProcedureManager::Update(float elapse, float realElapse) {
    if (m_current == nullptr) {
        return;
    }
    m_currentTime += elapse;
    m_current->OnUpdate(*this, elapse, realElapse);
}

void ProcedureManager::Shutdown() {
    if (m_current != nullptr) {
        m_current->OnLeave(*this, true);
        m_current = nullptr;
    }
    for (auto& p : m_procedures) {
        p->OnDestroy(*this);
    }
    m_procedures.clear();
    // The procedures and shared values are gone after this, so another Start needs them added
    // again; the entrance type is kept.
    m_data.clear();
    m_started = false;
}

std::string ProcedureManager::CurrentName() const {
    return NameOf(m_current);
}

int ProcedureManager::GetData(const std::string& name) const {
    auto it = m_data.find(name);
    return it != m_data.end() ? it->second : 0;
}

void ProcedureComponent::Start() {
    // The component is passed as a parameter because the coroutine frame keeps its own copy,
    // whereas a capture would die with the temporary lambda.
    StartRoutine([](ProcedureComponent* self) -> Engine::Routine {
        co_await Engine::NextFrame();
        self->m_manager.Start();
    }(this));
}

void ProcedureComponent::Update() {
    m_manager.Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
}

void ProcedureComponent::OnDestroy() {
    m_manager.Shutdown();
    FrameworkComponent::OnDestroy();
}

} // namespace Framework
