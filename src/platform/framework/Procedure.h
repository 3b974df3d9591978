// Procedures: the framework's state machine for start-up. One procedure is current; changing state leaves
// the current one and enters the next at once. The procedures share a store of named integer values.
#pragma once

#include "platform/core/TypeName.h"
#include "platform/framework/FrameworkComponent.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Framework {

class ProcedureManager;
using ProcedureOwner = ProcedureManager;

class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;
    virtual void OnInit(ProcedureOwner& /*owner*/) {}
    virtual void OnEnter(ProcedureOwner& /*owner*/) {}
    virtual void OnUpdate(ProcedureOwner& /*owner*/, float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnLeave(ProcedureOwner& /*owner*/, bool /*isShutdown*/) {}
    virtual void OnDestroy(ProcedureOwner& /*owner*/) {}

protected:
    template <class T> void ChangeState(ProcedureOwner& owner);
};

class ProcedureManager {
public:
    void Add(std::unique_ptr<ProcedureBase> procedure);
    template <class T> void SetEntrance() { m_entrance = std::type_index(typeid(T)); }
    void Start();
    void Update(float elapse, float realElapse);
    void Shutdown();

    template <class T> void ChangeState() { ChangeState(std::type_index(typeid(T))); }
    void ChangeState(std::type_index type);
    [[nodiscard]] ProcedureBase* Current() const noexcept { return m_current; }
    template <class T> [[nodiscard]] T* Get() const {
        for (const auto& p : m_procedures) {
            if (auto* t = dynamic_cast<T*>(p.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> [[nodiscard]] bool IsCurrent() const { return dynamic_cast<T*>(m_current) != nullptr; }
    [[nodiscard]] std::string CurrentName() const;
    [[nodiscard]] float CurrentStateTime() const noexcept { return m_currentTime; }

    // Shared named values.
    void SetData(const std::string& name, int value) { m_data[name] = value; }
    [[nodiscard]] int GetData(const std::string& name) const;
    [[nodiscard]] bool HasData(const std::string& name) const { return m_data.contains(name); }
    void RemoveData(const std::string& name) { m_data.erase(name); }

private:
    std::vector<std::unique_ptr<ProcedureBase>> m_procedures;
    std::map<std::string, int> m_data;
    std::type_index m_entrance = std::type_index(typeid(void));
    ProcedureBase* m_current = nullptr;
    float m_currentTime = 0;
    bool m_started = false;
};

template <class T> void ProcedureBase::ChangeState(ProcedureOwner& owner) {
    owner.ChangeState<T>();
}

// Starts the entrance procedure one frame after its own first frame, so every component of the start
// scene has run its first-frame step before the first procedure is entered.
class ProcedureComponent : public FrameworkComponent {
public:
    ProcedureManager& Manager() noexcept { return m_manager; }
    [[nodiscard]] ProcedureBase* CurrentProcedure() const noexcept { return m_manager.Current(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    ProcedureManager m_manager;
};

} // namespace Framework
