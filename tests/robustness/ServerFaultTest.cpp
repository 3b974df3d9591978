// Every request the game sends to its server, against a local server that misbehaves in one way at a time:
// the connection refused, no answer before the time-out, status 500, an empty, a truncated or a huge body.
// The road of the request ends as a failure (or as the success the server's status reports), the engine
// keeps running, the save and the server's copies lose nothing, and the same road works again once the
// server answers properly.
#include "frame/FrameEvents.h"
#include "frame/GameManager.h"
#include "frame/GameSettings.h"
#include "frame/NetworkConfig.h"
#include "frame/TextId.h"
#include "frame/TimerHelper.h"
#include "frame/Utils.h"
#include "platform/core/Device.h"
#include "platform/core/Prefs.h"
#include "platform/core/WallClock.h"
#include "platform/framework/GameEvent.h"
#include "platform/net/Http.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/AccountManager.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserAllDataManager.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataNetwork.h"
#include "playerdata/UserDataUploader.h"
#include "support/GameHarness.h"
#include "support/GameServerFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {
using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::GameServerFixture;
using Plinthra::Test::HarnessOptions;
using Plinthra::Test::RecordedRequest;
using Plinthra::Test::Reply;
using Route = GameServerFixture::Route;

// 2023-11-14 10:00:00 UTC on the device; the server's clock is an hour ahead.
constexpr std::int64_t kNow = 1'699'956'000;
// The gap of 3600 seconds is far wider than the 600 the clock cases allow, so a clock that took
// the server's time cannot pass for one still on the device's.
constexpr std::int64_t kServerNow = kNow + 3600;
constexpr int kLocalLevel = 7;
// Above the local level 7, so the server's copy counts as the better one and its adoption shows in
// the level alone.
constexpr int kServerLevel = 20;

// Check and Fetch start with the same call and differ in which of its two requests is broken;
// Fetch and SignInFetch break the same path but reach it by different calls. The order must stay
// that of the names in Name.
enum class Request { Check, Fetch, SignInFetch, Upload, Delete, Undelete, Version, ServerTime };
// Refused is done through the address the game is given, the others through a handler on the
// request's path. The order must stay that of the names in Name.
enum class Fault { Refused, TimeOut, Status500, EmptyBody, TruncatedBody, HugeBody };

const char* Name(Request r) {
    // Indexed by the enumerator's value, so a new request needs its name at the same place: Upload
    // is 3 and finds the fourth entry.
    constexpr const char* kNames[] = {"Check",  "Fetch",    "SignInFetch", "Upload",
                                      "Delete", "Undelete", "Version",     "ServerTime"};
    return kNames[static_cast<int>(r)];
}
const char* Name(Fault f) {
    constexpr const char* kNames[] = {"Refused", "TimeOut", "Status500", "EmptyBody", "TruncatedBody", "HugeBody"};
    return kNames[static_cast<int>(f)];
}

// gtest finds this by argument-dependent lookup, so a failing case prints its request as a word
// and not as raw bytes.
void PrintTo(Request r, std::ostream* out) {
    *out << Name(r);
}
void PrintTo(Fault f, std::ostream* out) {
    *out << Name(f);
}

// The requests whose reply the game does not read: any complete answer below 400 is a success.
bool RepliesUnread(Request r) {
    return r == Request::Upload || r == Request::Delete || r == Request::Undelete;
}

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, which lets the system pick a free one; getsockname then
    // writes the chosen port back into the same address.
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // The socket was bound but never listened, and closing it gives the port up, so a connection
    // to it is refused.
    close(fd);
    // The port comes back in network byte order. If no socket could be bound, port 1 stands in.
    return bound ? ntohs(address.sin_port) : 1;
}

// Sets only level and gold and leaves the rest at the defaults. The server's stored copies and the
// normal fetch reply are all made with level 20 and gold 777, so they can be compared byte for
// byte.
std::string SaveBytesAt(int level, int gold) {
    UserData copy;
    copy.Level(level);
    copy.Gold(gold);
    return copy.Serialize();
}

