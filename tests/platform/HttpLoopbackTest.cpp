#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"
#include "support/TestHttpsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;
using Plinthra::Test::RecordedRequest;
using Plinthra::Test::Reply;
using Plinthra::Test::TestHttpsServer;

namespace {
Engine::HttpResponse Fetch(GameHarness& h, const std::string& url) {
    Engine::HttpHandle handle = Engine::Http::Send({.url = url});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!handle.IsDone() && std::chrono::steady_clock::now() < deadline) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return handle.Response();
}
} // namespace

TEST(HttpInTests, EveryHostButTheLoopbackIsRefused) {
    TestHttpsServer server;
    server.Get("/hello", [](const RecordedRequest&) { return Reply{200, "hi"}; });
    server.Get("/away", [&server](const RecordedRequest&) {
        return Reply{
            302, "", "text/plain", {{"Location", "https://127.0.0.2:" + std::to_string(server.Port()) + "/hello"}}};
    });
    Engine::World::RegisterScene("Empty", [] {});
    HarnessOptions o;
    o.bootGame = false;
    o.startScene = "Empty";
    GameHarness h(o);
    Engine::Http::SetCaBundle(server.CaFile());
    int errors = 0;
    const int token = Engine::Log::Subscribe([&](Engine::LogLevel level, std::string_view, std::string_view) {
        errors += level == Engine::LogLevel::Error ? 1 : 0;
    });

    EXPECT_EQ(Fetch(h, server.Url("/hello")).body, "hi");
    for (const std::string& url :
         std::vector<std::string>{"https://game.example/time", "https://localhost:" + std::to_string(server.Port()),
                                  "https://127.0.0.2:" + std::to_string(server.Port()) + "/hello"}) {
        const Engine::HttpResponse r = Fetch(h, url);
        EXPECT_FALSE(r.Succeeded()) << url;
        EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
    }
    EXPECT_EQ(errors, 3) << "each refusal is an error line";
    EXPECT_FALSE(Fetch(h, server.Url("/away")).Succeeded()) << "a redirect off the loopback is refused too";
    EXPECT_EQ(server.RequestCount(), 2u);

    Engine::Log::Unsubscribe(token);
    h.Shutdown();
    Engine::Http::Shutdown();
    Engine::Http::SetCaBundle({});
}
