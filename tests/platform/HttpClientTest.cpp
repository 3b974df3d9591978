#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "support/TestHttpsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using Plinthra::Test::RecordedRequest;
using Plinthra::Test::Reply;
using Plinthra::Test::TestHttpsServer;
using namespace std::chrono_literals;

namespace {
class HttpClient : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<TestHttpsServer>();
        server->Get("/hello", [](const RecordedRequest&) { return Reply{200, "hi"}; });
        Http::SetCaBundle(server->CaFile());
    }
    void TearDown() override {
        Http::Shutdown();
        Http::SetCaBundle({});
        Http::SetHttpsRequired(true);
        server.reset();
    }

    // Polls like the frame loop would, until `done` holds or a generous deadline passes.
    static bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Http::Poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    static HttpResponse Fetch(HttpRequest request) {
        HttpHandle handle = Http::Send(std::move(request));
        EXPECT_TRUE(PollUntil([&] { return handle.IsDone(); }));
        return handle.Response();
    }

    std::unique_ptr<TestHttpsServer> server;
};
} // namespace

TEST_F(HttpClient, GetsBodyAndSendsHeadersAndQuery) {
    const HttpResponse response =
        Fetch({.url = server->Url("/hello?x=1"), .form = {{"q", "a b&c"}}, .headers = {{"X-Token", "abc"}}});
    EXPECT_TRUE(response.Succeeded()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hi");
    EXPECT_TRUE(response.error.empty());
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].Header("X-Token"), "abc");
    EXPECT_EQ(requests[0].Field("x"), "1");
    EXPECT_EQ(requests[0].Field("q"), "a b&c");
}

TEST_F(HttpClient, PostedFormFieldsArriveDecoded) {
    server->Post("/form", [](const RecordedRequest&) { return Reply{200, "ok"}; });
    const std::vector<std::pair<std::string, std::string>> form = {
        {"plain", "coins"},       {"amp", "a&b"},           {"eq", "k=v"}, {"space", "two words"},
        {"plus", "1+1"},          {"percent", "100%20off"}, {"empty", ""}, {"unicode", "ünï 日本 🙂"},
        {"key with &=", "value"}, {"newline", "a\r\nb"},
    };
    const HttpResponse response =
        Fetch({.url = server->Url("/form"), .method = HttpRequest::Method::PostForm, .form = form});
    ASSERT_TRUE(response.Succeeded()) << response.error;
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    for (const auto& [name, value] : form) {
        SCOPED_TRACE(name);
        EXPECT_EQ(requests[0].fields.count(name), 1u);
        EXPECT_EQ(requests[0].Field(name), value);
    }
}

TEST_F(HttpClient, StatusDecidesSuccess) {
    for (int status : {200, 201, 204, 400, 404, 500, 503}) {
        server->Get("/status/" + std::to_string(status), [status](const RecordedRequest&) { return Reply{status}; });
    }
    const struct {
        std::string path;
        long status;
        bool succeeded;
    } cases[] = {
        {"/status/200", 200, true},  {"/status/201", 201, true},     {"/status/204", 204, true},
        {"/status/400", 400, false}, {"/status/404", 404, false},    {"/status/500", 500, false},
        {"/status/503", 503, false}, {"/no-such-route", 404, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse response = Fetch({.url = server->Url(c.path)});
        EXPECT_TRUE(response.transportOk) << response.error;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.Succeeded(), c.succeeded);
    }
}

