/*
 * Brings up the entry object in two steps and takes its shared pointers down again. Awake loads
 * the configuration, fixes the orientation and keeps the object across scenes. Start looks up the
 * components, then initialises the timers and stores the device identifier. On destruction the
 * timer manager is closed and the static pointers are cleared.
 */
#include "frame/GameEntry.h"

#include "frame/GameComponents.h"
#include "frame/GameSettings.h"
#include "frame/GlobalVariables.h"
#include "frame/TimerHelper.h"
#include "frame/TimerManager.h"
#include "frame/UtilityToolsComponent.h"
#include "platform/core/Device.h"
#include "platform/core/Screen.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/Procedure.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/SoundComponent.h"
#include "platform/framework/UIComponent.h"
#include "platform/scene/GameObject.h"

namespace Korvani::Plinthra {

void GameEntry::Awake() {
    // Before anything else of the start scene reads a configured value.
    GameSettings::LoadForRun();
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
    Engine::Screen::SetAutorotateToPortrait(true);
    // The static pointers are cleared when this object is destroyed, so it has to live through
    // scene changes for them to stay usable.
    gameObject()->DontDestroyOnLoad();
}

// The lookups wait for Start, which the engine runs after Awake, so components that register while
// waking can be found.
void GameEntry::Start() {
    using Framework::Components;
    Base = Components::Get<Framework::BaseComponent>();
    Config = Components::Get<Framework::ConfigComponent>();
    DataNode = Components::Get<Framework::DataNodeComponent>();
    DataTable = Components::Get<Framework::DataTableComponent>();
    Debugger = Components::Get<Framework::DebuggerComponent>();
    Download = Components::Get<Framework::DownloadComponent>();
    Entity = Components::Get<Framework::EntityComponent>();
    Event = Components::Get<Framework::EventComponent>();
    FileSystem = Components::Get<Framework::FileSystemComponent>();
    Fsm = Components::Get<Framework::FsmComponent>();
    Localization = Components::Get<Framework::LocalizationComponent>();
    Network = Components::Get<Framework::NetworkComponent>();
    ObjectPool = Components::Get<Framework::ObjectPoolComponent>();
    Procedure = Components::Get<Framework::ProcedureComponent>();
    Resource = Components::Get<Framework::ResourceComponent>();
    Scene = Components::Get<Framework::SceneComponent>();
    Setting = Components::Get<Framework::SettingComponent>();
    Sound = Components::Get<Framework::SoundComponent>();
    UI = Components::Get<Framework::UIComponent>();
    WebRequest = Components::Get<Framework::WebRequestComponent>();

    // The game's own components come from the same registry, looked up by type.
    BuiltinData = Components::Get<BuiltinDataComponent>();
    Timer = Components::Get<TimerManager>();
    UtilityTools = Components::Get<UtilityToolsComponent>();
    LGlobaData = Components::Get<LGlobalDataComponent>();

    // A component absent from the scene leaves its pointer null, so the timers are initialised if
    // they are there.
    if (Timer != nullptr) {
        Timer->OnInit();
    }
    if (TimerHelper* clock = TimerHelper::Instance()) {
        // This one is reached through its own singleton and has no pointer in GameEntry.
        clock->OnInit();
    }
    // Read once and kept, so later users take the identifier from GlobalVariables.
    GlobalVariables::UID = Engine::Device::UniqueIdentifier();
}

void GameEntry::OnDestroy() {
    // Closing has to come before Forget, which clears the pointer needed to reach the manager.
    if (Timer != nullptr) {
        Timer->Close();
    }
    Forget();
}

// The pointers are static and outlive the object, so without this they would still point at
// destroyed components. A component added to Start needs its line here too.
void GameEntry::Forget() {
    Base = nullptr;
    Config = nullptr;
    DataNode = nullptr;
    DataTable = nullptr;
    Debugger = nullptr;
    Download = nullptr;
    Entity = nullptr;
    Event = nullptr;
    FileSystem = nullptr;
    Fsm = nullptr;
    Localization = nullptr;
    Network = nullptr;
    ObjectPool = nullptr;
    Procedure = nullptr;
    Resource = nullptr;
    Scene = nullptr;
    Setting = nullptr;
    Sound = nullptr;
    UI = nullptr;
    WebRequest = nullptr;
    BuiltinData = nullptr;
    Timer = nullptr;
    UtilityTools = nullptr;
    LGlobaData = nullptr;
}

} // namespace Korvani::Plinthra
