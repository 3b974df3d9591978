// A pending deletion of the player's account: the two stored preferences that record it, the days of
// grace left, the requests that delete and undelete the account on the game server, and the wipe of the
// local files.
#pragma once

#include "frame/SceneSingleton.h"

#include <cstdint>
#include <string_view>

class AccountManager : public SceneSingleton<AccountManager> {
public:
    static constexpr const char* kDeleteAccountKey = "DeleteAccount";
    static constexpr const char* kDeleteAccountTimestampKey = "DeleteAccountTimestamp";
    static constexpr int kGraceDays = 7;

    // What start-up found at the end of preloading.
    enum class PendingDeletion { None, InProcess, RunOut };

    [[nodiscard]] bool IsAccountDeleted() const;
    // 7 minus the whole days since the stamp on the device clock; 0 or less: run out.
    [[nodiscard]] int GetLeftDelDays() const;
    // The same for a given clock and stamp text; a stamp that is not a decimal integer counts as 0.
    [[nodiscard]] static int LeftDelDays(std::int64_t nowSeconds, std::string_view stamp);

    // Deletes every file directly in the data folder (sub-folders and the folder's marker stay), and only
    // when the folder carries the game's marker. Returns the number of files deleted.
    int DelCache();

    // The start-up branch: nothing pending; still in grace (the in-process dialog opens and start-up waits
    // for UnDeleteAccountEventArgs); or run out (the files are wiped, then the pending flag is removed).
    PendingDeletion CheckPendingDeletion();

    // The delete dialog's confirm: asks the server to delete the account behind the waiting mask; on
    // success records the pending deletion and opens the tips dialog, else the no-network dialog.
    void DeleteAccount();
    // The in-process dialog's cancel: asks the server to undelete; on success clears the pending flag,
    // fires UnDeleteAccountEventArgs and closes the dialog, else opens the no-network dialog.
    void UndeleteAccount();
    // The tips dialog's confirm: wipe and quit.
    void ConfirmDeleted();

private:
    Engine::Routine DeleteTask();
    Engine::Routine UndeleteTask();
};