TEST_F(HttpClient, SlowServerTimesOut) {
    server->Get(
        "/slow",
        [](const RecordedRequest&) {
            return Reply{200, "late"};
        },
        5s);
    const HttpResponse response = Fetch({.url = server->Url("/slow"), .timeoutSeconds = 0.3});
    EXPECT_TRUE(response.timedOut);
    EXPECT_FALSE(response.transportOk);
    EXPECT_FALSE(response.Succeeded());
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClient, CallbacksRunOnlyInsidePoll) {
    bool goodCalled = false;
    bool badCalled = false;
    HttpHandle good = Http::Send({.url = server->Url("/hello")}, [&](const HttpResponse&) { goodCalled = true; });
    HttpHandle bad = Http::Send({.url = ""}, [&](const HttpResponse&) { badCalled = true; });
    EXPECT_FALSE(goodCalled);
    EXPECT_FALSE(badCalled);
    EXPECT_FALSE(good.IsDone());
    EXPECT_FALSE(bad.IsDone());
    EXPECT_EQ(Http::PendingCount(), 2);

    Http::Poll();
    EXPECT_TRUE(badCalled);
    EXPECT_TRUE(bad.IsDone());
    ASSERT_TRUE(PollUntil([&] { return goodCalled; }));
    EXPECT_TRUE(good.Response().Succeeded());
    EXPECT_EQ(Http::PendingCount(), 0);
}