// A file that cannot be opened gives an empty string and no error, so the caller has to notice the
// loss from the content.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One case is one request with one fault. SetUp builds a working world and breaks a single path
// last; the test then runs Start, StepUntil and Settle, calls Mend and runs the same three again.
class ServerFault : public ::testing::TestWithParam<std::tuple<Request, Fault>> {
protected:
    void SetUp() override {
        // Comes first because UseServer reads the certificate file from it, even when the game is
        // pointed at a closed port.
        server = std::make_unique<GameServerFixture>();
        Engine::Http::SetLoopbackOnly(true);
        // With Refused the game's whole server address is dead, not just one path. The real server
        // still runs but hears nothing, which the test checks through its request count.
        UseServer(fault() == Fault::Refused ? "https://127.0.0.1:" + std::to_string(ClosedPort()) : server->BaseUrl());
        Engine::World::RegisterScene(
            "ServerFaultWorld", [] { Engine::GameObject::Create("Event")->AddComponent<Framework::EventComponent>(); });
        HarnessOptions o;
        o.bootGame = false;
        o.startScene = "ServerFaultWorld";
        h = std::make_unique<GameHarness>(o);
        Engine::Prefs::SetInt(TimerHelper::kUserLocalTimeKey, request() == Request::ServerTime ? 0 : 1);
        Engine::WallClock::SetFixedOffset(0);
        // The source answers in milliseconds and stands still: each call gives 1'699'956'000'000.
        Engine::WallClock::SetSource([] { return kNow * 1000; });
        // An event leaves only its name in `events`; Start's end conditions and the checks count
        // those names.
        Record<CheckUserDataEventArgs>("Check");
        Record<AccountRefreshEventArgs>("AccountRefresh");
        Record<UnDeleteAccountEventArgs>("UnDelete");
        // For the version check the flag matters, not just the arrival: false is expected after a
        // broken reply and true after the mended one.
        subscriptions.On<CheckForceUpdateEventArgs>(
            [this](void*, CheckForceUpdateEventArgs& e) { versionPrompts.push_back(e.UpdateForm); });

        // A save with progress, written to disk; the server holds a better copy for the device and the account.
        auto save = UserDataManager::Instance()->GetUserData();
        // The device id and the account id set below are the same ones the server's two copies are
        // filed under, so both ways of fetching find a copy for this save.
        save->Level(kLocalLevel);
        save->Gold(123);
        save->HighScore()["1"] = 5000;
        save->Star()["1"] = 3;
        save->DeviceID(Engine::Device::UniqueIdentifier());
        save->GoogleUserID("G-4711");
        UserAllDataManager::Instance()->AllSave();
        // Taken after the save was written, so anything writing it may set in the object is
        // already part of the bytes compared later.
        before = save->Serialize();
        deviceKey = GameServerFixture::Key("uId", Engine::Device::UniqueIdentifier());
        accountKey = GameServerFixture::Key("googleUserId", "G-4711");
        server->PutSave(deviceKey, SaveBytesAt(kServerLevel, 777));
        server->PutSave(accountKey, SaveBytesAt(kServerLevel, 777));
        serverCopy = SaveBytesAt(kServerLevel, 777);
        // The version and time paths have no route in the fixture's modes, so their normal answers
        // are registered by hand here and again in Mend.
        server->server().Post(NetworkConfig::AndroidVersionPath, [](const RecordedRequest&) {
            return Reply{200, NormalBody(Request::Version)};
        });
        server->server().Get(TimerHelper::kServerTimePath, [](const RecordedRequest&) {
            return Reply{200, NormalBody(Request::ServerTime)};
        });
        // Must follow the normal handlers above, because the broken one has to take their place. A
        // refused request reaches no handler, so there is nothing to break.
        if (fault() != Fault::Refused) {
            Break();
        }
    }

    void TearDown() override {
        // The order matters: the subscriptions hold lambdas that point into this fixture, so they
        // go before the harness. The HTTP layer is shut down while the server still exists, and
        // the settings are reset last because they are global and would reach the next case.
        subscriptions.Clear();
        h.reset();
        Engine::Http::Shutdown();
        server.reset();
        GameSettings::Reset();
    }

    [[nodiscard]] static Request request() { return std::get<0>(GetParam()); }
    [[nodiscard]] static Fault fault() { return std::get<1>(GetParam()); }

