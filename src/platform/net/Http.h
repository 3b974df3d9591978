// HTTPS requests for the game server: GET and url-encoded form POST, driven by Http::Poll() once per frame
// on the main thread. Callbacks run inside Poll(), never inside Send(). Certificate and host checks are
// always on; time-outs always apply.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// What to send. For Get, `form` is appended to the url as a query; for PostForm it is the body
// (application/x-www-form-urlencoded). Both are percent-encoded here: pass plain text. Every member has a
// default so designated initialisers can name just what they change.
struct HttpRequest {
    enum class Method { Get, PostForm };

    std::string url{};
    Method method = Method::Get;
    std::vector<std::pair<std::string, std::string>> form{};
    std::vector<std::pair<std::string, std::string>> headers{};
    double timeoutSeconds = 5.0;
    size_t maxBodyBytes = size_t{16} << 20;
    // False for an address that came from outside (a picture named in a reply): the log then names none.
    bool logAddress = true;
};

struct HttpResponse {
    bool transportOk = false; // a complete HTTP response arrived, whatever its status
    long status = 0;
    std::string body{};  // empty unless transportOk
    std::string error{}; // why the transfer failed; empty when transportOk
    bool timedOut = false;
    bool cancelled = false;

    [[nodiscard]] bool Succeeded() const noexcept { return transportOk && status > 0 && status < 400; }
};

namespace HttpDetail {
struct Transfer;
}

// Shared view of one request; copies see the same state. A default-constructed handle counts as done
// with an error, so waiting on it never hangs.
class HttpHandle {
public:
    HttpHandle() = default;

    [[nodiscard]] bool IsDone() const noexcept;
    // Final once IsDone() is true.
    [[nodiscard]] const HttpResponse& Response() const noexcept;
    // Stops the transfer and drops its callback if that has not run yet; the response then says cancelled.
    void Cancel();

private:
    friend class Http;
    explicit HttpHandle(std::shared_ptr<HttpDetail::Transfer> transfer) : m_transfer(std::move(transfer)) {}
    std::shared_ptr<HttpDetail::Transfer> m_transfer;
};

// The process-wide request queue on one curl multi handle. Main thread only.
class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Starts a transfer. A request that cannot start (empty url, plain http while https is required,
    // line breaks in a header) does not call back here: it fails on the next Poll().
    static HttpHandle Send(const HttpRequest& request, Callback callback = {});

    // Advances every transfer without blocking, then runs the callbacks of those that finished. Calls from
    // inside a callback return at once.
    static void Poll();

    // Stops every transfer; no callback of theirs will run.
    static void CancelAll();
    // CancelAll() and frees the connection pool. Sending again afterwards starts a fresh one.
    static void Shutdown();

    // A PEM file of trusted certificates used instead of the system store, for requests sent from now on
    // (tests trust their own server); empty restores the system store. Verification cannot be switched off.
    static void SetCaBundle(std::string path);
    // On by default. Redirects are followed to https only, whatever this says.
    static void SetHttpsRequired(bool required);
    // For test runs: every host but 127.0.0.1 is refused, also after a redirect, so that a stray request
    // fails loudly instead of leaving the machine. Off by default.
    static void SetLoopbackOnly(bool loopbackOnly);

    // Transfers sent and not yet finished or cancelled.
    [[nodiscard]] static int PendingCount();
};

} // namespace Engine
