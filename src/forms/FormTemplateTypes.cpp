/*
 * Registers the builders that turn a template's JSON into components with their settings. A
 * builder receives the object, its JSON and its path, takes or adds the component and copies the
 * settings over. Where a setting is checked, a bad value is reported to the build under that path.
 */
#include "forms/FormTemplateTypes.h"

#include "forms/FormBgCloseBtn.h"
#include "forms/UIAdapt.h"
#include "forms/UIExpand.h"
#include "forms/WidgetTemplates.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra::FormTemplateTypes {

void RegisterComponents() {
    using nlohmann::json;
    WidgetTemplates::RegisterTemplateTypes();
    Engine::TemplateComponents::Register(
        "FormBgCloseBtn", [](Engine::GameObject& o, const json& j, Engine::TemplateBuild& b, const std::string& path) {
            auto* button = o.GetOrAddComponent<FormBgCloseBtn>();
            // A missing key or a value that is no number leaves the component's delay as it is,
            // 0.5 unless something changed it.
            if (auto it = j.find("disableDuration"); it != j.end()) {
                it->is_number() ? void(button->_disableDuration = it->get<float>())
                                : b.Error(path, "\"disableDuration\" should be a number");
            }
        });
    Engine::TemplateComponents::Register(
        "UIAdapt", [](Engine::GameObject& o, const json& j, Engine::TemplateBuild&, const std::string&) {
            auto* adapt = o.GetOrAddComponent<UIAdapt>();
            // The component's own value is the fallback, so a key left out of the template changes
            // nothing.
            adapt->limitScale = j.value("limitScale", adapt->limitScale);
            adapt->scale = j.value("scale", adapt->scale);
        });
    // A caption that never changes names its text id here, so the label shows it in the player's language.
    Engine::TemplateComponents::Register("LocalizationText", [](Engine::GameObject& o, const json& j,
                                                                Engine::TemplateBuild& b, const std::string& path) {
        const auto it = j.find("key");
        // The type test comes before the read, so a string or 3.5 ends here, as do 0 and negative
        // ids.
        if (it == j.end() || !it->is_number_integer() || it->get<int>() <= 0) {
            b.Error(path, "\"key\" should be a text id");
            return;
        }
        const int key = it->get<int>();
        // The label is looked up at once and not in a later build step, so it must already be on
        // the object when this runs.
        auto* label = o.GetComponent<Engine::Label>();
        if (label == nullptr) {
            b.Error(path, "has a text id but no label");
            return;
        }
        UIExpand::SetLocalizationText(label, key);
    });
}

} // namespace Korvani::Plinthra::FormTemplateTypes
