/*
 * Builds a tab button from template data and swaps its icon between two sprites. The template step
 * stores the sprite keys at once but finds the icon only after the nodes exist. Init then ties the
 * button to a tab number, which each tap hands to the owner's callback; the owner calls On and Off
 * itself, as a tap alone changes no sprite.
 */
#include "map/SideMenuButton.h"

#include "forms/UIHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvani::Plinthra {

void SideMenuButton::RegisterTemplateType(const char* name) {
    Engine::TemplateComponents::Register(
        name, [](Engine::GameObject& o, const nlohmann::json& j, Engine::TemplateBuild& b, const std::string& path) {
            auto* button = o.GetComponent<SideMenuButton>();
            if (button == nullptr) {
                button = o.AddComponent<SideMenuButton>();
            }
            button->offSp = j.value("offSp", std::string());
            button->onSp = j.value("onSp", std::string());
            const std::string iconPath = j.value("icon", std::string());
            // Without an icon path the reference stays empty, and On and Off do nothing.
            if (iconPath.empty()) {
                return;
            }
            // Held weakly because the button may be destroyed before the postponed step runs; that
            // case ends in the error below.
            Engine::WeakRef<SideMenuButton> weak = button;
            // The icon is a node of the same template, built after this component.
            b.Later([&b, weak, iconPath, path] {
                SideMenuButton* self = weak.Get();
                Engine::GameObject* node = self != nullptr ? self->gameObject()->FindChild(iconPath) : nullptr;
                Engine::Image* image = node != nullptr ? node->GetComponent<Engine::Image>() : nullptr;
                if (image == nullptr) {
                    b.Error(path, "has no icon image \"" + iconPath + "\"");
                    return;
                }
                self->icon = image;
            });
        });
}

void SideMenuButton::Init(std::int32_t tabType, Callback callback) {
    type = tabType;
    m_callback = std::move(callback);
    UIHelper::AddButtonListener(GetComponent<Engine::Button>(), [this] {
        // An empty std::function would throw when called.
        if (m_callback) {
            m_callback(type);
        }
    });
}

void SideMenuButton::On() {
    if (Engine::Image* image = icon.Get()) {
        (void)image->SetSpriteByKey(onSp);
    }
}

void SideMenuButton::Off() {
    if (Engine::Image* image = icon.Get()) {
        (void)image->SetSpriteByKey(offSp);
    }
}

} // namespace Korvani::Plinthra
