// Forms by id: the form table turns a UIFormId into the template's asset path and the form manager's
// options; one instance at a time unless the row allows more.
#pragma once

#include "frame/UIFormId.h"
#include "platform/routine/Routine.h"

#include <any>
#include <optional>
#include <string>

namespace Engine {
class CanvasGroup;
}
namespace Framework {
class UIComponent;
}

namespace Korvani::Plinthra {

class FormBase;
class DRUIForm;

class UIExtension {
public:
    static constexpr int kOpenPriority = 50;

    // The serial id of the opening, or none: no row, a single-instance form already open or loading, or a
    // template that does not exist (logged).
    static std::optional<int> OpenUIForm(Framework::UIComponent* uiComponent, UIFormId uiFormId,
                                         const std::any& userData = {}, bool isAutoOpen = false);
    static std::optional<int> OpenUIForm(Framework::UIComponent* uiComponent, int uiFormId,
                                         const std::any& userData = {}, bool isAutoOpen = false);
    // The open form of that id (in that group when one is named), or null.
    [[nodiscard]] static FormBase* GetUIForm(Framework::UIComponent* uiComponent, UIFormId uiFormId,
                                             const std::string& uiGroupName = {});
    // At once, without the fade.
    static void CloseUIForm(Framework::UIComponent* uiComponent, UIFormId uiFormId);
    static void CloseUIForm(Framework::UIComponent* uiComponent, FormBase* form);

    // Fades the group's alpha from where it is to `alpha` over `duration` seconds of game time, a step a
    // frame; a duration of 0 sets it at once.
    static Engine::Routine FadeToAlpha(Engine::CanvasGroup* canvasGroup, float alpha, float duration);

    // The template path of a form: "Assets/Plinthra/UI/UIForms/{AssetName}.json".
    [[nodiscard]] static std::string AssetNameOf(const DRUIForm& row);
    [[nodiscard]] static const DRUIForm* Row(int uiFormId);
};

} // namespace Korvani::Plinthra
