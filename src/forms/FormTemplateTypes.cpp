#include "forms/FormTemplateTypes.h"

#include "forms/FormBgCloseBtn.h"
#include "forms/UIAdapt.h"
#include "forms/WidgetTemplates.h"

namespace Korvani::Plinthra::FormTemplateTypes {

void RegisterComponents() {
    using nlohmann::json;
    WidgetTemplates::RegisterTemplateTypes();
    Engine::TemplateComponents::Register(
        "FormBgCloseBtn", [](Engine::GameObject& o, const json& j, Engine::TemplateBuild& b, const std::string& path) {
            auto* button = GetOrAdd<FormBgCloseBtn>(o);
            if (auto it = j.find("disableDuration"); it != j.end()) {
                it->is_number() ? void(button->_disableDuration = it->get<float>())
                                : b.Error(path, "\"disableDuration\" should be a number");
            }
        });
    Engine::TemplateComponents::Register(
        "UIAdapt", [](Engine::GameObject& o, const json& j, Engine::TemplateBuild&, const std::string&) {
            auto* adapt = GetOrAdd<UIAdapt>(o);
            adapt->limitScale = j.value("limitScale", adapt->limitScale);
            adapt->scale = j.value("scale", adapt->scale);
        });
}

} // namespace Korvani::Plinthra::FormTemplateTypes
