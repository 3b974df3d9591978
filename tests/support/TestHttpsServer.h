// A local HTTPS server for tests that need a real peer (the HTTP client, the game server protocol).
// cpp-httplib on 127.0.0.1, an ephemeral port and a self-signed certificate for 127.0.0.1 and localhost,
// made at start-up in a temporary folder. Routes can be added at any time and may be delayed to provoke
// client time-outs; every request is recorded. Handlers run on the server's own threads, so anything they
// share with the test needs its own locking. Stops (interrupting delays) and removes its folder when
// destroyed.
//
//     Plinthra::Test::TestHttpsServer server;
//     server.Post("/login", [](const RecordedRequest& r) { return Reply{200, "hello " + r.Field("name")}; });
//     Engine::Http::SetCaBundle(server.CaFile());
//     Engine::Http::Send({.url = server.Url("/login"), .method = Engine::HttpRequest::Method::PostForm,
//                         .form = {{"name", "Ann"}}});
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Plinthra::Test {

struct RecordedRequest {
    std::string method;                              // "GET", "POST", ...
    std::string path;                                // without the query
    std::string body;                                // raw, as received
    std::multimap<std::string, std::string> headers; // names in lower case
    std::multimap<std::string, std::string> fields;  // query and url-encoded form fields, decoded

    // First value, or empty.
    [[nodiscard]] std::string Field(const std::string& name) const;
    [[nodiscard]] std::string Header(std::string name) const;
};

struct Reply {
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers{};
};

class TestHttpsServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    // Throws std::runtime_error when the certificate or the socket cannot be made.
    TestHttpsServer();
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // Exact path match; a later registration for the same method and path replaces the earlier one.
    // Unknown routes answer 404. `delay` is waited on the server thread before the handler runs.
    void Get(std::string path, Handler handler, std::chrono::milliseconds delay = {});
    void Post(std::string path, Handler handler, std::chrono::milliseconds delay = {});

    [[nodiscard]] int Port() const noexcept;
    // "https://127.0.0.1:PORT"
    [[nodiscard]] std::string BaseUrl() const;
    [[nodiscard]] std::string Url(std::string_view path) const;
    // PEM file of the server's certificate, for Engine::Http::SetCaBundle.
    [[nodiscard]] const std::string& CaFile() const noexcept;

    // Requests received so far, in arrival order (recorded before any delay).
    [[nodiscard]] std::vector<RecordedRequest> Requests() const;
    [[nodiscard]] size_t RequestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Plinthra::Test
