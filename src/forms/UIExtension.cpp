/*
 * Opens, finds, closes and fades forms for callers that know only an id. Opening and finding both
 * go through Row and AssetNameOf, so the asset path is the key under which the UI component knows
 * a form. Opening checks the row, the instances and the template in that order before it asks the
 * component for anything. Closing by id relies on GetUIForm, so an id with no open form is
 * ignored.
 */
#include "forms/UIExtension.h"

#include "forms/FormBase.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRUIForm.h"
#include "platform/assets/Assets.h"
#include "platform/core/Time.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/UIComponent.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <filesystem>

namespace Korvani::Plinthra {
namespace {

bool TemplateExists(const std::string& assetName) {
    Engine::AssetCatalogue& catalogue = Engine::Assets::Catalogue();
    if (!catalogue.Find(assetName)) {
        return false;
    }
    std::error_code ec;
    // With the error code a failed file check gives false and does not throw.
    return std::filesystem::is_regular_file(catalogue.Resolve(assetName), ec);
}

} // namespace

// Null when the table component, the form table or the row itself is absent, so callers need only
// one check.
const DRUIForm* UIExtension::Row(int uiFormId) {
    Framework::DataTableComponent* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRUIForm>() : nullptr;
    return table != nullptr ? table->GetDataRow(uiFormId) : nullptr;
}

std::string UIExtension::AssetNameOf(const DRUIForm& row) {
    return AssetUtility::GetUIFormAsset(row.AssetName());
}

std::optional<int> UIExtension::OpenUIForm(Framework::UIComponent* uiComponent, UIFormId uiFormId,
                                           const std::any& userData, bool isAutoOpen) {
    return OpenUIForm(uiComponent, static_cast<int>(uiFormId), userData, isAutoOpen);
}

std::optional<int> UIExtension::OpenUIForm(Framework::UIComponent* uiComponent, int uiFormId, const std::any& userData,
                                           bool isAutoOpen) {
    const DRUIForm* row = Row(uiFormId);
    if (row == nullptr || uiComponent == nullptr) {
        return std::nullopt;
    }
    const std::string assetName = AssetNameOf(*row);
    // A form still loading counts as well, so two quick requests do not make two instances.
    if (!row->AllowMultiInstance() && (uiComponent->IsLoadingUIForm(assetName) || uiComponent->HasUIForm(assetName))) {
        return std::nullopt;
    }
    // A form whose template is not shipped would only fail a frame later; say so now.
    if (!TemplateExists(assetName)) {
        DebugUtils::LogError(DebugType::UI, "form " + std::to_string(uiFormId) + " has no template " + assetName);
        return std::nullopt;
    }
    Framework::UIComponent::OpenOptions options;
    options.priority = kOpenPriority;
    options.pauseCoveredUIForm = row->PauseCoveredUIForm();
    options.userData = userData;
    options.uiLayer = row->UILayer();
    options.isAutoOpen = isAutoOpen;
    options.uiResponseReturn = row->UIResponseReturn();
    options.uiResponseBgClose = row->UIResponseBgClose();
    const int serialId = uiComponent->OpenUIForm(assetName, row->UIGroupName(), std::move(options));
    // A negative serial id means the component refused; it is turned into an empty result so
    // callers have one kind of failure to test.
    if (serialId < 0) {
        return std::nullopt;
    }
    return serialId;
}

FormBase* UIExtension::GetUIForm(Framework::UIComponent* uiComponent, UIFormId uiFormId,
                                 const std::string& uiGroupName) {
    const DRUIForm* row = Row(static_cast<int>(uiFormId));
    if (row == nullptr || uiComponent == nullptr) {
        return nullptr;
    }
    const std::string assetName = AssetNameOf(*row);
    Framework::UIForm* form = nullptr;
    // With no group named the component is asked directly; an unknown group name gives null and
    // does not fall back to that search.
    if (uiGroupName.empty()) {
        form = uiComponent->GetUIForm(assetName);
    } else {
        Framework::UIGroup* group = uiComponent->GetUIGroup(uiGroupName);
        if (group == nullptr) {
            return nullptr;
        }
        form = group->GetUIForm(assetName);
    }
    // Also null when the form's logic is not a FormBase.
    return form != nullptr ? dynamic_cast<FormBase*>(form->Logic()) : nullptr;
}

void UIExtension::CloseUIForm(Framework::UIComponent* uiComponent, UIFormId uiFormId) {
    if (FormBase* form = GetUIForm(uiComponent, uiFormId)) {
        uiComponent->CloseUIForm(form->uiForm());
    }
}

void UIExtension::CloseUIForm(Framework::UIComponent* uiComponent, FormBase* form) {
    if (uiComponent == nullptr || form == nullptr || form->uiForm() == nullptr) {
        return;
    }
    // Asked by serial id, which belongs to this one opening; the asset name could match another
    // instance of the same form.
    if (uiComponent->HasUIForm(form->uiForm()->SerialId())) {
        uiComponent->CloseUIForm(form->uiForm());
    }
}

Engine::Routine UIExtension::FadeToAlpha(Engine::CanvasGroup* canvasGroup, float alpha, float duration) {
    // The group can be destroyed between two frames, so only a weak reference is kept and it is
    // checked again after each wait.
    Engine::WeakRef<Engine::CanvasGroup> group = canvasGroup;
    if (group.Get() == nullptr) {
        co_return;
    }
    float t = 0;
    // Read once: each step is worked out from the starting alpha, so rounding does not add up.
    const float from = group->alpha;
    while (t < duration) {
        // Time is added before the alpha is set, so the first step already moves: from 1 to 0 over
        // 0.5 s with 0.1 s frames it gives 0.8.
        t += Engine::Time::deltaTime();
        Engine::CanvasGroup* g = group.Get();
        if (g == nullptr) {
            co_return;
        }
        g->alpha = from + std::clamp(t / duration, 0.0f, 1.0f) * (alpha - from);
        co_await Engine::NextFrame{};
    }
    // Also the whole job for a duration of 0 or less, when the loop does not run.
    if (Engine::CanvasGroup* g = group.Get()) {
        g->alpha = alpha;
    }
}

} // namespace Korvani::Plinthra
