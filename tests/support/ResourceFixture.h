// The slice of the start scene that asset and table loading needs, on a harness without the game: the base
// object with the resource adapter, the event component and the data-table component, kept across scene
// loads. The harness's catalogue is the build's unless a test points the asset folder elsewhere.
#pragma once

#include "forms/AddressableResourceComponent.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "support/GameHarness.h"

namespace Plinthra::Test {

// A harness running the engine alone, for tests that build the objects they need.
inline HarnessOptions WithoutGame() {
    HarnessOptions options;
    options.bootGame = false;
    return options;
}

struct ResourceFixture {
    Engine::GameObject* root = nullptr;
    Korvani::Plinthra::AddressableResourceComponent* resources = nullptr;
    Framework::DataTableComponent* tables = nullptr;
    Framework::EventComponent* events = nullptr;

    ResourceFixture() {
        root = Engine::GameObject::Create("GameFramework");
        root->DontDestroyOnLoad();
        auto* base = Engine::GameObject::Create("Base", root);
        base->AddComponent<Framework::BaseComponent>();
        resources = base->AddComponent<Korvani::Plinthra::AddressableResourceComponent>();
        events = Engine::GameObject::Create("Event", root)->AddComponent<Framework::EventComponent>();
        tables = Engine::GameObject::Create("Data Table", root)->AddComponent<Framework::DataTableComponent>();
    }
};

} // namespace Plinthra::Test