    void UseServer(const std::string& url) {
        // Starts from fresh values, so every setting other than the address and the certificate
        // file falls back to its default.
        GameSettingsValues settings;
        settings.gameServer = url;
        settings.caBundle = server->CaFile();
        GameSettings::Set(settings);
    }

    // What a working server answers on the request's path.
    static std::string NormalBody(Request r) {
        switch (r) {
        case Request::Check:
            // Level 20 against the local 7 is what leads the game on from the check to asking for
            // the copy itself; the Fetch cases depend on that second request.
            return nlohmann::json{{"level", kServerLevel}, {"activity", 0}, {"userData", 0}}.dump();
        case Request::Fetch:
        case Request::SignInFetch:
            // The save travels encoded inside the JSON, so half of this text is no longer a JSON
            // object.
            return nlohmann::json{{"mapData", ""},
                                  {"taskData", ""},
                                  {"userData", GameServerFixture::Encode(SaveBytesAt(kServerLevel, 777))}}
                .dump();
        case Request::Version:
            return "10300#1#x#10000"; // an optional update
        case Request::ServerTime:
            return Utils::FormatDateTime(Utils::FromUnixSeconds(kServerNow));
        default:
            // Upload, delete and undelete: the text is not read, only the status counts.
            return "1";
        }
    }

    static const char* PathOf(Request r) {
        switch (r) {
        case Request::Check:
            return NetworkConfig::CheckUserDataByUIDPath;
        case Request::Fetch:
        case Request::SignInFetch:
            return NetworkConfig::GetUserDataPath;
        case Request::Upload:
            return NetworkConfig::UpdateUserDataPath;
        case Request::Delete:
            return NetworkConfig::DeleteAccountPath;
        case Request::Undelete:
            return NetworkConfig::UndeleteAccountPath;
        case Request::Version:
            return NetworkConfig::AndroidVersionPath;
        case Request::ServerTime:
            return TimerHelper::kServerTimePath;
        }
        return "";
    }

