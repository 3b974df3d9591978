/*
 * Runs the player's Facebook session and keeps what it brings: the profile, friends and their
 * levels, and life requests. Awake picks the SDK and starts it; activation or a login leads to
 * GetMyData, whose answer fetches the friends, whose answer in turn fetches requests, levels and
 * invitable friends. Each step needs what the one before it stored, so the order matters. Replies
 * land in shared tables that forms read through this one instance, and events tell them of
 * changes. Callbacks hold the helper weakly, and logging out empties the tables.
 */
#include "services/social/KVFacebookHelper.h"

#include "board/LevelManager.h"
#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"
#include "frame/NetworkConfig.h"
#include "frame/TestConfig.h"
#include "frame/UIFormId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/Utils.h"
#include "platform/core/Time.h"
#include "platform/framework/GameEvent.h"
#include "platform/net/PictureCache.h"
#include "platform/sdk/DesktopSocialSignIn.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/Image.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/KVGooglePlayHelper.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataNetwork.h"
#include "services/ServiceEvents.h"
#include "services/analytics/ThinkingAnalyticsManager.h"
#include "services/social/SocialReplies.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {
KVFacebookHelper* g_instance = nullptr;

using Korvani::Plinthra::SocialReplies;
using Korvani::Plinthra::Utils;

// The search goes on behind the inserted text, so a value that itself contains the pattern is not
// replaced again. The pattern must not be empty: it would be found at every step and the loop
// would not end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// What an address may show in the log: its path, never the ids in its query.
std::string WithoutQuery(const std::string& url) {
    // Without a question mark find gives npos, and substr then returns the whole address.
    return url.substr(0, url.find('?'));
}

// Without an event system the event is dropped and the caller goes on.
template <class Event> void Fire(KVFacebookHelper* sender) {
    if (auto* events = Framework::Events()) {
        events->Fire(sender, Event::Acquire());
    }
}

// The whole text must be a number that fits an int: "12" gives 12, while "12a", an empty text and
// an overflowing number give no value.
std::optional<int> ParseLevel(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<Korvani::Plinthra::UserData> Save() {
    auto* manager = Korvani::Plinthra::UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}
} // namespace

KVFacebookHelper* KVFacebookHelper::Instance() noexcept {
    return g_instance;
}

void KVFacebookHelper::Awake() {
    g_instance = this;
    // One social session for the whole run: the level road loads scenes, and a first clear or a new best
    // score is submitted from the level scene.
    gameObject()->DontDestroyOnLoad();
    _isOnLoggedin = false;
    m_sdk = Engine::SdkServices::Social();
    // Without a platform SDK the desktop sign-in takes its place, fed with the account from the
    // settings, so m_sdk is set from here on.
    if (!m_sdk) {
        const SignInAccount& account = GameSettings::Get().facebookAccount;
        m_sdk = std::make_shared<Engine::DesktopSocialSignIn>(
            Engine::SdkAccount{account.id, account.name, {}, account.friends});
    }
    if (m_sdk->IsInitialized()) {
        DebugUtils::Log(DebugType::Facebook, "Activating FacebookSDK...");
        _initFinished = true;
        ActivateFacebookSDK();
        return;
    }
    DebugUtils::Log(DebugType::Facebook, "Initializing FacebookSDK...");
    // The SDK may call back after this object is gone, so both callbacks hold it weakly.
    const Engine::WeakRef<KVFacebookHelper> self(this);
    m_sdk->Init(
        [self] {
            if (auto* helper = self.Get()) {
                helper->InitCallback();
            }
        },
        [self](bool shown) {
            if (auto* helper = self.Get()) {
                helper->OnHideGame(shown);
            }
        });
}

// The flag means that initialisation has ended, not that it worked. After a failure
// IsFacebookLoggedIn asks the SDK instead of logging a call that came too early.
void KVFacebookHelper::InitCallback() {
    _initFinished = true;
    if (m_sdk->IsInitialized()) {
        ActivateFacebookSDK();
    } else {
        DebugUtils::Log(DebugType::Facebook, "Failed to Initialize the Facebook SDK");
    }
}

