/*
 * Translates the device's language into the framework's own enum and forwards scene calls to the
 * engine's World.
 */
#include "platform/framework/CoreComponents.h"

#include "platform/core/Device.h"
#include "platform/scene/World.h"

namespace Framework {

// Read once, at construction: a later change of the device language does not reach this component.
LocalizationComponent::LocalizationComponent() : language(SystemLanguage()) {}

Language LocalizationComponent::SystemLanguage() {
    using Engine::SystemLanguage;
    // The using line above makes SystemLanguage mean the engine's enum here and hides this
    // function's own name.
    switch (Engine::Device::Language()) {
    case SystemLanguage::English:
        return Language::English;
    case SystemLanguage::German:
        return Language::German;
    case SystemLanguage::French:
        return Language::French;
    case SystemLanguage::Spanish:
        return Language::Spanish;
    case SystemLanguage::Portuguese:
        // The engine's enum has a single Portuguese value without a region, so Brazilian
        // Portuguese ends here too.
        return Language::PortuguesePortugal;
    case SystemLanguage::Japanese:
        return Language::Japanese;
    case SystemLanguage::Korean:
        return Language::Korean;
    case SystemLanguage::Russian:
        return Language::Russian;
    case SystemLanguage::Arabic:
        return Language::Arabic;
    // Chinese with no script given is treated as simplified.
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
        return Language::ChineseSimplified;
    case SystemLanguage::ChineseTraditional:
        return Language::ChineseTraditional;
    case SystemLanguage::Italian:
        return Language::Italian;
    // Unknown and Other land here, as would a new enum value without its own case.
    default:
        return Language::English;
    }
}

std::shared_ptr<Engine::SceneLoadOperation> SceneComponent::LoadScene(const std::string& sceneName) {
    return Engine::World::Get().LoadScene(sceneName);
}

const std::string& SceneComponent::ActiveSceneName() const {
    return Engine::World::Get().activeSceneName();
}

} // namespace Framework
