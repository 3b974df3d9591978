// The entry object of the start scene: fixes portrait, survives every scene change and publishes the
// framework's components and the game's own as static properties that every part of the game reads.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Framework {
// Forward declarations are enough for the pointers below and keep the framework's headers out of
// everything that includes this one. A file that calls a component must include that component's
// own header.
class BaseComponent;
class ConfigComponent;
class DataNodeComponent;
class DataTableComponent;
class DebuggerComponent;
class DownloadComponent;
class EntityComponent;
class EventComponent;
class FileSystemComponent;
class FsmComponent;
class LocalizationComponent;
class NetworkComponent;
class ObjectPoolComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SettingComponent;
class SoundComponent;
class UIComponent;
class WebRequestComponent;
} // namespace Framework

namespace Korvani::Plinthra {

// Declared for the same reason; the source file includes the full definitions because the lookup
// is by type.
class TimerManager;
class UtilityToolsComponent;
class LGlobalDataComponent;
class BuiltinDataComponent;

// The properties belong to the class, not to an object, so they can be read without finding the
// entry object. They are filled in Start and cleared in OnDestroy.
class GameEntry : public Engine::Behaviour {
public:
    // Borrowed pointers: GameEntry neither creates nor deletes the components. Each is null before
    // Start has run, after OnDestroy, and when the lookup finds no such component.
    static inline Framework::BaseComponent* Base = nullptr;
    static inline Framework::ConfigComponent* Config = nullptr;
    static inline Framework::DataNodeComponent* DataNode = nullptr;
    static inline Framework::DataTableComponent* DataTable = nullptr;
    static inline Framework::DebuggerComponent* Debugger = nullptr;
    static inline Framework::DownloadComponent* Download = nullptr;
    static inline Framework::EntityComponent* Entity = nullptr;
    static inline Framework::EventComponent* Event = nullptr;
    static inline Framework::FileSystemComponent* FileSystem = nullptr;
    static inline Framework::FsmComponent* Fsm = nullptr;
    static inline Framework::LocalizationComponent* Localization = nullptr;
    static inline Framework::NetworkComponent* Network = nullptr;
    static inline Framework::ObjectPoolComponent* ObjectPool = nullptr;
    static inline Framework::ProcedureComponent* Procedure = nullptr;
    static inline Framework::ResourceComponent* Resource = nullptr;
    static inline Framework::SceneComponent* Scene = nullptr;
    static inline Framework::SettingComponent* Setting = nullptr;
    static inline Framework::SoundComponent* Sound = nullptr;
    static inline Framework::UIComponent* UI = nullptr;
    static inline Framework::WebRequestComponent* WebRequest = nullptr;

    // The game's own components follow the same rules.
    static inline BuiltinDataComponent* BuiltinData = nullptr;
    static inline TimerManager* Timer = nullptr;
    static inline UtilityToolsComponent* UtilityTools = nullptr;
    static inline LGlobalDataComponent* LGlobaData = nullptr;

    // Loads the configuration, so code that needs a configured value must run after it.
    void Awake() override;
    // Fills the properties before it initialises the timers, so those can already use them.
    void Start() override;
    void OnDestroy() override;

private:
    // Sets every property above back to null; a new property has to be added there as well.
    static void Forget();
};

} // namespace Korvani::Plinthra