void KVFacebookHelper::OnHideGame(bool shown) {
    if (shown) {
        ResumeHiddenGame();
        return;
    }
    // Remembers that the freeze was made here, so ResumeHiddenGame does not touch the time scale
    // when it was not.
    m_pausedByNetwork = true;
    Engine::Time::SetTimeScale(0);
    // The network may never say it is gone: the game never stays frozen for long.
    m_hiddenTimeout.Cancel();
    m_hiddenTimeout = Engine::Timers::After(
        kHiddenGameTimeout,
        [self = Engine::WeakRef<KVFacebookHelper>(this)] {
            if (auto* helper = self.Get()) {
                helper->ResumeHiddenGame();
            }
        },
        true);
}

// Called from several ends: the game is shown again, the wait ran out, a login ended or the helper
// is destroyed. Calling it twice is harmless, as the second call finds the flag down.
void KVFacebookHelper::ResumeHiddenGame() {
    m_hiddenTimeout.Cancel();
    if (m_pausedByNetwork) {
        m_pausedByNetwork = false;
        Engine::Time::SetTimeScale(1);
    }
}

void KVFacebookHelper::ActivateFacebookSDK() {
    m_sdk->ActivateApp();
    GetMyData();
}

bool KVFacebookHelper::IsFacebookLoggedIn() const {
    if (!_initFinished) {
        DebugUtils::LogError(DebugType::Facebook, "get facebook login before fb init");
        return false;
    }
    return m_sdk->IsLoggedIn();
}

void KVFacebookHelper::LoginWithFacebook() {
    using namespace Korvani::Plinthra;
    if (TestConfig::active) {
        DebugUtils::Log(DebugType::Facebook, "Facebook Logon Failed!");
        AccountDialogs::Open(UIFormId::AccountLoginFailForm, AccountEnum::Facebook);
        return;
    }
    if (!_initFinished) {
        DebugUtils::LogError(DebugType::Facebook, "LoginWithFacebook before fb init");
        // Nothing would close the waiting dialog otherwise.
        AccountDialogs::Close(UIFormId::FacebookConnectingForm);
        Fire<FacebookLoginEndEventArgs>(this);
        return;
    }
    // A Google session is ended first, so the two sign-ins do not stand side by side.
    if (auto* google = KVGooglePlayHelper::Instance(); google != nullptr && google->IsLoggedIn()) {
        google->LogOut(true);
    }
    // While a login is outstanding a further call starts nothing, so there is one SDK login and
    // one time-out at a time.
    if (_isOnLoggedin) {
        return;
    }
    _isOnLoggedin = true;
    DebugUtils::Log(DebugType::Facebook, "Login FaceBook!");
    // Each attempt gets its own number, which its time-out and its answer carry along. If attempt
    // 4 times out and the player starts attempt 5, a late answer to 4 finds the number 5 and is
    // dropped; the outstanding flag alone would let it through.
    const int generation = ++m_loginGeneration;
    const Engine::WeakRef<KVFacebookHelper> self(this);
    m_loginTimeout.Cancel();
    m_loginTimeout = Engine::Timers::After(
        kLoginTimeout,
        [self, generation] {
            auto* helper = self.Get();
            if (helper != nullptr && helper->_isOnLoggedin && helper->m_loginGeneration == generation) {
                // A time-out takes the same way out as a real answer, so the flag, the dialogs and
                // the end event are handled in one place.
                helper->EndLogin(Engine::SocialLoginResult{.error = "time-out"});
            }
        },
        true);
    m_sdk->LogIn({"public_profile"}, [self, generation](const Engine::SocialLoginResult& r) {
        auto* helper = self.Get();
        // The answer of a login that was given up is dropped.
        if (helper != nullptr && helper->_isOnLoggedin && helper->m_loginGeneration == generation) {
            helper->AuthCallback(r);
        }
    });
}

void KVFacebookHelper::AuthCallback(const Engine::SocialLoginResult& result) {
    EndLogin(result);
}

