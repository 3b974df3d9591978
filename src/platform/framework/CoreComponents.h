// The framework's small components: base (resource mode switches), localisation (language only),
// resource (mode and variant), debugger (window flag) and scene (loads through the engine).
#pragma once

#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/Language.h"

#include <memory>
#include <string>

namespace Engine {
struct SceneLoadOperation;
}

namespace Framework {

class BaseComponent : public FrameworkComponent {
public:
    // The game runs its resource adapter in editor-resource mode, on devices too.
    bool editorResourceMode = true;
    Language editorLanguage = Language::Unspecified;
};

class LocalizationComponent : public FrameworkComponent {
public:
    // The framework's language starts as the system language's closest value.
    LocalizationComponent();
    Language language = Language::English;
    [[nodiscard]] static Language SystemLanguage();
};

enum class ResourceMode { Unspecified, Package, Updatable, UpdatableWhilePlaying };

class ResourceComponent : public FrameworkComponent {
public:
    ResourceMode resourceMode = ResourceMode::Package;
    std::string currentVariant;
};

class DebuggerComponent : public FrameworkComponent {
public:
    bool activeWindow = false;
};

class SceneComponent : public FrameworkComponent {
public:
    std::shared_ptr<Engine::SceneLoadOperation> LoadScene(const std::string& sceneName);
    [[nodiscard]] const std::string& ActiveSceneName() const;
};

// Framework components the game looks up but does not drive: their presence is all that is asked.
class ConfigComponent : public FrameworkComponent {};
class DataNodeComponent : public FrameworkComponent {};
class DownloadComponent : public FrameworkComponent {};
class EntityComponent : public FrameworkComponent {};
class FileSystemComponent : public FrameworkComponent {};
class FsmComponent : public FrameworkComponent {};
class NetworkComponent : public FrameworkComponent {};
class ObjectPoolComponent : public FrameworkComponent {};
class WebRequestComponent : public FrameworkComponent {};

} // namespace Framework
