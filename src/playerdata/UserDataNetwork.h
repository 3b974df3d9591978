// The player save's copy on the game server: the request form every game-server request carries, the
// start-up check that may adopt a better cloud copy, and the fetch after a sign-in that adopts the cloud
// copy or overwrites it with the local save. Holds the last cloud copy that was downloaded and decoded.
#pragma once

#include "frame/SceneSingleton.h"
#include "platform/net/Http.h"
#include "playerdata/AccountEnum.h"
#include "playerdata/CheckUserDataEntity.h"
#include "playerdata/CouldDataEnum.h"
#include "playerdata/UserData.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvani::Plinthra {

class UserDataNetwork : public SceneSingleton<UserDataNetwork> {
public:
    using RequestForm = std::vector<std::pair<std::string, std::string>>;
    static constexpr double kRequestTimeoutSeconds = 5.0;

    // The account ids a save carried; what a sign-in puts back when its fetch fails.
    struct LinkedIds {
        std::string facebookId{};
        std::string appleUserID{};
        std::string googleUserID{};
        [[nodiscard]] static LinkedIds Of(const UserData& save);
        void ApplyTo(UserData& save) const;
    };

    // At most one account id (social network, then Apple, then Google) with that sign-in's current token
    // when it has one, then "uId" and "platform", read from the current save now. Empty ids are never sent.
    [[nodiscard]] static RequestForm GetCommonForm();
    // A form POST with a time-out; the caller waits on the handle.
    [[nodiscard]] static Engine::HttpHandle Post(const std::string& url, const RequestForm& form,
                                                 double timeoutSeconds = kRequestTimeoutSeconds);

    // The start-up check; CheckUserDataEventArgs is fired when it is over, whatever its outcome.
    void CheckUserDataFromNetwork();
    // The fetch after a completed sign-in of `kind`, whose id is already in the save. `linkedBefore` are
    // the ids the save held before that sign-in: they are put back when the fetch fails, so the new link
    // never lets a later upload overwrite that account's copy with unrelated progress.
    void GetUserDataByAccountLoginEnum(AccountEnum kind, std::optional<LinkedIds> linkedBefore = std::nullopt);
    // True while a sign-in fetch waits for its reply; uploads are held meanwhile.
    [[nodiscard]] bool IsSignInFetchRunning() const noexcept { return m_signInFetches > 0; }

    // The last cloud copy decoded in full, or null.
    [[nodiscard]] std::shared_ptr<UserData> CloudUserData() const noexcept { return _cloudUserData; }
    void CloudUserData(std::shared_ptr<UserData> value) { _cloudUserData = std::move(value); }
    // The last check record, or none once a check reply could not be read or its fetch failed.
    [[nodiscard]] const std::optional<CheckUserDataEntity>& checkUserDataEntity() const noexcept {
        return _checkUserDataEntity;
    }
    // The gunzipped bytes of the last fetch reply that got that far.
    [[nodiscard]] const std::string& decompressUserDatas() const noexcept { return _decompressUserDatas; }

    // Base64, gunzip (capped), type and range checks: the copy of this reply, also held as the cloud
    // copy; null (logged, the held copy unchanged) when any step fails.
    std::shared_ptr<UserData> DecodeFetchReply(const std::string& reply);

private:
    Engine::Routine CheckTask();
    Engine::Routine SignInFetchTask(AccountEnum kind, std::optional<LinkedIds> linkedBefore);
    void Fire(Framework::GameEventArgs* e);

    std::string _decompressUserDatas;
    std::shared_ptr<UserData> _cloudUserData;
    std::optional<CheckUserDataEntity> _checkUserDataEntity;
    int m_signInFetches = 0;
};

} // namespace Korvani::Plinthra
