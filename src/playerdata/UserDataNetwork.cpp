/*
 * Talks to the game server about the player's save and decides whether the local save or the
 * server's copy wins. Two routines do this, one at start-up and one after a sign-in. Both send the
 * form built by GetCommonForm through Post, wait for the reply and pass it to DecodeFetchReply,
 * which keeps an accepted copy in _cloudUserData, where UserDataManager::UseClouldData finds it.
 * The start-up routine asks for a small record first and fetches the copy only when that record
 * calls for it. The sign-in routine fetches straight away, counts itself in m_signInFetches while
 * waiting, and ends by adopting the copy, uploading the local save or putting the earlier ids
 * back.
 */
#include "playerdata/UserDataNetwork.h"

#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"
#include "frame/GlobalVariables.h"
#include "frame/NetworkConfig.h"
#include "frame/TextId.h"
#include "platform/codec/Base64.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/CompressTools.h"
#include "playerdata/KVGooglePlayHelper.h"
#include "playerdata/NetworkChecker.h"
#include "playerdata/NetworkUserDataEntity.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"
#include "services/social/KVFacebookHelper.h"

#include <algorithm>

namespace Korvani::Plinthra {
namespace {

// The limits are the save's own, so a copy from the server is held to the same ranges as UserData
// declares.
constexpr std::int32_t kMaxSaneLevel = UserData::kMaxLevel;
constexpr std::int32_t kMaxSaneLives = UserData::kMaxLives;
constexpr std::int32_t kMaxStars = UserData::kMaxStars;

// Both ends are included, and an empty map passes.
bool AllWithin(const UserData::IntMap& map, std::int32_t low, std::int32_t high) {
    return std::all_of(map.begin(), map.end(),
                       [=](const auto& entry) { return entry.second >= low && entry.second <= high; });
}

// A copy from outside replaces the player's progress: refuse one whose numbers no game could reach.
const char* InsaneMember(const UserData& copy) {
    // The first member out of range is named for the log, and null means that all passed. A level
    // equal to kMaxSaneLevel is accepted, one above it is refused.
    if (copy.Level() < 0 || copy.Level() > kMaxSaneLevel) {
        return "level";
    }
    if (copy.Gold() < 0) {
        return "gold";
    }
    if (copy.Life() < 0 || copy.Life() > kMaxSaneLives) {
        return "life";
    }
    if (copy.LoginCount() < 0) {
        return "loginCount";
    }
    if (!AllWithin(copy.Star(), 0, kMaxStars)) {
        return "star";
    }
    // With the upper limit at the largest int32, only a negative value can fail here and in the
    // booster check below.
    if (!AllWithin(copy.HighScore(), 0, std::numeric_limits<std::int32_t>::max())) {
        return "highScore";
    }
    if (!AllWithin(copy.Booster(), 0, std::numeric_limits<std::int32_t>::max())) {
        return "booster";
    }
    return nullptr;
}

// Goes through GetUserData, so the first call may load or create the save. Callers must handle
// null, which they get when there is no manager.
std::shared_ptr<UserData> CurrentSave() {
    auto* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

} // namespace

// The braces fill the struct in its declared order. As all three ids are strings, a reordered
// field would swap accounts without a compile error.
UserDataNetwork::LinkedIds UserDataNetwork::LinkedIds::Of(const UserData& save) {
    return {save.FacebookId(), save.AppleUserID(), save.GoogleUserID()};
}

void UserDataNetwork::LinkedIds::ApplyTo(UserData& save) const {
    save.ResetAccount();
    // The setters keep one id; the social network wins, as when a save is read.
    save.AppleUserID(appleUserID);
    save.GoogleUserID(googleUserID);
    save.FacebookId(facebookId);
}

// The else-if chain is what limits the form to one account id. The token is looked up by that same
// id, and an Apple link adds none. A save linked to Google with a token at hand gives
// googleUserId, uId, platform, token, in that order.
UserDataNetwork::RequestForm UserDataNetwork::GetCommonForm() {
    RequestForm form;
    std::string token;
    if (auto save = CurrentSave()) {
        if (!save->FacebookId().empty()) {
            form.emplace_back("facebookId", save->FacebookId());
            if (auto* facebook = KVFacebookHelper::Instance()) {
                token = facebook->AccessTokenFor(save->FacebookId());
            }
        } else if (!save->AppleUserID().empty()) {
            form.emplace_back("appleUserId", save->AppleUserID());
        } else if (!save->GoogleUserID().empty()) {
            form.emplace_back("googleUserId", save->GoogleUserID());
            if (auto* google = KVGooglePlayHelper::Instance()) {
                token = google->IdTokenFor(save->GoogleUserID());
            }
        }
    }
    const std::string uid = Engine::Device::UniqueIdentifier();
    if (!uid.empty()) {
        form.emplace_back("uId", uid);
    }
    form.emplace_back("platform", GlobalVariables::UserDataPlatform());
    if (!token.empty()) {
        form.emplace_back("token", std::move(token));
    }
    return form;
}

Engine::HttpHandle UserDataNetwork::Post(const std::string& url, const RequestForm& form, double timeoutSeconds) {
    Engine::HttpRequest request;
    request.url = url;
    request.method = Engine::HttpRequest::Method::PostForm;
    request.form = form;
    request.timeoutSeconds = timeoutSeconds;
    return Engine::Http::Send(request);
}

// The event arguments must end up with one owner: the event component takes them over when it
// exists, otherwise they are released here.
void UserDataNetwork::Fire(Framework::GameEventArgs* e) {
    if (auto* events = Framework::Events()) {
        events->Fire(this, e);
    } else {
        e->Release();
    }
}

void UserDataNetwork::CheckUserDataFromNetwork() {
    StartRoutine(CheckTask());
}

// Each way out fires CheckUserDataEventArgs once before it returns, because the start-up waits for
// that event. A new early return needs the same call.
Engine::Routine UserDataNetwork::CheckTask() {
    // The desktop default: no game server, so the save simply stays on this machine.
    if (GameSettings::Get().gameServer.empty()) {
        // The launch already says the game is offline; this is a detail.
        DebugUtils::Debug("RestoreUserData", "no game server configured; the save stays local");
        Fire(CheckUserDataEventArgs::Acquire());
        co_return;
    }
    if (!NetworkChecker::CheckNetworkConnection(false)) {
        Fire(CheckUserDataEventArgs::Acquire());
        co_return;
    }
    // The handle lives in the routine's frame, so the reference captured by the wait and the
    // response read from it stay valid across the suspension.
    Engine::HttpHandle check = Post(NetworkConfig::CheckUserDataByUIDAddress(), GetCommonForm());
    co_await Engine::Until{[&check] { return check.IsDone(); }};
    const Engine::HttpResponse& checked = check.Response();
    if (!checked.Succeeded()) {
        DebugUtils::LogError(DebugType::RestoreUserData,
                             "check_user_data failed: " + checked.error + " status " + std::to_string(checked.status));
        Fire(CheckUserDataEventArgs::Acquire());
        co_return;
    }
    // An empty body is treated like "-1", the reply for a player without a stored save.
    if (checked.body.empty() || checked.body == "-1") {
        DebugUtils::Log(DebugType::RestoreUserData, "the server holds no save");
        Fire(CheckUserDataEventArgs::Acquire());
        co_return;
    }
    _checkUserDataEntity = CheckUserDataEntity::Parse(checked.body);
    if (!_checkUserDataEntity) {
        Fire(CheckUserDataEventArgs::Acquire());
        co_return;
    }
    auto save = CurrentSave();
    // Without a save the local level counts as 0, so any server level above 0 leads to a fetch.
    const std::int32_t localLevel = save ? save->Level() : 0;
    // Equal levels keep the local save unless userData is 1. With local level 12, a record at 12
    // with userData 0 ends here, one at 13 goes on, and one at 5 goes on only with userData 1.
    if (_checkUserDataEntity->level <= localLevel && _checkUserDataEntity->userData != 1) {
        Fire(CheckUserDataEventArgs::Acquire());
        co_return;
    }
    DebugUtils::Log(DebugType::RestoreUserData,
                    "the server's copy is at level " + std::to_string(_checkUserDataEntity->level) + ", fetching it");
    // The form is built again because the save may have changed while the first request was
    // waiting.
    Engine::HttpHandle fetch = Post(NetworkConfig::GetUserDataAddress(), GetCommonForm());
    co_await Engine::Until{[&fetch] { return fetch.IsDone(); }};
    const Engine::HttpResponse& fetched = fetch.Response();
    if (!fetched.Succeeded()) {
        DebugUtils::LogError(DebugType::RestoreUserData,
                             "get_user_data failed: " + fetched.error + " status " + std::to_string(fetched.status));
        _checkUserDataEntity.reset();
        Fire(CheckUserDataEventArgs::Acquire());
        co_return;
    }
    if (fetched.body != "-1") {
        (void)DecodeFetchReply(fetched.body);
    }
    if (auto* manager = UserDataManager::Instance()) {
        manager->UseClouldData();
    }
    Fire(CheckUserDataEventArgs::Acquire());
}

// Undoes the packing in reverse order: record, Base64, compression, save format, then the range
// check. Each step runs only on the result of the one before it.
std::shared_ptr<UserData> UserDataNetwork::DecodeFetchReply(const std::string& reply) {
    auto record = NetworkUserDataEntity::Parse(reply);
    if (!record) {
        return nullptr;
    }
    auto packed = Engine::Base64::Decode(record->userData);
    if (!packed) {
        DebugUtils::LogError(DebugType::RestoreUserData, "the cloud copy is not Base64");
        return nullptr;
    }
    auto bytes = CompressTools::Decompress(*packed);
    if (!bytes) {
        return nullptr;
    }
    // Stored before the save is parsed, so these bytes may belong to a copy that is refused
    // further down.
    _decompressUserDatas = std::move(*bytes);
    auto copy = UserData::Deserialize(_decompressUserDatas);
    if (!copy) {
        DebugUtils::LogError(DebugType::RestoreUserData, "the cloud copy is not a readable save; the local save stays");
        return nullptr;
    }
    if (const char* member = InsaneMember(*copy)) {
        DebugUtils::LogError(DebugType::RestoreUserData,
                             std::string("the cloud copy's ") + member + " is out of range; the local save stays");
        return nullptr;
    }
    // Assigned last, so a refused reply leaves the previously held copy in place.
    _cloudUserData = copy;
    return copy;
}

void UserDataNetwork::GetUserDataByAccountLoginEnum(AccountEnum kind, std::optional<LinkedIds> linkedBefore) {
    // Counted now, not when the task first waits, so an upload asked for in this frame is already held.
    ++m_signInFetches;
    StartRoutine(SignInFetchTask(kind, std::move(linkedBefore)));
}

// Both parameters are taken by value, which keeps them in the routine's frame after the caller has
// returned.
Engine::Routine UserDataNetwork::SignInFetchTask(AccountEnum kind, std::optional<LinkedIds> linkedBefore) {
    Engine::HttpHandle fetch = Post(NetworkConfig::GetUserDataAddress(), GetCommonForm());
    co_await Engine::Until{[&fetch] { return fetch.IsDone(); }};
    // Lowered before any branch, so every outcome ends the hold on uploads. The upload further
    // down would otherwise be held by this very fetch.
    --m_signInFetches;
    const Engine::HttpResponse& fetched = fetch.Response();
    // Starts as the failure value, so a reply that cannot be decoded keeps it without a branch of
    // its own.
    CouldDataEnum result = CouldDataEnum::NetworkErro;
    std::shared_ptr<UserData> copy;
    if (!fetched.Succeeded()) {
        DebugUtils::LogError(DebugType::RestoreUserData, "get_user_data after sign-in failed: " + fetched.error +
                                                             " status " + std::to_string(fetched.status));
    } else if (fetched.body == "-1") {
        result = CouldDataEnum::NoData;
    } else if ((copy = DecodeFetchReply(fetched.body))) {
        result = CouldDataEnum::HasData;
    }
    // An unreadable copy counts as a failure: uploading now would overwrite a copy this client cannot read.
    DebugUtils::Log(DebugType::RestoreUserData, std::string("sign-in fetch for ") + std::string(ToString(kind)) + ": " +
                                                    std::string(ToString(result)));
    AccountDialogs::Close(UIFormId::FacebookConnectingForm);
    AccountDialogs::Close(UIFormId::GoogleConnectingForm);

    // Read only after the wait, since the manager may hold another save by then.
    auto save = CurrentSave();
    switch (result) {
    case CouldDataEnum::NetworkErro:
        // Without linkedBefore the new link stays in the save even though the fetch failed.
        if (linkedBefore && save) {
            linkedBefore->ApplyTo(*save);
        }
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
        Fire(MainFormRefreshEventArgs::Acquire());
        Fire(AccountRefreshEventArgs::Acquire());
        co_return;
    case CouldDataEnum::HasData:
        // Only a strictly higher cloud level is adopted. With the local save at 20, a copy at 21
        // replaces it, while a copy at 20 falls through and the local save is uploaded over it.
        if (save && copy->Level() > save->Level()) {
            if (auto* manager = UserDataManager::Instance()) {
                manager->UseClouldData();
            }
            DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::restore_data);
            break;
        }
        [[fallthrough]];
    case CouldDataEnum::NoData:
        if (auto* uploader = UserDataUploader::Instance()) {
            uploader->UploadAllData(true, nullptr);
        }
        break;
    }
    // Reached after an adopted copy and after an upload alike. Facebook reports through its
    // success form, the other kinds only refresh the open forms.
    if (kind == AccountEnum::Facebook) {
        AccountDialogs::Open(UIFormId::AccountLoginSuccessForm,
                             std::string(ToString(kind)) + " " + std::string(ToString(result)));
    } else {
        Fire(MainFormRefreshEventArgs::Acquire());
        Fire(AccountRefreshEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