// The common end of a started login. The result serves only the log line; success is judged by
// whether the SDK is logged in now. The flag goes down first, so a listener of the end event can
// start a new login.
void KVFacebookHelper::EndLogin(const Engine::SocialLoginResult& result) {
    using namespace Korvani::Plinthra;
    _isOnLoggedin = false;
    m_loginTimeout.Cancel();
    // The raw answer may hold the token: only its outcome is logged.
    DebugUtils::Log(DebugType::Facebook,
                    std::string("Login CallBack! resutle is : ") + (result.loggedIn    ? "logged in"
                                                                    : result.cancelled ? "cancelled"
                                                                                       : "failed"));
    ResumeHiddenGame();
    if (m_sdk->IsLoggedIn()) {
        DebugUtils::Log(DebugType::Facebook, "Login Sucess! facebook id present");
        // The save gets its new id before the profile is fetched. GetMyData does nothing if a
        // profile is already here.
        AuthFinish();
        ThinkingAnalyticsManager::Login(m_sdk->UserId());
        GetMyData();
    } else {
        DebugUtils::Log(DebugType::Facebook, "Facebook Logon Failed!");
        AccountDialogs::Open(UIFormId::AccountLoginFailForm, AccountEnum::Facebook);
    }
    // Sent last and for both outcomes, when the login state is settled: ConnectFacebookFormState
    // reads that state on this event to decide whether to go on.
    Fire<FacebookLoginEndEventArgs>(this);
}

// Links the save to the signed-in user and asks for that account's data. Without a save, a network
// object or a user id it leaves everything as it was.
void KVFacebookHelper::AuthFinish() {
    using Korvani::Plinthra::UserDataNetwork;
    const std::string userId = m_sdk->UserId();
    auto save = Save();
    auto* network = UserDataNetwork::Instance();
    if (!save || network == nullptr || userId.empty()) {
        return;
    }
    // Taken before the id is written, because afterwards the save would already show the new link.
    // The request gets the links as they were before this login.
    auto before = UserDataNetwork::LinkedIds::Of(*save);
    save->FacebookId(userId);
    network->GetUserDataByAccountLoginEnum(Korvani::Plinthra::AccountEnum::Facebook, before);
}

// Gives the token only if the given id is the user signed in right now; otherwise the result is
// empty, so a caller with an old id does not get another user's token.
std::string KVFacebookHelper::AccessTokenFor(const std::string& userId) const {
    if (!m_sdk || userId.empty() || !m_sdk->IsLoggedIn() || m_sdk->UserId() != userId) {
        return {};
    }
    return m_sdk->AccessToken();
}

void KVFacebookHelper::GetMyData() {
    // The flag is set only by a readable answer, so after a failure the next activation or login
    // asks again. LogOutFacebook lowers it.
    if (_myFacebookDataDownloaded) {
        return;
    }
    DebugUtils::Log(DebugType::Facebook, std::string("GetMyData!  Path is : ") + NetworkConfig::GetMyFbDataAddress);
    m_sdk->Graph(NetworkConfig::GetMyFbDataAddress, Engine::GraphMethod::Get,
                 [self = Engine::WeakRef<KVFacebookHelper>(this)](const Engine::GraphResult& r) {
                     if (auto* helper = self.Get()) {
                         helper->OnMyData(r);
                     }
                 });
}

void KVFacebookHelper::OnMyData(const Engine::GraphResult& result) {
    if (!result.error.empty()) {
        // The error text may quote the request; only the fact is logged.
        DebugUtils::Log(DebugType::Facebook, "GetMyData Faile  ");
        return;
    }
    const auto profile = SocialReplies::ParseProfile(result.rawText);
    if (!profile) {
        DebugUtils::LogError(DebugType::Facebook, "GetMyData Faile  : the profile answer cannot be read");
        return;
    }
    _myFacebookDataDownloaded = true;
    myData = {{"id", profile->id}, {"name", profile->name}, {"picture", profile->picture}};
    // Must be set before the friends are fetched: GetFriendsLevel, which follows their answer,
    // returns without a usable own id and puts that id first in its list.
    selfID = profile->id;
    GetFacebookFriends();
    Fire<GetMyFBDataEventArgs>(this);
}

void KVFacebookHelper::GetFacebookFriends() {
    m_sdk->Graph(NetworkConfig::GetFriendFbApiAddress, Engine::GraphMethod::Get,
                 [self = Engine::WeakRef<KVFacebookHelper>(this)](const Engine::GraphResult& r) {
                     if (auto* helper = self.Get()) {
                         helper->OnFriends(r);
                     }
                 });
}

