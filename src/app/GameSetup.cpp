/*
 * Registers the game's types and its start scene with the engine, and holds the function that
 * builds that scene. The builder makes the entry object, then hangs the framework's and the game's
 * components on objects around it, loading the settings and showing the splash on the way. Last it
 * fills the procedure manager and names the procedure the game enters by. Nothing is built at
 * registration: the engine gets the builder as a function under the scene's name, so registering
 * has to come before that scene is asked for.
 */
#include "app/GameSetup.h"

#include "app/GameTypes.h"
#include "forms/AddressableConfig.h"
#include "forms/AddressableResourceComponent.h"
#include "forms/ArtSprites.h"
#include "forms/AssetKeyLoadHelper.h"
#include "forms/UIFormSetup.h"
#include "frame/DebugUtils.h"
#include "frame/GMConfigManager.h"
#include "frame/GameComponents.h"
#include "frame/GameEntry.h"
#include "frame/KorvaniPlugins.h"
#include "frame/LogManager.h"
#include "frame/NativeLogx.h"
#include "frame/TimerManager.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/procedure/ProcedureCheckUserData.h"
#include "frame/procedure/ProcedureForceUpdate.h"
#include "frame/procedure/ProcedureLaunch.h"
#include "frame/procedure/ProcedureLoadMainScene.h"
#include "frame/procedure/ProcedureLogin.h"
#include "frame/procedure/ProcedureMain.h"
#include "frame/procedure/ProcedurePreload.h"
#include "frame/procedure/ProcedurePreloadTable.h"
#include "frame/procedure/ProcedureSplash.h"
#include "platform/assets/Asset.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneFiles.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/Procedure.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/SoundComponent.h"
#include "platform/framework/UIComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/Template.h"
#include "playerdata/DataStore/JsonSettingHelper.h"
#include "services/FirebaseManager.h"
#include "services/SdkManager.h"
#include "services/ads/IronSourceManager.h"

namespace Korvani::Plinthra {
namespace {

// What the start scene shows until the first form covers it: the night sky and the game's name. It goes with
// the start scene.
void ShowSplash() {
    // The cast gives null both for a missing asset and for one that is not text, so these two
    // cases and a template that does not parse all end in the same error line, and the start goes
    // on without a splash.
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(AssetKeyLoadHelper::LoadRoleModel("Splash"));
    auto splash = asset ? Engine::Template::Parse(asset->text(), "Splash") : nullptr;
    if (!splash) {
        DebugUtils::Error("UI", "no splash template \"Splash\"; the start shows a plain screen");
        return;
    }
    // No parent is passed, so the splash does not become a child of the GameFramework object.
    splash->Instantiate(nullptr);
}

// The start scene: the entry object with the framework's components and the game's own below it.
void BuildLauncher() {
    using namespace Framework;
    auto* entry = Engine::GameObject::Create("GameFramework");
    entry->AddComponent<GameEntry>();

    // Makes one named child of the entry object for one component and returns the component, for
    // the few callers that go on to use it. T appears in no parameter and cannot be deduced, which
    // is why the calls spell out operator()<T>.
    auto add = [entry]<class T>(const char* name) {
        auto* object = Engine::GameObject::Create(name, entry);
        return object->AddComponent<T>();
    };
    auto* base = add.operator()<BaseComponent>("Base");
    // Shares the Base object instead of getting a child of its own.
    base->gameObject()->AddComponent<AddressableResourceComponent>();
    add.operator()<ConfigComponent>("Config");
    add.operator()<DataNodeComponent>("Data Node");
    add.operator()<DataTableComponent>("Data Table");
    add.operator()<DebuggerComponent>("Debugger");
    add.operator()<DownloadComponent>("Download");
    add.operator()<EntityComponent>("Entity");
    add.operator()<EventComponent>("Event");
    add.operator()<FileSystemComponent>("File System");
    add.operator()<FsmComponent>("FSM");
    add.operator()<LocalizationComponent>("Localization");
    add.operator()<NetworkComponent>("Network");
    add.operator()<ObjectPoolComponent>("Object Pool");
    auto* procedure = add.operator()<ProcedureComponent>("Procedure");
    add.operator()<ResourceComponent>("Resource");
    add.operator()<SceneComponent>("Scene");
    auto* setting = add.operator()<SettingComponent>("Setting");
    // The helper is chosen by its type name on the next line, so the name has to be registered
    // before that.
    DataStore::JsonSettingHelper::Register();
    // Load runs only once UseHelper has accepted the name, as && stops at the first false. A
    // failed load is a warning and not an end: the rest of the scene is still built.
    if (setting->UseHelper(DataStore::JsonSettingHelper::kTypeName) && !setting->Helper().Load()) {
        DebugUtils::Warning("Setting", "settings file could not be loaded; starting with defaults");
    }
    add.operator()<SoundComponent>("Sound");
    // The sprites first, so the forms and the mask find their pictures.
    auto* ui = Engine::GameObject::Create("UI", entry);
    ui->AddComponent<ArtSprites>();
    UIFormSetup::Install(ui->AddComponent<UIComponent>());
    ShowSplash();
    add.operator()<WebRequestComponent>("Web Request");

    // These three are created without a parent and so stand beside the GameFramework tree, not in
    // it.
    Engine::GameObject::Create("LogManager")->AddComponent<LogManager>();
    Engine::GameObject::Create("NativeLogx")->AddComponent<NativeLogx>();
    Engine::GameObject::Create("GMConfigManager")->AddComponent<GMConfigManager>();

    // Unlike the components made through add, these six sit together on one object.
    auto* customs = Engine::GameObject::Create("Customs", entry);
    customs->AddComponent<BuiltinDataComponent>();
    customs->AddComponent<AddressableConfig>();
    customs->AddComponent<TimerManager>();
    customs->AddComponent<UtilityToolsComponent>();
    customs->AddComponent<LGlobalDataComponent>();
    customs->AddComponent<KorvaniPlugins>();
    // The service kits and the crash-report hook live for the whole run, from the first frame.
    add.operator()<SdkManager>("SdkManager");
    add.operator()<FirebaseManager>("FirebaseManager");
    add.operator()<IronSourceManager>("IronSourceManager");

    // The manager takes ownership of each procedure through its unique_ptr. A new procedure class
    // needs its own line here before the manager can know it.
    auto& procedures = procedure->Manager();
    procedures.Add(std::make_unique<ProcedureLaunch>());
    procedures.Add(std::make_unique<ProcedureSplash>());
    procedures.Add(std::make_unique<ProcedurePreload>());
    procedures.Add(std::make_unique<ProcedureForceUpdate>());
    procedures.Add(std::make_unique<ProcedurePreloadTable>());
    procedures.Add(std::make_unique<ProcedureCheckUserData>());
    procedures.Add(std::make_unique<ProcedureLogin>());
    procedures.Add(std::make_unique<ProcedureLoadMainScene>());
    procedures.Add(std::make_unique<ProcedureMain>());
    // The entrance is named by type, so it does not hang on which procedure was added first.
    procedures.SetEntrance<ProcedureLaunch>();
}

} // namespace

// RegisterGameTypes does its work only once per process, but the three registrations after it run
// again on each call.
void RegisterGameScenes() {
    RegisterGameTypes();
    Engine::World::RegisterScene(kLauncherScene, BuildLauncher);
    Engine::SceneFiles::Install();
    Engine::ComponentRegistry::Register<AddressableConfig>("AddressableConfig");
}

} // namespace Korvani::Plinthra
