// The social-network component: initialises the social SDK when it is added, logs the player in (then
// fetches that account's cloud copy) and out, reads the profile, the friends and the invitable friends once
// per login, shows friends' pictures, fetches the friends' levels for the leaderboard and sends level and
// score submissions to the game server's ranking.
#pragma once

#include "platform/net/Http.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/sdk/SocialSignIn.h"
#include "platform/timer/Timers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Image;
}

class KVFacebookHelper : public Engine::Behaviour {
public:
    using Profile = std::map<std::string, std::string>;
    using SortedFriends = std::vector<std::pair<std::string, Profile>>;

    // The sprite a head shows when its picture cannot be had.
    static constexpr const char* kDefaultHead = "touxiang_default";
    // Longest the game stays paused behind the network's own screens.
    static constexpr double kHiddenGameTimeout = 60.0;
    // A login the network never answers ends as a failure after this long.
    static constexpr double kLoginTimeout = 45.0;
    // A logout the network never confirms clears the social data after this long.
    static constexpr double kLogoutTimeout = 5.0;
    // The friends' levels are given up when they take longer.
    static constexpr double kFriendsLevelGiveUp = 2.3;

    // The component on the service-kit object, or null before it is added.
    [[nodiscard]] static KVFacebookHelper* Instance() noexcept;

    [[nodiscard]] bool IsInitialized() const noexcept { return _initFinished; }
    // True once the SDK is initialised and reports a logged-in user; false (logged) before that.
    [[nodiscard]] bool IsFacebookLoggedIn() const;
    // A login was asked for and has not ended yet.
    [[nodiscard]] bool IsLoginOutstanding() const noexcept { return _isOnLoggedin; }
    // Starts the login; the outcome arrives at AuthCallback. A second call while one runs is ignored.
    void LoginWithFacebook();
    // The SDK's answer to a login.
    void AuthCallback(const Engine::SocialLoginResult& result);
    // Links the logged-in id to the save, fetches that account's cloud copy and logs the analytics in.
    void AuthFinish();
    // Reads the profile, then the friends and the invitable friends, unless read since the last logout.
    void GetMyData();
    // The access token while `userId` is the one logged in, else empty. Never stored or logged.
    [[nodiscard]] std::string AccessTokenFor(const std::string& userId) const;

    // Replaces a submission still running by a new one; the outcome is only logged.
    void SubmitScore(std::int32_t score, std::int32_t level);
    // Sends the linked id and the save's level to the game server's ranking, replacing a submission still
    // running; the outcome is only logged.
    void SubmitCurrentLevel();
    // Asks the game server for the friends' levels and files them with each friend.
    void GetFriendsLevel();
    // The player and every friend with a known level, highest level first; not called when the list cannot
    // be built (no profile yet, a level that is not a number).
    void SortFriendData(const std::function<void(const SortedFriends&)>& callback);
    // Signs out and drops every piece of social data; the linked-account listeners are told when done.
    void LogOutFacebook();
    // Empties every list of social data and tells the listeners.
    void ClearAllFacebookData();

    // Shows the picture at `url` in `image` from the cache, or once downloaded; the default head when it
    // cannot be had. An empty address changes nothing.
    void GetPictureFromUrl(Engine::Image* image, const std::string& url, const char* fallback = kDefaultHead);
    // A friend's "name" / "picture", "" when unknown.
    [[nodiscard]] std::string GetPlayerName(const std::string& id) const;
    [[nodiscard]] std::string GetPlayerHead(const std::string& id) const;

    // Incoming life requests, sender id to request id, in the order they were filed.
    using Messages = std::vector<std::pair<std::string, std::string>>;
    using AppRequestCallback = std::function<void(const Engine::AppRequestResult&)>;
    static constexpr const char* kRequestsPath = "/me/apprequests";
    static constexpr const char* kAskLifeData = "AskLife";
    static constexpr const char* kSendLifeData = "SendLife";
    static constexpr int kAskLifeText = 100219;
    static constexpr int kSendLifeText = 100224;

