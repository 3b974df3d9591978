/*
 * Keeps an account deletion pending on the device for a grace period and carries it out when that
 * has run out. DeleteTask records a flag and a timestamp in Prefs once the server has agreed;
 * CheckPendingDeletion reads them and either opens the in-process dialog or wipes the data folder
 * through DelCache. UndeleteTask clears the flag again. Both tasks are coroutines that wait for
 * their HTTP request and change the preferences only on success.
 */
#include "playerdata/AccountManager.h"

#include "playerdata/UserDataManager.h"

#include "frame/DebugUtils.h"
#include "frame/NetworkConfig.h"
#include "frame/TimerHelper.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Prefs.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataNetwork.h"

#include <charconv>
#include <filesystem>

using Korvani::Plinthra::AccountDialogs;
using Korvani::Plinthra::UIFormId;
using Korvani::Plinthra::UserDataNetwork;

namespace {
constexpr std::int32_t kSecondsPerDay = 86'400;

// The timeout is tested first, so it is reported as such whatever transportOk says.
const char* ResultKind(const Engine::HttpResponse& response) {
    if (response.timedOut) {
        return "TimedOut";
    }
    return response.transportOk ? "ProtocolError" : "ConnectionError";
}
} // namespace

bool AccountManager::IsAccountDeleted() const {
    // A missing key reads as 0, so deleting the key is enough to end the pending state.
    return Engine::Prefs::GetInt(kDeleteAccountKey, 0) != 0;
}

int AccountManager::LeftDelDays(std::int64_t nowSeconds, std::string_view stamp) {
    std::int64_t stamped = 0;
    auto [end, error] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), stamped);
    // The whole text must be consumed: "12x" counts as 0, as does an empty stamp. Measured from 0,
    // a present-day clock leaves far less than 1 day, which means run out.
    if (error != std::errc() || end != stamp.data() + stamp.size()) {
        stamped = 0;
    }
    // A 32-bit difference, divided with truncation toward zero: a clock set back gives more days.
    const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(nowSeconds - stamped));
    // With 86,399 seconds elapsed the quotient is 0 and 7 days are left; 604,799 gives 6 and
    // leaves 1; 604,800 gives 7 and leaves 0. A clock set back by 86,400 gives -1 and so 8 days.
    return kGraceDays - elapsed / kSecondsPerDay;
}

int AccountManager::GetLeftDelDays() const {
    return LeftDelDays(Korvani::Plinthra::TimerHelper::GetLocalTimestamp(),
                       Engine::Prefs::GetString(kDeleteAccountTimestampKey, "0"));
}

int AccountManager::DelCache() {
    namespace fs = std::filesystem;
    if (!Engine::DataFolder::IsGameFolder()) {
        DebugUtils::LogError(DebugType::IO, "the data folder " + Engine::DataFolder::Path().string() +
                                                " does not carry the game's marker; nothing is deleted");
        return 0;
    }
    int deleted = 0;
    std::error_code ec;
    for (fs::directory_iterator it(Engine::DataFolder::Path(), ec), end; !ec && it != end; it.increment(ec)) {
        // Each entry has its own error code, so one file that cannot be deleted does not end the
        // loop, which stops on ec.
        std::error_code fileError;
        // is_regular_file follows links, so links to folders or to nothing need the second test;
        // remove then takes away the link, not its target.
        if (!it->is_regular_file(fileError) && !it->is_symlink(fileError)) {
            continue;
        }
        // The marker has to survive, since the check at the top refuses to wipe a folder without
        // it.
        if (it->path().filename() == Engine::DataFolder::kMarkerFile) {
            continue;
        }
        // remove returns false without an error when the file is already gone; that is neither
        // counted nor logged.
        if (fs::remove(it->path(), fileError)) {
            ++deleted;
        } else if (fileError) {
            DebugUtils::LogError(DebugType::IO, "cannot delete " + it->path().string() + ": " + fileError.message());
        }
    }
    if (ec) {
        DebugUtils::LogError(DebugType::IO, "cannot list the data folder: " + ec.message());
    }
    return deleted;
}

AccountManager::PendingDeletion AccountManager::CheckPendingDeletion() {
    if (!IsAccountDeleted()) {
        return PendingDeletion::None;
    }
    const int left = GetLeftDelDays();
    if (left >= 1) {
        DebugUtils::Log(DebugType::UserData, "account deletion pending, days left " + std::to_string(left));
        AccountDialogs::Open(UIFormId::DelAccountInProcessForm, std::to_string(left));
        return PendingDeletion::InProcess;
    }
    // Wiped first: a crash in between leaves the deletion pending, so the next start wipes again.
    DelCache();
    // The save loaded before the wipe must not be written back by the next scheduled save.
    if (auto* saves = Korvani::Plinthra::UserDataManager::Instance()) {
        saves->ForgetUserData();
    }
    // Only the flag is removed. The timestamp may stay, because this method reads it only while
    // the flag is set and DeleteTask writes a new one.
    Engine::Prefs::DeleteKey(kDeleteAccountKey);
    Engine::Prefs::Save();
    return PendingDeletion::RunOut;
}

void AccountManager::DeleteAccount() {
    StartRoutine(DeleteTask());
}

Engine::Routine AccountManager::DeleteTask() {
    AccountDialogs::ShowLoadingMask();
    Engine::HttpHandle request =
        UserDataNetwork::Post(NetworkConfig::DeleteAccountAddress(), UserDataNetwork::GetCommonForm());
    // The request lives in the coroutine's frame, so the captured reference stays valid while the
    // routine is suspended.
    co_await Engine::Until{[&request] { return request.IsDone(); }};
    // Lowered before the outcome is looked at, so success and failure both leave the mask down.
    AccountDialogs::HideLoadingMask();
    const Engine::HttpResponse& response = request.Response();
    if (!response.Succeeded()) {
        DebugUtils::LogError(DebugType::NetWork, ResultKind(response));
        AccountDialogs::Open(UIFormId::NoNetTiplForm);
        co_return;
    }
    Engine::Prefs::SetInt(kDeleteAccountKey, 1);
    Engine::Prefs::SetString(kDeleteAccountTimestampKey,
                             std::to_string(Korvani::Plinthra::TimerHelper::GetLocalTimestamp()));
    Engine::Prefs::Save();
    AccountDialogs::Open(UIFormId::DelAccountTipsForm);
}

void AccountManager::UndeleteAccount() {
    StartRoutine(UndeleteTask());
}

Engine::Routine AccountManager::UndeleteTask() {
    Engine::HttpHandle request =
        UserDataNetwork::Post(NetworkConfig::UndeleteAccountAddress(), UserDataNetwork::GetCommonForm());
    co_await Engine::Until{[&request] { return request.IsDone(); }};
    const Engine::HttpResponse& response = request.Response();
    if (!response.Succeeded()) {
        DebugUtils::LogError(DebugType::NetWork, ResultKind(response));
        AccountDialogs::Open(UIFormId::NoNetTiplForm);
        co_return;
    }
    // The flag is cleared and saved before the event fires, so a listener that calls
    // IsAccountDeleted already gets false. On failure the flag and the in-process dialog are left
    // alone.
    Engine::Prefs::DeleteKey(kDeleteAccountKey);
    Engine::Prefs::Save();
    if (auto* events = Framework::Events()) {
        events->Fire(this, UnDeleteAccountEventArgs::Acquire());
    }
    AccountDialogs::Close(UIFormId::DelAccountInProcessForm);
}

void AccountManager::ConfirmDeleted() {
    DelCache();
    Engine::Application::Quit();
}
