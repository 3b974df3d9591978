// The application framework's components are behaviours that register themselves by type, so the game
// can look each one up once (GameEntry) instead of searching the scene.
#pragma once

#include "platform/scene/Behaviour.h"

#include <vector>

namespace Framework {

class FrameworkComponent : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
};

class Components {
public:
    template <class T> [[nodiscard]] static T* Get() {
        for (FrameworkComponent* c : All()) {
            if (auto* t = dynamic_cast<T*>(c)) {
                return t;
            }
        }
        return nullptr;
    }
    [[nodiscard]] static const std::vector<FrameworkComponent*>& All();
    static void Add(FrameworkComponent* component);
    static void Remove(FrameworkComponent* component);
};

} // namespace Framework
