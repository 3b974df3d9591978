// The engine headless with an event component, pointed at a local game server, with the device clock set by
// the test and the sign-in services played by scriptable doubles. Records the account events as they are
// delivered.
#pragma once

#include "frame/GameSettings.h"
#include "platform/codec/Base64.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Prefs.h"
#include "platform/core/WallClock.h"
#include "platform/framework/GameEvent.h"
#include "platform/net/Http.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestGameSignIn.h"
#include "platform/sdk/TestSocialSignIn.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "support/GameHarness.h"
#include "support/GameServerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Plinthra::Test {

using Korvani::Plinthra::AccountDialogs;
using Korvani::Plinthra::UIFormId;
using Korvani::Plinthra::UserData;
using Korvani::Plinthra::UserDataManager;
using Route = GameServerFixture::Route;
using Mode = GameServerFixture::Mode;

// 2023-11-14 10:00:00 UTC.
inline constexpr std::int64_t kNow = 1'699'956'000;
// Seconds in a day, the same unit as kNow and SetNow.
inline constexpr std::int64_t kDay = 86'400;

// Base fixture for tests that talk to the local server. SetUp and TearDown can run several times
// in one test through Restart, so whatever one sets, the other must undo or the next SetUp must
// replace.
class ServerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Created only once per test: Restart keeps this server and empties it, while the engine
        // around it is built anew.
        if (!server) {
            server = std::make_unique<GameServerFixture>();
        }
        // Settings, sign-in doubles and the scene are put in place before the harness is created,
        // so the engine finds the local address and the doubles from its first frame.
        GameSettingsValues settings;
        settings.gameServer = server->BaseUrl();
        settings.caBundle = server->CaFile();
        GameSettings::Set(settings);
        social = std::make_shared<Engine::TestSocialSignIn>();
        game = std::make_shared<Engine::TestGameSignIn>();
        Engine::SdkServices::SetSocial(social);
        Engine::SdkServices::SetGameSignIn(game);
        Engine::World::RegisterScene(
            "ServerWorld", [] { Engine::GameObject::Create("Event")->AddComponent<Framework::EventComponent>(); });
        HarnessOptions o;
        o.bootGame = false;
        o.startScene = "ServerWorld";
        h = std::make_unique<GameHarness>(o);
        Engine::Prefs::SetInt("UserLocalTime", 1);
        Engine::WallClock::SetFixedOffset(0);
        SetNow(kNow);
        // Subscribes after the harness has loaded the scene that holds the event component. Events
        // sent during startup are therefore not in the list.
        Record<CheckUserDataEventArgs>("Check");
        Record<MainFormRefreshEventArgs>("MainFormRefresh");
        Record<AccountRefreshEventArgs>("AccountRefresh");
        Record<UnDeleteAccountEventArgs>("UnDelete");
    }

    // Subscriptions go first, so nothing is recorded while the engine shuts down. The harness is
    // destroyed next, then the HTTP layer is stopped. The rest puts global state back, including
    // the network reachability a test may have changed, so that the next case starts from the same
    // point.
    void TearDown() override {
        subscriptions.Clear();
        h.reset();
        Engine::Http::Shutdown();
        events.clear();
        Engine::SdkServices::Reset();
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        GameSettings::Reset();
    }

    void SetNow(std::int64_t unixSeconds) {
        // The time is captured by value, so the source doesn't depend on the fixture. It stands
        // still until SetNow is called again.
        Engine::WallClock::SetSource([unixSeconds] { return unixSeconds * 1000; });
    }

    // Frames with a little real time each, so the local server can answer.
    bool StepUntil(const std::function<bool()>& condition, int seconds = 8) {
        // The limit is measured on the steady clock, in real time, because the device clock is
        // fixed by the test. The condition is looked at after a step, so at least one frame
        // normally runs even if it already holds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            h->Step();
            if (condition()) {
                return true;
            }
            // Gives the server's threads time to work. Without the pause the loop would spin
            // through frames faster than answers can arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // A fresh run against a fresh server, for the next case of a table.
    void Restart() {
        TearDown();
        server->Clear();
        SetUp();
    }
    // Until no request is in flight, none is about to be sent and the queued events are out.
    void Settle() {
        // One quiet moment isn't enough: an answer may queue an event, and its handler may start
        // another request. The five frames deliver such events, and the next round waits for what
        // they started. A null uploader counts as idle.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(StepUntil([] {
                auto* uploader = Korvani::Plinthra::UserDataUploader::Instance();
                return Engine::Http::PendingCount() == 0 && (uploader == nullptr || !uploader->isUploading());
            }));
            h->Step(5);
        }
    }

    [[nodiscard]] static std::shared_ptr<UserData> Save() { return UserDataManager::Instance()->GetUserData(); }
    [[nodiscard]] std::filesystem::path SavePath() const { return h->dataDir() / "UserData"; }
    [[nodiscard]] static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The bytes of a save at `level` with the given diamonds, as a save file holds them.
    [[nodiscard]] static std::string SaveBytesAt(int level, int gold = 30) {
        // Starts from a default save, so only level and gold can differ from a fresh one. The
        // default of 30 for gold is also what a fresh save holds.
        UserData copy;
        copy.Level(level);
        copy.Gold(gold);
        return copy.Serialize();
    }

    // Searches the whole list of requests, so a dialog that was opened and closed again still
    // counts as opened. An empty userData matches any, otherwise the text must be equal.
    [[nodiscard]] static bool Opened(UIFormId id, const std::string& userData = {}) {
        for (const auto& r : AccountDialogs::Requests()) {
            if (r.open && r.id == id && (userData.empty() || r.userData == userData)) {
                return true;
            }
        }
        return false;
    }
    // Tells that a close was requested at some point, not that the dialog is closed now: a later
    // open doesn't change the answer.
    [[nodiscard]] static bool Closed(UIFormId id) {
        for (const auto& r : AccountDialogs::Requests()) {
            if (!r.open && r.id == id) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<GameServerFixture> server;
    std::shared_ptr<Engine::TestSocialSignIn> social;
    std::shared_ptr<Engine::TestGameSignIn> game;
    std::unique_ptr<GameHarness> h;
    std::vector<std::string> events;

private:
    // Appends the name when an event of type T is delivered, so the order of events is the order
    // of delivery. The handler ignores the event's contents and captures this, which is why
    // TearDown must clear the subscriptions.
    template <class T> void Record(std::string name) {
        subscriptions.On<T>([this, name](void*, T&) { events.push_back(name); });
    }
    Framework::EventSubscriptions subscriptions;
};

} // namespace Plinthra::Test
