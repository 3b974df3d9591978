/*
 * Sends dialog requests to the form manager and keeps a record of them for the current run. The
 * public Open overloads all end in the private one, which logs and records the request before it
 * looks for GameEntry::UI, so the list is complete even without a form manager. The records and
 * the mask flag live in one static RunState, reached only through State().
 */
#include "playerdata/AccountDialogs.h"

#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "platform/scene/Runtime.h"

#include <cstdint>

namespace Korvani::Plinthra {
namespace {
struct RunState {
    std::uint64_t session = 0;
    std::vector<AccountDialogs::Request> requests;
    bool loadingMask = false;
};

// A new run in the same process (tests) starts with no requests and the mask down.
RunState& State() {
    static RunState state;
    // Comparing sessions on each access makes the reset lazy: the first call of a new run drops
    // the old records.
    if (state.session != Engine::Runtime::Session()) {
        state = RunState{};
        state.session = Engine::Runtime::Session();
    }
    return state;
}
} // namespace

void AccountDialogs::Open(UIFormId id, const std::any& userData, std::string description) {
    DebugUtils::Log(DebugType::UI, "open form " + std::to_string(static_cast<int>(id)) +
                                       (description.empty() ? std::string() : " with " + description));
    State().requests.push_back({true, id, std::move(description)});
    if (GameEntry::UI != nullptr) {
        (void)UIExtension::OpenUIForm(GameEntry::UI, id, userData);
    }
}

void AccountDialogs::Open(UIFormId id) {
    // The explicit empty any and string select the private overload.
    Open(id, std::any(), std::string());
}

void AccountDialogs::Open(UIFormId id, const std::string& userData) {
    Open(id, std::any(userData), userData);
}

void AccountDialogs::Open(UIFormId id, AccountEnum kind) {
    // The any holds the enum itself, which AccountLoginFailForm::OnOpen casts back; the name
    // serves only the log and record.
    Open(id, std::any(kind), std::string(ToString(kind)));
}

void AccountDialogs::OpenDialogForm(int textId) {
    Open(UIFormId::DialogForm, std::any(textId), std::to_string(textId));
}

void AccountDialogs::Close(UIFormId id) {
    State().requests.push_back({false, id, {}});
    if (GameEntry::UI != nullptr) {
        UIExtension::CloseUIForm(GameEntry::UI, id);
    }
}

void AccountDialogs::ShowLoadingMask() {
    // A flag, not a count: one hide undoes several shows.
    State().loadingMask = true;
    MaskForm::ShowLoadingMask();
}

void AccountDialogs::HideLoadingMask() {
    State().loadingMask = false;
    MaskForm::HideLoadingMask();
}

bool AccountDialogs::IsLoadingMaskShown() {
    return State().loadingMask;
}

const std::vector<AccountDialogs::Request>& AccountDialogs::Requests() {
    return State().requests;
}

} // namespace Korvani::Plinthra