void KVFacebookHelper::OnFriends(const Engine::GraphResult& result) {
    // The old friends go before the answer is checked, so a failed or unreadable one leaves both
    // containers empty. The id list keeps the order of the answer and the table serves lookups;
    // they are always changed together.
    friendsId.clear();
    friendsData.clear();
    if (!result.error.empty()) {
        DebugUtils::Log(DebugType::Facebook, "GetFacebookFriendsCallback   Fail ");
        return;
    }
    int skipped = 0;
    const auto friends = SocialReplies::ParseFriendList(result.rawText, &skipped);
    if (!friends) {
        DebugUtils::LogError(DebugType::Facebook, "GetFacebookFriendsCallback   Fail : the answer cannot be read");
        return;
    }
    for (const auto& person : *friends) {
        // The first entry of a repeated id wins, so the id list has no duplicates and matches the
        // table in size.
        if (friendsData.count(person.id) != 0) {
            continue;
        }
        friendsId.push_back(person.id);
        friendsData[person.id] = {{"name", person.name}, {"picture", person.picture}};
    }
    DebugUtils::Log(DebugType::Facebook, "friends: " + std::to_string(friendsId.size()) + " read, " +
                                             std::to_string(skipped) + " without a usable id skipped");
    Fire<GetMyFriendDataEventArgs>(this);
    // Only after the friends are stored: ReadMessageFromRequests deletes requests from people
    // missing in the table, so an empty table would cost the player the waiting ones. The failure
    // paths above return before this for the same effect.
    GetAllRequests();
    GetFriendsLevel();
    m_sdk->Graph(NetworkConfig::GetInvitableFriendsAddress, Engine::GraphMethod::Get,
                 [self = Engine::WeakRef<KVFacebookHelper>(this)](const Engine::GraphResult& r) {
                     if (auto* helper = self.Get()) {
                         helper->OnInvitableFriends(r);
                     }
                 });
}

void KVFacebookHelper::OnInvitableFriends(const Engine::GraphResult& result) {
    const auto friends = result.error.empty() ? SocialReplies::ParseFriendList(result.rawText) : std::nullopt;
    if (!friends) {
        DebugUtils::Log(DebugType::Facebook, "GetInvitableFriends  : no list");
        return;
    }
    // Entries are added to those already held, and a known id is overwritten. A failed answer
    // leaves the table as it was.
    for (const auto& person : *friends) {
        invitableFriendsData[person.id] = {{"name", person.name}, {"picture", person.picture}};
    }
}

// Looks only among the friends; the player's own id normally gives an empty name here, as the own
// profile is kept in myData.
std::string KVFacebookHelper::GetPlayerName(const std::string& id) const {
    const auto found = friendsData.find(id);
    if (found == friendsData.end()) {
        return {};
    }
    const auto name = found->second.find("name");
    return name != found->second.end() ? name->second : std::string();
}

std::string KVFacebookHelper::GetPlayerHead(const std::string& id) const {
    const auto found = friendsData.find(id);
    if (found == friendsData.end()) {
        return {};
    }
    const auto picture = found->second.find("picture");
    return picture != found->second.end() ? picture->second : std::string();
}

void KVFacebookHelper::GetPictureFromUrl(Engine::Image* image, const std::string& url, const char* fallback) {
    if (image == nullptr || url.empty()) {
        return;
    }
    // A picture in the cache is set at once. Otherwise the image keeps its present sprite until
    // the fetch ends, and on failure it gets the one of the fallback key.
    if (auto cached = Engine::PictureCache::Cached(url)) {
        image->sprite = std::move(cached);
        return;
    }
    Engine::PictureCache::Fetch(url,
                                [target = Engine::WeakRef<Engine::Image>(image), fallback](Engine::SpritePtr sprite) {
                                    if (!sprite) {
                                        DebugUtils::LogError(DebugType::NetWork, "unable to complete ssl connection");
                                    }
                                    auto* shown = target.Get();
                                    if (shown == nullptr) {
                                        return;
                                    }
                                    if (sprite) {
                                        shown->sprite = std::move(sprite);
                                    } else {
                                        (void)shown->SetSpriteByKey(fallback);
                                    }
                                });
}