    // App requests to the given friends; ids that are not social ids are left out.
    void AskLife(const std::vector<std::string>& friendIDs, AppRequestCallback callback);
    void SendLife(const std::vector<std::string>& friendIDs, AppRequestCallback callback);
    void Invite(const std::vector<std::string>& friendIDs, AppRequestCallback callback);
    // Reads the incoming requests and files them (ReadMessageFromRequests).
    void GetAllRequests();
    void ReadMessageFromRequests(const Engine::GraphResult& result);
    // Deletes a request on the network; an id that is not a request id is refused.
    void DeleteRequest(const std::string& requestId);
    // Drops the sender's entry from its list (after the request was dealt with) and tells the listeners.
    void RemoveMessage(const std::string& friendId, bool send);
    [[nodiscard]] const Messages& SendLifeMessages() const noexcept { return sendLifeMessages; }
    [[nodiscard]] const Messages& AskLifeMessages() const noexcept { return askLifeMessages; }
    [[nodiscard]] static std::string RequestIdOf(const Messages& list, const std::string& friendId);

    [[nodiscard]] bool ShowConnectTip() const noexcept { return showConnectTip; }
    void ShowConnectTip(bool shown) noexcept { showConnectTip = shown; }

    [[nodiscard]] const std::string& SelfId() const noexcept { return selfID; }
    // Empty until the profile arrives and after a logout.
    [[nodiscard]] const Profile& MyData() const noexcept { return myData; }
    [[nodiscard]] const std::vector<std::string>& FriendsId() const noexcept { return friendsId; }
    [[nodiscard]] const std::map<std::string, Profile>& FriendsData() const noexcept { return friendsData; }
    [[nodiscard]] const std::map<std::string, Profile>& InvitableFriendsData() const noexcept {
        return invitableFriendsData;
    }
    [[nodiscard]] const SortedFriends& SortedFriendsData() const noexcept { return sortedFriendsData; }
    [[nodiscard]] bool FriendsLevelDone() const noexcept { return isSuccess; }

    void Awake() override;
    void OnDestroy() override;

private:
    void InitCallback();
    void OnHideGame(bool shown);
    void ResumeHiddenGame();
    void ActivateFacebookSDK();
    void EndLogin(const Engine::SocialLoginResult& result);
    void OnMyData(const Engine::GraphResult& result);
    void GetFacebookFriends();
    void OnFriends(const Engine::GraphResult& result);
    void OnInvitableFriends(const Engine::GraphResult& result);
    void StoreFriendsLevel(const std::string& reply);
    void SendRequest(const std::vector<std::string>& friendIDs, Engine::AppRequest request,
                     AppRequestCallback callback);
    void Submit(Engine::HttpHandle& slot, std::string url, const char* what);
    [[nodiscard]] std::string FriendsIdList() const;
    [[nodiscard]] bool LoggedInQuietly() const { return _initFinished && m_sdk->IsLoggedIn(); }
    Engine::Routine LogOutTask();

    bool _initFinished = false;
    bool _isOnLoggedin = false;
    bool _myFacebookDataDownloaded = false;
    bool isSuccess = false;
    bool showConnectTip = false;
    std::string selfID;
    Profile myData;
    std::vector<std::string> friendsId;
    std::map<std::string, Profile> friendsData;
    std::map<std::string, Profile> invitableFriendsData;
    SortedFriends sortedFriendsData;
    Messages sendLifeMessages;
    Messages askLifeMessages;

    std::shared_ptr<Engine::ISocialSignIn> m_sdk;
    // Counts logins, so the answer of one that was given up is told apart from a newer one's.
    int m_loginGeneration = 0;
    Engine::TimerHandle m_loginTimeout;
    bool m_pausedByNetwork = false;
    Engine::TimerHandle m_hiddenTimeout;
    Engine::RoutineId m_logOutTask;
    Engine::HttpHandle m_submitScoreRequest;
    Engine::HttpHandle m_submitLevelRequest;
    Engine::HttpHandle m_friendsLevelRequest;
    // Counts friends' level requests, so a give-up stops only the request it was set for.
    int m_friendsLevelGeneration = 0;
};
