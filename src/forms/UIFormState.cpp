/*
 * Gives popup states a key for their data, a way to release themselves and a way to open their
 * form. HashOf turns equal data into equal strings, or gives none when the data cannot be
 * compared.
 */
#include "forms/UIFormState.h"

#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRLevel.h"
#include "platform/framework/DataTable.h"

#include <cstdint>
#include <functional>

namespace Korvani::Plinthra {

std::optional<std::string> UIFormState::HashOf(const std::any& data) {
    if (!data.has_value()) {
        return std::nullopt;
    }
    if (const int* i = std::any_cast<int>(&data)) {
        return std::to_string(*i);
    }
    // True gives the same key as the number 1.
    if (const bool* b = std::any_cast<bool>(&data)) {
        return *b ? "1" : "0";
    }
    if (const auto* l = std::any_cast<std::int64_t>(&data)) {
        return std::to_string(*l);
    }
    if (const auto* s = std::any_cast<std::string>(&data)) {
        // The hash is fit for comparing within one run, not for saving.
        return std::to_string(std::hash<std::string>{}(*s));
    }
    // The entry dialog's state carries its level row: two pushes for one level are one popup.
    if (const auto* level = std::any_cast<const DRLevel*>(&data)) {
        // Level 12 gives "level12"; a null row gives no key.
        return *level != nullptr ? "level" + std::to_string((*level)->Id()) : std::optional<std::string>{};
    }
    // Other rows are told apart by address, and only when stored as the base pointer type.
    if (const auto* row = std::any_cast<const Framework::DataRowBase*>(&data)) {
        return std::to_string(reinterpret_cast<std::uintptr_t>(*row));
    }
    return std::nullopt;
}

void UIFormState::Release() {
    if (stateManger != nullptr) {
        stateManger->Release(*this);
    }
}

bool UIFormState::OpenForm(UIFormId id, const std::any& formUserData) {
    // Tests that there is a serial id, not its value, so 0 counts as opened.
    if (UIExtension::OpenUIForm(GameEntry::UI, id, formUserData)) {
        return true;
    }
    DebugUtils::Log(DebugType::UI, std::string(UIFormStateTypeName(uIFormStateType)) + ": form " +
                                       std::to_string(static_cast<int>(id)) + " could not be opened; the state ends");
    return false;
}

} // namespace Korvani::Plinthra