    // The request's path misbehaves from now on.
    void Break() {
        // The body and the fault are worked out here and copied into the handler, so it needs
        // nothing from the fixture when a request comes in later.
        const std::string normal = NormalBody(request());
        const Fault f = fault();
        Plinthra::Test::TestHttpsServer::Handler handler = [f, normal](const RecordedRequest&) {
            switch (f) {
            case Fault::Status500:
                return Reply{500, "server error"};
            case Fault::EmptyBody:
                return Reply{200, ""};
            case Fault::TruncatedBody:
                // The version reply of 15 characters is cut to its first 7, "10300#1". The
                // one-character reply "1" is cut to nothing, so for upload, delete and undelete
                // this equals the empty body.
                return Reply{200, normal.substr(0, normal.size() / 2)};
            case Fault::HugeBody:
                // 17 MiB, or 17'825'792 bytes, of a letter that is neither JSON nor a number. The
                // test expects a failure here even from the requests whose reply is not read.
                return Reply{200, std::string(std::size_t{17} << 20, 'x')};
            default:
                // Reached for TimeOut: the body is the proper one and only late, so a failure can
                // come from the delay alone.
                return Reply{200, normal};
            }
        };
        // Past every client time-out (the upload's is the longest, 10 s).
        const std::chrono::milliseconds delay{f == Fault::TimeOut ? 10'500 : 0};
        // The time is the one request sent as a GET; a handler registered for the other method
        // would not be met.
        if (request() == Request::ServerTime) {
            server->server().Get(PathOf(request()), handler, delay);
        } else {
            server->server().Post(PathOf(request()), handler, delay);
        }
    }

    // The request's path answers properly again.
    void Mend() {
        // Needed after Refused, where the game still holds the closed port; after the other faults
        // it sets the same address again.
        UseServer(server->BaseUrl());
        switch (request()) {
        case Request::Check:
            // The fixture answers this route itself, so choosing its normal mode is what displaces
            // the handler that Break put there.
            server->SetMode(Route::Check, GameServerFixture::Mode::Normal);
            break;
        case Request::Fetch:
        case Request::SignInFetch:
            server->SetMode(Route::Fetch, GameServerFixture::Mode::Normal);
            break;
        case Request::Upload:
            server->SetMode(Route::Upload, GameServerFixture::Mode::Normal);
            break;
        case Request::Delete:
            server->SetMode(Route::Delete, GameServerFixture::Mode::Normal);
            break;
        case Request::Undelete:
            server->SetMode(Route::Undelete, GameServerFixture::Mode::Normal);
            break;
        case Request::Version:
            // Registered without a delay, which also ends the late answers of a time-out case.
            server->server().Post(PathOf(request()), [](const RecordedRequest&) {
                return Reply{200, NormalBody(Request::Version)};
            });
            break;
        case Request::ServerTime:
            server->server().Get(PathOf(request()), [](const RecordedRequest&) {
                return Reply{200, NormalBody(Request::ServerTime)};
            });
            break;
        }
    }

    // Counts over the whole case and only on the path under test. Start does not reset it, so it
    // notes the count before it sends.
    [[nodiscard]] std::size_t Requests() const {
        std::size_t n = 0;
        for (const auto& r : server->server().Requests()) {
            n += r.path == PathOf(request()) ? 1 : 0;
        }
        return n;
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    // Counts the requests to open a form since recording began and skips those to close one, so a
    // caller waiting for a new one compares with an earlier count.
    [[nodiscard]] static int Opened(UIFormId id) {
        int n = 0;
        for (const auto& r : AccountDialogs::Requests()) {
            n += r.open && r.id == id ? 1 : 0;
        }
        return n;
    }

    // Frames with a little real time each, so the local server can answer; a bound in real time, not frames.
    bool StepUntil(const std::function<bool()>& condition, int seconds = 20) {
        // The default of 20 seconds leaves room for the reply that is held back for 10.5 seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // Steps before it asks, so even a condition that already holds costs one frame.
            h->Step();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Starts the request's road; the returned condition holds once the road has ended.
    std::function<bool()> Start(bool mended) {
        // Sent requests and opened dialogs pile up over the case, so their counts are noted before
        // the call and the end is judged by the growth. The recorded events are cleared instead
        // and count from zero on each road.
        const std::size_t sent = Requests();
        const int noNet = Opened(UIFormId::NoNetTiplForm);
        const int tips = Opened(UIFormId::DelAccountTipsForm);
        events.clear();
        versionPrompts.clear();
        uploaded.reset();
        switch (request()) {
        case Request::Check:
        case Request::Fetch:
            // In the Fetch cases the check is answered properly and the request after it fails.
            // Both roads end with the same event.
            UserDataNetwork::Instance()->CheckUserDataFromNetwork();
            return [this] { return Count("Check") > 0; };
        case Request::SignInFetch:
            UserDataNetwork::Instance()->GetUserDataByAccountLoginEnum(AccountEnum::Google);
            return [this] { return Count("AccountRefresh") > 0; };
        case Request::Upload:
            // An empty value means the callback has not run yet, which keeps a reported failure
            // apart from no answer.
            UserDataUploader::Instance()->UploadAllData(false, [this](bool ok) { uploaded = ok; });
            return [this] { return uploaded.has_value(); };
        case Request::Delete:
            AccountManager::Instance()->DeleteAccount();
            // A failure opens the no-network form and a success the tips form; waiting for either
            // ends the road both ways.
            return [noNet, tips] {
                return Opened(UIFormId::NoNetTiplForm) > noNet || Opened(UIFormId::DelAccountTipsForm) > tips;
            };
        case Request::Undelete:
            // An undelete needs a pending deletion. It is set on each start because a successful
            // undelete removes the key.
            Engine::Prefs::SetInt(AccountManager::kDeleteAccountKey, 1);
            AccountManager::Instance()->UndeleteAccount();
            return [this, noNet] { return Opened(UIFormId::NoNetTiplForm) > noNet || Count("UnDelete") > 0; };
        case Request::Version:
            GameManager::Instance()->CheckVersion();
            // The event comes after a failed check too, with a false flag, so waiting for any
            // entry covers both outcomes.
            return [this] { return !versionPrompts.empty(); };
        case Request::ServerTime:
            if (mended) {
                // Losing and regaining the focus makes the running clock ask again. The condition
                // can hold only with the server's time, as the device's is an hour behind it.
                h->SetFocus(false);
                h->SetFocus(true);
                return [] { return Utils::GetTimeNow() >= kServerNow; };
            }
            (void)TimerHelper::Instance();
            // The clock keeps trying by itself, so the end of its road depends on how the fault
            // shows.
            switch (fault()) {
            case Fault::TimeOut: // the next try after the first time-out
                // A second request beyond those already sent shows that the first was given up.
                return [this, sent] { return Requests() >= sent + 2; };
            case Fault::EmptyBody:
            case Fault::TruncatedBody:
                // Both parts are needed: not requesting is also true before the first request has
                // gone out.
                return [this, sent] { return Requests() > sent && !TimerHelper::Instance()->isRequesting(); };
            default: // the fall-back to the device clock after the fourth failure
                // Covers Refused, Status500 and HugeBody.
                return [] { return TimerHelper::Instance()->isServerTimeSet(); };
            }
        }
        return [] { return true; };
    }

    // Until nothing is in flight; the clock's request cycles never stop, so its road only steps on.
    void Settle() {
        if (request() == Request::ServerTime) {
            h->Step(10);
            return;
        }
        // A failed assertion here leaves only this function; the test itself runs on with the
        // failure recorded. The uploader may not exist, as most roads do not start one.
        ASSERT_TRUE(StepUntil([] {
            auto* uploader = UserDataUploader::Instance();
            return Engine::Http::PendingCount() == 0 && (uploader == nullptr || !uploader->isUploading());
        }));
        // A few more frames let the game act on the last reply before the checks look at its
        // state.
        h->Step(5);
    }

    // The name is copied into the handler because the handler outlives this call.
    template <class T> void Record(std::string name) {
        subscriptions.On<T>([this, name](void*, T&) { events.push_back(name); });
    }

    std::unique_ptr<GameServerFixture> server;
    std::unique_ptr<GameHarness> h;
    Framework::EventSubscriptions subscriptions;
    std::vector<std::string> events;
    // The flag of each version event since the last Start, in order of arrival.
    std::vector<bool> versionPrompts;
    // Empty from Start until the upload's callback, then its result.
    std::optional<bool> uploaded;
    // The local save's bytes before any request under test, compared with the save in memory and
    // the one on disk.
    std::string before;
    // The bytes both server copies start with.
    std::string serverCopy;
    std::string deviceKey;
    std::string accountKey;
};

TEST_P(ServerFault, TheRoadEndsTheGameGoesOnAndNothingIsLost) {
    // Only the requests whose reply is not read take a complete answer below 400 as done.
    const bool succeeds = RepliesUnread(request()) && (fault() == Fault::EmptyBody || fault() == Fault::TruncatedBody);

    const auto ended = Start(false);
    ASSERT_TRUE(StepUntil(ended)) << "the road never ended";
    Settle();
    // The request's own path is counted, so a Fetch case also proves here that the check led on to
    // the fetch.
    EXPECT_EQ(Requests() > 0, fault() != Fault::Refused) << "the broken server was not asked";

    // The save, in memory and on disk, is what it was.
    auto save = UserDataManager::Instance()->GetUserData();
    EXPECT_EQ(save->Serialize(), before);
    // Writes the save once more, so the file read next is the one the game leaves after the fault.
    UserAllDataManager::Instance()->AllSave();
    auto onDisk = UserData::Deserialize(ReadFile(h->dataDir() / "UserData"));
    // Has to stop the test, because the next check goes through the pointer.
    ASSERT_NE(onDisk, nullptr) << "the save file does not read";
    EXPECT_EQ(onDisk->Serialize(), before);
    // The account's copy on the server is never overwritten by a road that failed.
    EXPECT_EQ(server->SaveBytes(accountKey), serverCopy);
    // An upload answered with 200 counts as done, so the device's copy is not held to its old
    // bytes in those two cases.
    if (!(request() == Request::Upload && succeeds)) {
        EXPECT_EQ(server->SaveBytes(deviceKey), serverCopy);
    }

    switch (request()) {
    case Request::Check:
    case Request::Fetch:
        // Exactly one, so the failure is reported and not repeated.
        EXPECT_EQ(Count("Check"), 1);
        EXPECT_EQ(UserDataNetwork::Instance()->CloudUserData(), nullptr) << "a broken reply became the cloud copy";
        break;
    case Request::SignInFetch:
        EXPECT_EQ(Opened(UIFormId::DialogForm), 1) << "the network-error dialog";
        // An upload at this point would put the local level 7 over the level 20 the server holds.
        EXPECT_EQ(server->Requests(Route::Upload).size(), 0u) << "a failed fetch led to an upload";
        break;
    case Request::Upload:
        // For example true for EmptyBody and false for Status500; an empty value would equal
        // neither.
        EXPECT_EQ(uploaded, succeeds);
        EXPECT_FALSE(AccountDialogs::IsLoadingMaskShown());
        break;
    case Request::Delete:
        // The mark of a pending deletion may be set only after the server took the request.
        EXPECT_EQ(Engine::Prefs::GetInt(AccountManager::kDeleteAccountKey, 0), succeeds ? 1 : 0);
        EXPECT_EQ(Opened(UIFormId::NoNetTiplForm), succeeds ? 0 : 1);
        EXPECT_FALSE(AccountDialogs::IsLoadingMaskShown());
        break;
    case Request::Undelete:
        EXPECT_EQ(Engine::Prefs::HasKey(AccountManager::kDeleteAccountKey), !succeeds)
            << "a failed undelete must keep the pending deletion";
        EXPECT_EQ(Count("UnDelete"), succeeds ? 1 : 0);
        break;
    case Request::Version:
        EXPECT_EQ(versionPrompts, std::vector<bool>{false}) << "a broken reply opened an update prompt";
        break;
    case Request::ServerTime:
        // Within the frames of the test, on the device's clock: never a time read from a broken reply.
        EXPECT_GE(Utils::GetTimeNow(), kNow);
        EXPECT_LT(Utils::GetTimeNow(), kNow + 600);
        break;
    }

    // The engine runs on and the same road works once the server answers properly again. The clock's
    // requests after a refusal or a time-out stay on the address and the try they started with.
    if (request() == Request::ServerTime && (fault() == Fault::Refused || fault() == Fault::TimeOut)) {
        return;
    }
    // Comes before Start, so that the first request of the second road already meets the proper
    // answer.
    Mend();
    // The argument changes only the clock's road; the others start the same way both times.
    const auto mended = Start(true);
    ASSERT_TRUE(StepUntil(mended)) << "the road did not work again";
    Settle();
    switch (request()) {
    case Request::Check:
    case Request::Fetch:
    case Request::SignInFetch:
        // The level goes from 7 to 20, which shows that the reply was read, decoded and taken over
        // into the live save.
        EXPECT_EQ(UserDataManager::Instance()->GetUserData()->Level(), kServerLevel) << "the better copy is adopted";
        break;
    case Request::Upload:
        EXPECT_EQ(uploaded, true);
        break;
    case Request::Delete:
        EXPECT_EQ(Engine::Prefs::GetInt(AccountManager::kDeleteAccountKey, 0), 1);
        break;
    case Request::Undelete:
        // Start cleared the events, so this counts the second road alone, whatever the first one
        // recorded.
        EXPECT_EQ(Count("UnDelete"), 1);
        break;
    case Request::Version:
        EXPECT_EQ(versionPrompts, std::vector<bool>{true});
        break;
    case Request::ServerTime:
        EXPECT_GE(Utils::GetTimeNow(), kServerNow);
        break;
    }
}

// Eight requests times six faults give 48 cases, each with its own server and harness.
INSTANTIATE_TEST_SUITE_P(EveryRequest, ServerFault,
                         ::testing::Combine(::testing::Values(Request::Check, Request::Fetch, Request::SignInFetch,
                                                              Request::Upload, Request::Delete, Request::Undelete,
                                                              Request::Version, Request::ServerTime),
                                            ::testing::Values(Fault::Refused, Fault::TimeOut, Fault::Status500,
                                                              Fault::EmptyBody, Fault::TruncatedBody, Fault::HugeBody)),
                         [](const ::testing::TestParamInfo<std::tuple<Request, Fault>>& param) {
                             // Gives names such as Upload_TimeOut. gtest takes only letters,
                             // digits and underscores here and needs each name to be unique, which
                             // the pair of request and fault ensures.
                             return std::string(Name(std::get<0>(param.param))) + "_" + Name(std::get<1>(param.param));
                         });

} // namespace
