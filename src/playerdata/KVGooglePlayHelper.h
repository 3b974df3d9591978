// The Google Play Games sign-in component: checks the service when it is created, signs the player in
// (then fetches that account's cloud copy) and out. A sign-in lasts for one run.
#pragma once

#include "platform/sdk/GameSignIn.h"
#include "services/analytics/DataAnalyticsComponentClass.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Korvani::Plinthra {

class KVGooglePlayHelper : public DataAnalyticsComponentClass {
public:
    static constexpr const char* GoogleApiAvailability_Classname =
        "com.google.android.gms.common.GoogleApiAvailability";

    // The component on the service-kit object, or null before it is added.
    [[nodiscard]] static KVGooglePlayHelper* Instance() noexcept;

    // Starts a sign-in; without `autoLogin` the waiting mask shows until the answer.
    void Login(bool autoLogin);
    // The sign-in service's answer.
    void OnGoogleLogin(bool success, const std::string& errorString);
    // Links the signed-in id to the save and fetches that account's cloud copy.
    void AuthFinish();
    // The signed-in user's id, or empty.
    [[nodiscard]] std::string GetGoogleId() const;
    // The signed-in user's id token while `userId` is the one signed in, else empty. Never stored or logged.
    [[nodiscard]] std::string IdTokenFor(const std::string& userId) const;
    // Signs out and forgets the stored sign-in; `isCommit` changes nothing.
    void LogOut(bool isCommit);
    [[nodiscard]] bool IsActive() const noexcept { return _playServicesAvailable; }
    [[nodiscard]] bool IsLoggedIn() const noexcept { return _isLoggedin; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool _isLoggedin = false;
    bool _playServicesAvailable = false;
    std::filesystem::path loginFilePath;
    bool m_auto = false;
    std::shared_ptr<Engine::IGameSignIn> m_signIn;
};

} // namespace Korvani::Plinthra