// Sends a GET and logs its outcome; nothing is tried again and no caller is told. The handle goes
// into the caller's slot so that the next submission of the same kind can cancel this one.
void KVFacebookHelper::Submit(Engine::HttpHandle& slot, std::string url, const char* what) {
    const std::string name(what);
    // Logged before the address is moved into the request, since it is no longer usable
    // afterwards.
    DebugUtils::Log(DebugType::NetWork, name + " url is " + WithoutQuery(url));
    Engine::HttpRequest request;
    request.url = std::move(url);
    request.method = Engine::HttpRequest::Method::Get;
    request.timeoutSeconds = 5.0;
    request.maxBodyBytes = 4096;
    slot = Engine::Http::Send(request, [name](const Engine::HttpResponse& response) {
        if (!response.Succeeded()) {
            DebugUtils::Log(DebugType::NetWork,
                            name + ": " + (response.timedOut ? std::string("time-out") : "no answer from the server"));
            return;
        }
        DebugUtils::Log(DebugType::NetWork, name + " rawdata is " + std::to_string(response.body.size()) + " bytes");
        const bool accepted = SocialReplies::SubmissionAccepted(response.body);
        const std::string kind = name == "SubmitLevel" ? "level" : "score";
        DebugUtils::Log(DebugType::NetWork, accepted ? "Successfully submitted " + kind + " data to server."
                                                     : "Failed to submit " + kind + " data");
    });
}

// Cancels an earlier submission first, even if the checks then stop the new one. The same log line
// covers a missing id and a missing address.
void KVFacebookHelper::SubmitScore(std::int32_t score, std::int32_t level) {
    m_submitScoreRequest.Cancel();
    const std::string userId = LoggedInQuietly() ? m_sdk->UserId() : std::string();
    std::string url = NetworkConfig::SubmitScoreAddress();
    if (!SocialReplies::IsSocialId(userId) || url.empty()) {
        DebugUtils::Log(DebugType::NetWork, "UserDataManager.Instance.GetService ().facebookId is null ");
        return;
    }
    // The address takes the level before the score, the reverse of the parameters: for
    // SubmitScore(5000, 12) "{1}" becomes 12 and "{2}" becomes 5000.
    ReplaceAll(url, "{0}", Utils::MyEscapeURL(userId));
    ReplaceAll(url, "{1}", std::to_string(level));
    ReplaceAll(url, "{2}", std::to_string(score));
    Submit(m_submitScoreRequest, std::move(url), "SubmitScore");
}

void KVFacebookHelper::SubmitCurrentLevel() {
    m_submitLevelRequest.Cancel();
    const std::string userId = LoggedInQuietly() ? m_sdk->UserId() : std::string();
    std::string url = NetworkConfig::SubmitLevelAddress();
    auto save = Save();
    if (!SocialReplies::IsSocialId(userId) || url.empty() || !save) {
        DebugUtils::Log(DebugType::NetWork, "UserDataManager.Instance.GetService ().facebookId is null ");
        return;
    }
    // The id goes straight onto the end of the configured address, followed by the level from the
    // save; for level 42 the tail is "&level=42".
    url += Utils::MyEscapeURL(userId) + "&level=" + std::to_string(save->Level());
    Submit(m_submitLevelRequest, std::move(url), "SubmitLevel");
}

std::string KVFacebookHelper::FriendsIdList() const {
    // The own id, "-", then the friends joined by "-"; every id was checked when it arrived.
    std::string list = Utils::MyEscapeURL(selfID) + "-";
    for (std::size_t i = 0; i < friendsId.size(); ++i) {
        list += (i == 0 ? "" : "-") + Utils::MyEscapeURL(friendsId[i]);
    }
    return list;
}

