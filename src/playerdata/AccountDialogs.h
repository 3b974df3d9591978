// The one way the cloud copy, the sign-in and the account deletion open and close their dialogs by form
// id (through the form manager, when the run has one) and raise the waiting mask. Every request is also
// kept for the run, so the outcome of a road can be read back.
#pragma once

#include "frame/UIFormId.h"
#include "playerdata/AccountEnum.h"

#include <any>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

class AccountDialogs {
public:
    struct Request {
        bool open = true;
        UIFormId id = UIFormId::Undefined;
        // The user data as text.
        std::string userData{};
    };

    static void Open(UIFormId id);
    // A text user data, e.g. "Facebook NoData".
    static void Open(UIFormId id, const std::string& userData);
    static void Open(UIFormId id, AccountEnum kind);
    // DialogForm with one language text.
    static void OpenDialogForm(int textId);
    // Closing a form that is not open does nothing.
    static void Close(UIFormId id);

    // The uncounted waiting mask; hiding a mask that is not shown does nothing.
    static void ShowLoadingMask();
    static void HideLoadingMask();
    [[nodiscard]] static bool IsLoadingMaskShown();

    // This run's requests, oldest first.
    [[nodiscard]] static const std::vector<Request>& Requests();

private:
    static void Open(UIFormId id, const std::any& userData, std::string description);
};

} // namespace Korvani::Plinthra