TEST_F(HttpClient, RequestsThatCannotStartFailWithoutContactingTheServer) {
    const std::string port = std::to_string(server->Port());
    const std::vector<HttpRequest> cases = {
        {.url = ""},
        {.url = "http://127.0.0.1:" + port + "/hello"},
        {.url = "ftp://127.0.0.1:" + port + "/hello"},
        {.url = server->Url("/hello"), .headers = {{"X-Split", "a\r\nX-Injected: 1"}}},
        {.url = server->Url("/hello"), .headers = {{"", "nameless"}}},
    };
    for (const HttpRequest& request : cases) {
        SCOPED_TRACE(request.url);
        HttpHandle handle = Http::Send(request);
        Http::Poll();
        ASSERT_TRUE(handle.IsDone());
        EXPECT_FALSE(handle.Response().transportOk);
        EXPECT_FALSE(handle.Response().error.empty());
    }
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(HttpClient, UntrustedCertificateFails) {
    Http::SetCaBundle({});
    const HttpResponse response = Fetch({.url = server->Url("/hello")});
    EXPECT_FALSE(response.transportOk);
    EXPECT_FALSE(response.timedOut);
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(HttpClient, CancelDropsTheCallback) {
    server->Get(
        "/slow",
        [](const RecordedRequest&) {
            return Reply{200, "late"};
        },
        200ms);
    bool cancelledCalled = false;
    bool keptCalled = false;
    HttpHandle cancelled =
        Http::Send({.url = server->Url("/slow")}, [&](const HttpResponse&) { cancelledCalled = true; });
    HttpHandle kept = Http::Send({.url = server->Url("/slow")}, [&](const HttpResponse&) { keptCalled = true; });
    Http::Poll();
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.IsDone());
    EXPECT_TRUE(cancelled.Response().cancelled);
    EXPECT_FALSE(cancelled.Response().Succeeded());
    EXPECT_EQ(Http::PendingCount(), 1);

    ASSERT_TRUE(PollUntil([&] { return keptCalled; }));
    for (int frame = 0; frame < 10; ++frame) {
        Http::Poll();
    }
    EXPECT_FALSE(cancelledCalled);
    EXPECT_TRUE(kept.Response().Succeeded());
}

TEST_F(HttpClient, CallbackMayCancelOrSendOthers) {
    // Requests that cannot start all finish in the same Poll, in order: the first callback runs while the
    // second is finished but not yet called back.
    bool victimCalled = false;
    bool chainedOk = false;
    HttpHandle victim;
    HttpHandle chained;
    Http::Send({.url = ""}, [&](const HttpResponse&) {
        victim.Cancel();
        chained = Http::Send({.url = server->Url("/hello")}, [&](const HttpResponse& r) { chainedOk = r.Succeeded(); });
    });
    victim = Http::Send({.url = ""}, [&](const HttpResponse&) { victimCalled = true; });
    Http::Poll();
    EXPECT_FALSE(victimCalled);
    EXPECT_TRUE(victim.IsDone());
    ASSERT_TRUE(PollUntil([&] { return chained.IsDone(); }));
    EXPECT_TRUE(chainedOk);
    EXPECT_FALSE(victimCalled);
}

TEST_F(HttpClient, FollowsAtMostThreeHttpsRedirects) {
    const std::string base = server->BaseUrl();
    for (int hop = 1; hop <= 4; ++hop) {
        server->Get("/hop" + std::to_string(hop), [base, hop](const RecordedRequest&) {
            return Reply{302, "", "text/plain", {{"Location", base + "/hop" + std::to_string(hop - 1)}}};
        });
    }
    server->Get("/hop0", [](const RecordedRequest&) { return Reply{200, "arrived"}; });
    server->Get("/to-http", [port = server->Port()](const RecordedRequest&) {
        return Reply{302, "", "text/plain", {{"Location", "http://127.0.0.1:" + std::to_string(port) + "/hop0"}}};
    });
    const struct {
        std::string path;
        bool arrives;
    } cases[] = {{"/hop1", true}, {"/hop3", true}, {"/hop4", false}, {"/to-http", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse response = Fetch({.url = server->Url(c.path)});
        EXPECT_EQ(response.Succeeded(), c.arrives) << response.error;
        EXPECT_EQ(response.body, c.arrives ? "arrived" : "");
        EXPECT_EQ(response.error.empty(), c.arrives);
    }
}

TEST_F(HttpClient, RefusesBodiesOverTheLimit) {
    // Text is compressed on the wire, so only the decoded size can trip the limit; binary is checked
    // against its declared length.
    server->Get("/text", [](const RecordedRequest&) { return Reply{200, std::string(4000, 't'), "text/plain"}; });
    server->Get("/binary", [](const RecordedRequest&) {
        return Reply{200, std::string(4000, 'b'), "application/octet-stream"};
    });
    const struct {
        std::string path;
        size_t limit;
        bool accepted;
    } cases[] = {{"/text", 4000, true}, {"/text", 3999, false}, {"/binary", 4000, true}, {"/binary", 3999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        const HttpResponse response = Fetch({.url = server->Url(c.path), .maxBodyBytes = c.limit});
        EXPECT_EQ(response.transportOk, c.accepted) << response.error;
        EXPECT_EQ(response.body.size(), c.accepted ? 4000u : 0u);
        if (!c.accepted) {
            EXPECT_NE(response.error.find("larger"), std::string::npos) << response.error;
        }
    }
}

TEST_F(HttpClient, ShutdownCancelsEverythingAndLaterRequestsStillWork) {
    server->Get(
        "/slow",
        [](const RecordedRequest&) {
            return Reply{200, "late"};
        },
        5s);
    bool called = false;
    HttpHandle slow = Http::Send({.url = server->Url("/slow")}, [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(PollUntil([&] { return server->RequestCount() == 1; }));
    HttpHandle failing = Http::Send({.url = ""}, [&](const HttpResponse&) { called = true; });
    Http::Shutdown();
    EXPECT_EQ(Http::PendingCount(), 0);
    EXPECT_TRUE(slow.IsDone());
    EXPECT_TRUE(slow.Response().cancelled);
    EXPECT_TRUE(failing.IsDone());
    Http::Poll();
    EXPECT_FALSE(called);

    const HttpResponse response = Fetch({.url = server->Url("/hello")});
    EXPECT_TRUE(response.Succeeded()) << response.error;
}

TEST(HttpHandleDefault, CountsAsDoneWithAnError) {
    const HttpHandle handle;
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(handle.Response().Succeeded());
    EXPECT_FALSE(handle.Response().error.empty());
}

TEST_F(HttpClient, LogLinesLeaveOutQueriesAndCredentials) {
    std::string logged;
    const int token = Log::Subscribe([&](LogLevel, std::string_view, std::string_view text) { logged += text; });
    const std::string port = std::to_string(server->Port());
    Fetch({.url = server->Url("/no-such-route?session=s3cret")});
    Fetch({.url = "https://player:pa55word@127.0.0.1:" + port + "/no-such-route#s3cret"});
    Log::Unsubscribe(token);
    EXPECT_NE(logged.find("/no-such-route"), std::string::npos);
    EXPECT_EQ(logged.find("s3cret"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("pa55word"), std::string::npos) << logged;
}