void KVFacebookHelper::GetFriendsLevel() {
    DebugUtils::Log(DebugType::NetWork,
                    std::string("GetFriendsLevel  self ID is ") + (m_sdk->UserId().empty() ? "absent" : "present"));
    if (!LoggedInQuietly() || m_sdk->UserId().empty() || !SocialReplies::IsSocialId(selfID)) {
        return;
    }
    const std::string base = NetworkConfig::GetRankList();
    if (base.empty()) {
        return;
    }
    // Lowered before the send, so that an answer can only raise it for this request.
    isSuccess = false;
    m_friendsLevelRequest.Cancel();
    const int generation = ++m_friendsLevelGeneration;
    Engine::HttpRequest request;
    request.url = base + FriendsIdList();
    request.timeoutSeconds = 5.0;
    request.maxBodyBytes = std::size_t{256} * 1024;
    const Engine::WeakRef<KVFacebookHelper> self(this);
    m_friendsLevelRequest = Engine::Http::Send(request, [self](const Engine::HttpResponse& response) {
        auto* helper = self.Get();
        if (helper == nullptr) {
            return;
        }
        // Means that an answer came, good or bad: it is set before the check so that the give-up
        // timer leaves a finished request alone.
        helper->isSuccess = true;
        if (!response.Succeeded()) {
            DebugUtils::LogError(DebugType::NetWork, "GetFriendsLevel: no answer from the server");
            return;
        }
        helper->StoreFriendsLevel(response.body);
    });
    // Each give-up belongs to its own request: an older one never stops a newer request.
    (void)Engine::Timers::After(
        kFriendsLevelGiveUp,
        [self, generation] {
            auto* helper = self.Get();
            // Stops the request only if it is still unanswered and still the newest. A timer of
            // request 2 that fires while request 3 runs finds the number 3 and does nothing.
            if (helper != nullptr && !helper->isSuccess && helper->m_friendsLevelGeneration == generation) {
                helper->m_friendsLevelRequest.Cancel();
                helper->m_friendsLevelRequest = {};
            }
        },
        true);
}

void KVFacebookHelper::StoreFriendsLevel(const std::string& reply) {
    const auto parsed = SocialReplies::ParseFriendsLevels(reply);
    int stored = 0;
    int unknown = 0;
    // Readable entries are stored even when the reply is marked malformed. Ids outside the
    // friends' table are only counted.
    for (const auto& entry : parsed.entries) {
        auto found = friendsData.find(entry.id);
        if (found == friendsData.end()) {
            ++unknown;
            continue;
        }
        found->second["level"] = entry.level;
        ++stored;
    }
    DebugUtils::Log(DebugType::NetWork, "ProcessFriendsLevel: " + std::to_string(stored) + " stored, " +
                                            std::to_string(unknown) + " not a friend");
    if (parsed.malformed) {
        DebugUtils::Log(DebugType::NetWork, "Retrieve data failed.\nan entry without its level");
    }
    // Listeners are told only when at least one friend's level was written.
    if (stored > 0) {
        Fire<FriendsLevelEventArgs>(this);
    }
}

// Ranks the player and the friends by level. Without a profile or a save, or with a level that is
// not a number, it returns early: the callback does not run and the previous ranking stays.
void KVFacebookHelper::SortFriendData(const std::function<void(const SortedFriends&)>& callback) {
    auto save = Save();
    if (myData.empty() || selfID.empty() || !save) {
        DebugUtils::Log(DebugType::Other, "Friend data is not correct.no profile yet");
        return;
    }
    // The own level comes from the save, not from the server, so it is current at each call.
    myData["level"] = std::to_string(save->Level());
    SortedFriends list{{selfID, myData}};
    for (const std::string& id : friendsId) {
        const auto found = friendsData.find(id);
        // Friends whose level has not arrived are left out of the ranking.
        if (found != friendsData.end() && found->second.count("level") != 0) {
            list.emplace_back(id, found->second);
        }
    }
    // Sorts pairs of level and index instead of the profiles. With the player at 12 and friends at
    // 30 and 12 the order is 30, the player, then the friend at 12, because the player has index
    // 0.
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto level = ParseLevel(list[i].second["level"]);
        if (!level) {
            DebugUtils::Log(DebugType::Other, "Friend data is not correct.a level is not a number");
            return;
        }
        order.emplace_back(*level, i);
    }
    // Highest first; equal levels keep the friend-list order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    SortedFriends sorted;
    for (const auto& [level, index] : order) {
        sorted.push_back(list[index]);
    }
    sortedFriendsData = sorted;
    if (callback) {
        callback(sortedFriendsData);
    }
}

void KVFacebookHelper::LogOutFacebook() {
    // Lowered so that the next login fetches the profile again.
    _myFacebookDataDownloaded = false;
    // A logout still waiting is stopped first, so two of them do not clear the data one after the
    // other.
    StopRoutine(m_logOutTask);
    m_logOutTask = StartRoutine(LogOutTask());
    ThinkingAnalyticsManager::Logout();
}

Engine::Routine KVFacebookHelper::LogOutTask() {
    m_sdk->LogOut();
    // A network that never confirms does not keep the player's friends on screen.
    const double deadline = Engine::Time::unscaledTime() + kLogoutTimeout;
    co_await Engine::Until{[this, deadline] { return !LoggedInQuietly() || Engine::Time::unscaledTime() >= deadline; }};
    ClearAllFacebookData();
    m_logOutTask = {};
    ThinkingAnalyticsManager::Logout();
}

// Empties everything tied to the account before the events go out, so their listeners find no old
// friends.
void KVFacebookHelper::ClearAllFacebookData() {
    selfID.clear();
    myData.clear();
    friendsData.clear();
    sortedFriendsData.clear();
    friendsId.clear();
    invitableFriendsData.clear();
    sendLifeMessages.clear();
    askLifeMessages.clear();
    m_friendsLevelRequest.Cancel();
    if (auto* levels = Korvani::Plinthra::LevelManager::Existing()) {
        // The stored ranks hold the friends' scores. With the keys gone, FBRankPanel::Refresh asks
        // for a level anew after the next login.
        levels->RankData().clear();
    }
    Fire<AccountRefreshEventArgs>(this);
    Fire<MainFormRefreshMessageEventArgs>(this);
}

void KVFacebookHelper::OnDestroy() {
    m_submitScoreRequest.Cancel();
    m_submitLevelRequest.Cancel();
    m_friendsLevelRequest.Cancel();
    m_loginTimeout.Cancel();
    // Without this the game could stay at time scale 0, as the timer's callback finds no helper
    // any more.
    ResumeHiddenGame();
    // A newer helper may have registered itself in Awake; its entry is left alone.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

// The common way out for asks, gifts and invitations. Ids that are not social ids are dropped
// silently, and the request goes to the SDK even if none is left. The callback may be empty and
// runs only while the helper exists.
void KVFacebookHelper::SendRequest(const std::vector<std::string>& friendIDs, Engine::AppRequest request,
                                   AppRequestCallback callback) {
    for (const std::string& id : friendIDs) {
        if (SocialReplies::IsSocialId(id)) {
            request.to.push_back(id);
        }
    }
    m_sdk->SendAppRequest(request, [self = Engine::WeakRef<KVFacebookHelper>(this),
                                    done = std::move(callback)](const Engine::AppRequestResult& result) {
        if (self.Get() != nullptr && done) {
            done(result);
        }
    });
}

// The text depends on the language, so the data marker is what lets ReadMessageFromRequests
// recognise an ask; SendLife works the same way with its own marker.
void KVFacebookHelper::AskLife(const std::vector<std::string>& friendIDs, AppRequestCallback callback) {
    SendRequest(
        friendIDs,
        {.message = Korvani::Plinthra::UtilityToolsComponent::ReadLanguageconfig(kAskLifeText), .data = kAskLifeData},
        std::move(callback));
}

void KVFacebookHelper::SendLife(const std::vector<std::string>& friendIDs, AppRequestCallback callback) {
    SendRequest(
        friendIDs,
        {.message = Korvani::Plinthra::UtilityToolsComponent::ReadLanguageconfig(kSendLifeText), .data = kSendLifeData},
        std::move(callback));
}

void KVFacebookHelper::Invite(const std::vector<std::string>& friendIDs, AppRequestCallback callback) {
    DebugUtils::Log(DebugType::Facebook, "InviteFriend | InviteFriend: " + std::to_string(friendIDs.size()));
    // Carries no data marker, so ReadMessageFromRequests counts an invitation neither as a gift
    // nor as an ask.
    SendRequest(friendIDs, {.message = "Invite Friend", .title = "Invite Friend "}, std::move(callback));
}

void KVFacebookHelper::GetAllRequests() {
    DebugUtils::Log(DebugType::Facebook, "Retrieving apprequests");
    m_sdk->Graph(kRequestsPath, Engine::GraphMethod::Get,
                 [self = Engine::WeakRef<KVFacebookHelper>(this)](const Engine::GraphResult& r) {
                     if (auto* helper = self.Get()) {
                         helper->ReadMessageFromRequests(r);
                     }
                 });
}

// Gives an empty text when the friend has no entry, which the callers use as the test for that.
std::string KVFacebookHelper::RequestIdOf(const Messages& list, const std::string& friendId) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&friendId](const auto& entry) { return entry.first == friendId; });
    return found != list.end() ? found->second : std::string();
}

// Sorts the waiting requests into gifts and asks, with at most one entry per friend in each list.
// An error or an empty answer keeps the old lists; an unreadable one leaves them empty.
void KVFacebookHelper::ReadMessageFromRequests(const Engine::GraphResult& result) {
    DebugUtils::Log(DebugType::Facebook, "App requests retrieved!");
    if (!result.error.empty()) {
        DebugUtils::Log(DebugType::Facebook, "Retrieve error!");
        return;
    }
    if (result.rawText.empty()) {
        DebugUtils::Log(DebugType::Facebook, "App requests info is empty!");
        return;
    }
    sendLifeMessages.clear();
    askLifeMessages.clear();
    const auto read = SocialReplies::ParseAppRequests(result.rawText);
    if (!read) {
        DebugUtils::Log(DebugType::Facebook, "App requests info is no Data !     ");
        return;
    }
    if (read->unreadable > 0) {
        // Left on the network: nothing is deleted that could not be read.
        DebugUtils::Log(DebugType::Facebook,
                        "app requests skipped, their ids unreadable: " + std::to_string(read->unreadable));
    }
    const std::string appId = m_sdk->AppId();
    const std::string me = m_sdk->UserId();
    int deleted = 0;
    for (const auto& request : read->requests) {
        // Requests of another app or to another user are passed over and not deleted.
        if (request.appId != appId || request.to != me) {
            continue;
        }
        Messages* list = nullptr;
        if (request.message == "Give you a Life !" || request.data == kSendLifeData) {
            list = &sendLifeMessages;
        } else if (request.message == "Give me a Life !" || request.data == kAskLifeData) {
            list = &askLifeMessages;
        } else {
            continue;
        }
        // The first request of a friend is kept, and one from a person who is not a friend is
        // deleted on the network. If a friend sent gifts A and B, A is listed and B is deleted.
        if (RequestIdOf(*list, request.from).empty()) {
            if (friendsData.count(request.from) != 0) {
                list->emplace_back(request.from, request.id);
            } else {
                ++deleted;
                DeleteRequest(request.id);
            }
        } else if (std::none_of(list->begin(), list->end(),
                                [&request](const auto& entry) { return entry.second == request.id; })) {
            ++deleted;
            DeleteRequest(request.id);
        }
    }
    DebugUtils::Log(DebugType::Facebook, "app requests: " + std::to_string(sendLifeMessages.size()) + " lives, " +
                                             std::to_string(askLifeMessages.size()) + " asks, " +
                                             std::to_string(deleted) + " deleted");
    Fire<MainFormRefreshMessageEventArgs>(this);
}

void KVFacebookHelper::DeleteRequest(const std::string& requestId) {
    // The id becomes the path of a delete call, so one that does not pass the check is never sent.
    // The answer to the call is not looked at.
    if (!SocialReplies::IsSocialId(requestId)) {
        DebugUtils::LogError(DebugType::Facebook, "a request id that is not one was not deleted");
        return;
    }
    m_sdk->Graph("/" + requestId, Engine::GraphMethod::Delete, {});
}

void KVFacebookHelper::RemoveMessage(const std::string& friendId, bool send) {
    Messages& list = send ? sendLifeMessages : askLifeMessages;
    // Copied out before the erase, since the list entry that holds it goes away. A friend without
    // an entry ends here, without an event.
    const std::string requestId = RequestIdOf(list, friendId);
    if (requestId.empty()) {
        return;
    }
    DeleteRequest(requestId);
    list.erase(std::remove_if(list.begin(), list.end(), [&friendId](const auto& e) { return e.first == friendId; }),
               list.end());
    Fire<MainFormRefreshMessageEventArgs>(this);
}
