/*
 * Sends GET and form POST requests through one libcurl multi handle without blocking, and hands
 * back the results when the program polls. A send builds a shared transfer object, which waits in
 * the active list when curl accepted it and in the failing list when it could not be set up.
 * Polling advances curl, turns finished transfers into responses and runs their callbacks last, so
 * even a setup error reaches the callback from a poll and not from inside the send. No lock guards
 * the shared lists, so sending, polling and cancelling belong on one thread. Settings are read
 * when a request is set up and do not touch transfers already queued.
 */
#include "platform/net/Http.h"

#include "platform/core/Log.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <limits>

namespace Engine {
namespace HttpDetail {
namespace {
// The deleters tie curl's C handles to unique_ptr, so the early error returns during setup release
// what was made so far. unique_ptr does not call its deleter for a null handle.
struct EasyDeleter {
    void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// Text returned by curl_easy_escape comes from curl's allocator and has to go back through
// curl_free, not delete or free.
struct CurlStringDeleter {
    void operator()(char* text) const noexcept { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

// Easy handles have to leave the multi handle before it is cleaned up; Shutdown keeps that order
// by cancelling first.
struct MultiDeleter {
    void operator()(CURLM* multi) const noexcept { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// curl_global_init is not reentrant; one instance for the process lifetime.
class CurlGlobal {
public:
    // A failed start is logged once here and remembered. Configure then turns down each request
    // with an error, so callers still get a response instead of a crash.
    CurlGlobal() : m_ok(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
        if (!m_ok) {
            Log::Error("Http", "curl_global_init failed: every request will fail");
        }
    }
    ~CurlGlobal() {
        // Cleanup has to pair with a successful init, so it is skipped when the init failed.
        if (m_ok) {
            curl_global_cleanup();
        }
    }
    // A copy would run the global cleanup a second time.
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
    [[nodiscard]] bool Ok() const noexcept { return m_ok; }

private:
    bool m_ok;
};

constexpr double kDefaultTimeoutSeconds = 5.0;
constexpr long kMaxRedirects = 3;
} // namespace

// State of one request, shared between the lists and the caller's handle. curl holds raw pointers
// to this object and its error buffer, so it must stay at one address while the easy handle
// exists; it is made with make_shared and not moved.
struct Transfer {
    HttpResponse response;
    Http::Callback callback;
    // Set once the outcome is final. From then on a cancel drops a callback that has not run yet
    // but leaves the response as it is.
    bool done = false;
    std::string method; // for log lines
    std::string logUrl; // the url without credentials, query or fragment

    EasyHandle easy;
    // curl keeps a pointer to this list instead of copying it, so it has to live as long as the
    // easy handle may use it.
    HeaderList headers;
    size_t maxBodyBytes = 0;
    // Tells a body over the limit apart from a failed allocation: WriteBody stops the transfer by
    // returning 0 in both cases, and curl reports the same write error.
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {
// Queries and user info often carry tokens; log lines keep only scheme, host and path.
std::string RedactUrl(const std::string& url) {
    // Example: user:key@host/a?b=1 first loses its query, then everything up to the '@', leaving
    // host/a.
    std::string out = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = out.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = out.find('@', hostStart);
    // An '@' after the first slash belongs to the path and stays. Without a slash, find gives
    // npos, which is larger than any position, so the user info is still removed.
    if (at != std::string::npos && at < out.find('/', hostStart)) {
        out.erase(hostStart, at + 1 - hostStart);
    }
    return out;
}

std::string Describe(const Transfer& transfer) {
    return transfer.logUrl.empty() ? transfer.method : transfer.method + " " + transfer.logUrl;
}

bool StartsWithHttps(const std::string& url) {
    static constexpr std::string_view kPrefix = "https://";
    if (url.size() < kPrefix.size()) {
        return false;
    }
    return std::equal(kPrefix.begin(), kPrefix.end(), url.begin(), [](char a, char b) {
        return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
    });
}

// curl_slist_append keeps the head once there is one, and leaves the list intact when it fails.
bool AppendHeader(HeaderList& list, const std::string& line) {
    curl_slist* head = curl_slist_append(list.get(), line.c_str());
    if (!head) {
        return false;
    }
    // For a list that exists, curl returns the same head. Resetting the unique_ptr to the pointer
    // it already holds would free the list, so it takes ownership only of the first node.
    if (!list) {
        list.reset(head);
    }
    return true;
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// The host of an absolute url, lower case, without user info, port or IPv6 brackets.
std::string HostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return {};
    }
    std::string rest = url.substr(scheme + 3);
    // The authority is cut off before '@' is searched, so an '@' in a path or query cannot be
    // taken for the end of the user info.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string::npos) {
        rest.erase(0, at + 1);
    }
    std::string host;
    if (!rest.empty() && rest.front() == '[') {
        // For [::1]:80 the closing bracket is at index 4, so 3 characters are taken from index 1,
        // giving ::1.
        host = rest.substr(1, rest.find(']') == std::string::npos ? std::string::npos : rest.find(']') - 1);
    } else {
        host = rest.substr(0, rest.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

// Refuses to open a socket to anything but 127.0.0.1, whatever name resolved to it or redirected there.
curl_socket_t OpenLoopbackSocket(void* /*user*/, curlsocktype /*purpose*/, curl_sockaddr* address) {
    // The address is stored in network byte order, hence htonl. The IPv6 loopback is refused as
    // well, because its family is not AF_INET.
    if (address->family != AF_INET ||
        reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
        return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype, address->protocol);
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The subtraction cannot wrap, because the body never grows past the limit. With a limit of
    // 100 and 90 bytes stored, 10 more fit while 20 stop the transfer.
    if (bytes > transfer->maxBodyBytes - transfer->response.body.size()) {
        transfer->bodyTooLarge = true;
        return 0;
    }
    // An exception must not unwind through curl's C frames; failing the write aborts the transfer instead.
    try {
        transfer->response.body.append(data, bytes);
    } catch (const std::exception&) {
        return 0;
    }
    return bytes;
}

// Owns the transfers until they finish or are cancelled. A transfer moves from the active or
// failing list to the finishing list during a poll and is released from there once the callbacks
// have run.
class Transfers {
public:
    ~Transfers() { Shutdown(); }

    std::shared_ptr<Transfer> Send(const HttpRequest& request, Http::Callback callback);
    void Poll();
    void CancelAll();
    void Cancel(Transfer& transfer);
    // Transfers are detached before the multi handle goes away. A later send creates a new multi
    // handle, so this is not final.
    void Shutdown() {
        CancelAll();
        m_multi.reset();
    }
    void SetCaBundle(std::string path) { m_caBundle = std::move(path); }
    void SetHttpsRequired(bool required) { m_httpsRequired = required; }
    void SetLoopbackOnly(bool loopbackOnly) { m_loopbackOnly = loopbackOnly; }
    // Transfers whose callbacks are running are no longer counted, so a callback does not see its
    // own request here.
    [[nodiscard]] int PendingCount() const { return static_cast<int>(m_active.size() + m_failing.size()); }

private:
    // Empty when the request can start; otherwise why not.
    std::string Configure(Transfer& transfer, const HttpRequest& request);
    static std::string Encode(CURL* easy, const std::vector<std::pair<std::string, std::string>>& fields);
    void Finish(Transfer& transfer, CURLcode result);
    void Detach(Transfer& transfer);
    static void RunCallbacks(std::vector<std::shared_ptr<Transfer>>& finished);

    // Declared first so that it is destroyed last, after the multi handle and the lists whose
    // transfers own easy handles.
    CurlGlobal m_global;
    MultiHandle m_multi;
    std::vector<std::shared_ptr<Transfer>> m_active;
    // Requests that could not be set up, kept until the next poll reports them.
    std::vector<std::shared_ptr<Transfer>> m_failing;
    // Finished in the current Poll with callbacks still to run; CancelAll from a callback drops them too.
    std::vector<std::shared_ptr<Transfer>> m_finishing;
    std::string m_caBundle;
    bool m_httpsRequired = true;
    bool m_loopbackOnly = false;
    bool m_polling = false;
};

// Built on first use, which is also when curl's global init runs. Its destructor at exit cancels
// what is left without running callbacks.
Transfers& Instance() {
    static Transfers transfers;
    return transfers;
}
} // namespace
} // namespace HttpDetail

namespace {
using namespace HttpDetail;
}

// Joins the pairs in their given order and keeps duplicates: a = "x y" and b = "&" become
// a=x%20y&b=%26. Throws when curl cannot allocate; Send catches that and turns it into a failed
// request.
std::string HttpDetail::Transfers::Encode(CURL* easy, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        CurlString escapedName(curl_easy_escape(easy, name.data(), static_cast<int>(name.size())));
        CurlString escapedValue(curl_easy_escape(easy, value.data(), static_cast<int>(value.size())));
        if (!escapedName || !escapedValue) {
            throw std::bad_alloc();
        }
        if (!out.empty()) {
            out += '&';
        }
        out += escapedName.get();
        out += '=';
        out += escapedValue.get();
    }
    return out;
}

// Checks come first, so a refused request creates no curl handles. Queueing comes last, so an
// early return leaves nothing attached to the multi handle.
std::string HttpDetail::Transfers::Configure(Transfer& transfer, const HttpRequest& request) {
    if (!m_global.Ok()) {
        return "the HTTP library could not start";
    }
    if (request.url.empty()) {
        return "empty url";
    }
    if (m_httpsRequired && !StartsWithHttps(request.url)) {
        return "only https urls are allowed";
    }
    // Compares the text of the host, so another name is refused even if it resolves to 127.0.0.1.
    // The socket hook set further down checks the address curl really connects to.
    if (m_loopbackOnly && HostOf(request.url) != "127.0.0.1") {
        Log::Error("Http", "refused " + RedactUrl(request.url) + ": only 127.0.0.1 may be reached in this run");
        return "host refused: only 127.0.0.1 may be reached in this run";
    }
    // A line break would end the header early and start another one in the request.
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
            return "header names must be non-empty and headers must not contain line breaks";
        }
    }
    // Created on first need, and again after a Shutdown.
    if (!m_multi) {
        m_multi.reset(curl_multi_init());
        if (!m_multi) {
            return "cannot create the transfer queue";
        }
    }
    transfer.easy.reset(curl_easy_init());
    CURL* easy = transfer.easy.get();
    if (!easy) {
        return "cannot create a transfer";
    }

    std::string url = request.url;
    std::string fields = Encode(easy, request.form);
    if (request.method == HttpRequest::Method::Get && !fields.empty()) {
        // Extends an existing query instead of starting a second one: /a?x=1 with y=2 becomes
        // /a?x=1&y=2.
        url += (url.find('?') == std::string::npos ? '?' : '&') + fields;
    }

    double timeout = request.timeoutSeconds;
    // Written as a negated comparison so that NaN, which fails every comparison, also gets the
    // default; isfinite catches infinity.
    if (!(timeout > 0.0) || !std::isfinite(timeout)) {
        Log::Warning("Http", "time-out " + std::to_string(timeout) + " s replaced by the default");
        timeout = kDefaultTimeoutSeconds;
    }
    // curl takes 0 as no time-out at all, so tiny values are raised to 1 ms: 0.0004 s rounds to 0
    // and becomes 1, while 2.5 s gives 2500.
    const long timeoutMs = std::max(1L, std::lround(timeout * 1000.0));

    for (const auto& [name, value] : request.headers) {
        if (!AppendHeader(transfer.headers, std::string(name).append(": ").append(value))) {
            return "cannot build the headers";
        }
    }
    // curl would otherwise wait for a 100-continue on larger bodies, costing frames for nothing.
    if (!AppendHeader(transfer.headers, "Expect:")) {
        return "cannot build the headers";
    }

    const char* protocols = m_httpsRequired ? "https" : "http,https";
    // Each option is set only if the ones before it succeeded, so one check at the end covers the
    // chain. curl copies string options such as the url, which lets the local strings end with
    // this function.
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK;
    // Redirects may only lead to https, even when plain http is permitted for the first request.
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (m_loopbackOnly) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenLoopbackSocket) == CURLE_OK;
    }
    if (!m_caBundle.empty()) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, m_caBundle.c_str()) == CURLE_OK;
    }
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
    // Signals cannot interrupt a main thread that polls; this also keeps curl from installing handlers.
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, "Plinthra") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers.get()) == CURLE_OK;
    // Lets curl give up early when the announced size is over the limit; WriteBody counts what
    // really arrives. The value is clamped because a larger size_t would not fit curl's signed
    // type.
    ok = ok && curl_easy_setopt(
                   easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(std::min<size_t>(
                       request.maxBodyBytes, static_cast<size_t>(std::numeric_limits<curl_off_t>::max())))) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer) == CURLE_OK;
    // Poll gets only the easy handle back from curl and uses this pointer to find the transfer.
    ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer) == CURLE_OK;
    if (request.method == HttpRequest::Method::PostForm) {
        // The size goes first so the copy takes the whole body.
        ok = ok &&
             curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(fields.size())) == CURLE_OK;
        // Setting the body also makes the request a POST, even with an empty form. curl takes a
        // copy, as the local string is gone before the transfer runs.
        ok = ok && curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, fields.c_str()) == CURLE_OK;
    }
    if (!ok) {
        return "this curl build lacks a required option";
    }
    // Setting the limit this late is fine: no data arrives until Poll drives the multi handle.
    transfer.maxBodyBytes = request.maxBodyBytes;
    if (curl_multi_add_handle(m_multi.get(), easy) != CURLM_OK) {
        return "cannot queue the transfer";
    }
    return {};
}

// Does not report failure directly: the handle and the callback learn of it in the next poll, as
// with a network error.
std::shared_ptr<Transfer> HttpDetail::Transfers::Send(const HttpRequest& request, Http::Callback callback) {
    auto transfer = std::make_shared<Transfer>();
    transfer->callback = std::move(callback);
    transfer->method = request.method == HttpRequest::Method::Get ? "GET" : "POST";
    transfer->logUrl = request.logAddress ? RedactUrl(request.url) : std::string("(an address from a reply)");
    std::string problem;
    try {
        problem = Configure(*transfer, request);
    } catch (const std::exception& ex) {
        problem = std::string("cannot prepare the request: ") + ex.what();
    }
    if (problem.empty()) {
        m_active.push_back(transfer);
    } else {
        // Frees the half-built curl state right away; only the error text has to wait for the
        // poll.
        transfer->easy.reset();
        transfer->headers.reset();
        transfer->response.error = problem;
        m_failing.push_back(transfer);
    }
    return transfer;
}

// Erasing may drop the lists' last reference, so the caller must hold its own shared_ptr during
// the call. The easy handle leaves the multi handle before it is freed, and the headers go after
// the handle that points to them.
void HttpDetail::Transfers::Detach(Transfer& transfer) {
    if (transfer.easy && m_multi) {
        curl_multi_remove_handle(m_multi.get(), transfer.easy.get());
    }
    transfer.easy.reset();
    transfer.headers.reset();
    std::erase_if(m_active, [&](const std::shared_ptr<Transfer>& t) { return t.get() == &transfer; });
    std::erase_if(m_failing, [&](const std::shared_ptr<Transfer>& t) { return t.get() == &transfer; });
}

// Must run before Detach, because the status is read from the easy handle.
void HttpDetail::Transfers::Finish(Transfer& transfer, CURLcode result) {
    HttpResponse& response = transfer.response;
    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    // Means only that the exchange completed. A 404 is still transportOk and keeps its body;
    // Succeeded is a separate question.
    response.transportOk = result == CURLE_OK;
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    if (!response.transportOk) {
        // A partial body is dropped so that it cannot be mistaken for a full answer.
        response.body.clear();
        if (transfer.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "response body larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
        } else {
            response.error = curl_easy_strerror(result);
            if (transfer.errorBuffer[0] != '\0') {
                response.error += std::string(": ") + transfer.errorBuffer;
            }
        }
    }
}

void HttpDetail::Transfers::RunCallbacks(std::vector<std::shared_ptr<Transfer>>& finished) {
    for (const auto& transfer : finished) {
        // Taken one at a time: an earlier callback may cancel a later transfer and so drop its callback.
        Http::Callback callback = std::move(transfer->callback);
        // A moved-from std::function may still hold something, so it is emptied explicitly.
        transfer->callback = nullptr;
        if (!callback) {
            continue;
        }
        // An exception stops here; otherwise the remaining callbacks would be skipped and
        // m_polling would stay true, turning later polls into no-ops.
        try {
            callback(transfer->response);
        } catch (const std::exception& ex) {
            Log::Write(LogLevel::Exception, "Http", "callback of " + Describe(*transfer) + " threw: " + ex.what());
        } catch (...) {
            Log::Write(LogLevel::Exception, "Http", "callback of " + Describe(*transfer) + " threw");
        }
    }
}

void HttpDetail::Transfers::Poll() {
    // A callback may call Poll again. The nested call returns at once, since the outer one is
    // still walking the finishing list.
    if (m_polling) {
        return;
    }
    m_polling = true;
    std::vector<std::shared_ptr<Transfer>>& finished = m_finishing;
    // The finishing list was cleared by the previous poll, so the swap also empties the failing
    // list. Requests that fail during the callbacks collect there for the next poll and do not
    // disturb the loop.
    finished.swap(m_failing);
    for (const auto& transfer : finished) {
        transfer->done = true;
        // With no game server configured the game still asks; that is the offline mode, not a fault.
        Log::Write(transfer->logUrl.empty() ? LogLevel::Debug : LogLevel::Warning, "Http",
                   Describe(*transfer) + " not sent: " + transfer->response.error);
    }

    if (m_multi && !m_active.empty()) {
        int running = 0;
        const CURLMcode code = curl_multi_perform(m_multi.get(), &running);
        if (code != CURLM_OK) {
            Log::Error("Http", std::string("transfer queue failed: ") + curl_multi_strerror(code));
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied now because Detach removes the easy handle, after which curl's message may no
            // longer be read.
            const CURLcode result = message->data.result;
            const auto it = std::find_if(m_active.begin(), m_active.end(),
                                         [&](const std::shared_ptr<Transfer>& t) { return t.get() == raw; });
            if (it == m_active.end()) {
                continue;
            }
            // This reference keeps the transfer alive while Detach erases it from the active list.
            std::shared_ptr<Transfer> transfer = *it;
            Finish(*transfer, result);
            Detach(*transfer);
            transfer->done = true;
            if (!transfer->response.transportOk) {
                Log::Warning("Http", Describe(*transfer) + " failed: " + transfer->response.error);
            } else if (!transfer->response.Succeeded()) {
                Log::Warning("Http", Describe(*transfer) + " answered " + std::to_string(transfer->response.status));
            }
            finished.push_back(std::move(transfer));
        }
    }

    // Callbacks wait until curl's messages are read, so they are free to send, cancel or shut down
    // without upsetting the loop above.
    RunCallbacks(finished);
    finished.clear();
    m_polling = false;
}

// The callback is dropped and not called; the caller sees the outcome through the handle.
// Cancelling a finished transfer keeps its response, and cancelling twice changes nothing more.
void HttpDetail::Transfers::Cancel(Transfer& transfer) {
    transfer.callback = nullptr;
    if (transfer.done) {
        return;
    }
    Detach(transfer);
    transfer.done = true;
    transfer.response = HttpResponse{};
    transfer.response.cancelled = true;
    transfer.response.error = "cancelled";
}

void HttpDetail::Transfers::CancelAll() {
    // Works on a copy, because Cancel erases from the lists being walked, and the copy keeps the
    // transfers alive meanwhile.
    std::vector<std::shared_ptr<Transfer>> all = m_active;
    all.insert(all.end(), m_failing.begin(), m_failing.end());
    all.insert(all.end(), m_finishing.begin(), m_finishing.end());
    for (const auto& transfer : all) {
        Cancel(*transfer);
    }
}

// A handle without a transfer counts as done, so a loop waiting on it ends.
bool HttpHandle::IsDone() const noexcept {
    return !m_transfer || m_transfer->done;
}

const HttpResponse& HttpHandle::Response() const noexcept {
    // One shared response for handles without a transfer, so the returned reference stays valid.
    static const HttpResponse kNoRequest = [] {
        HttpResponse response;
        response.error = "no request";
        return response;
    }();
    return m_transfer ? m_transfer->response : kNoRequest;
}

// The handle's own reference keeps the transfer alive while it is taken off the lists.
void HttpHandle::Cancel() {
    if (m_transfer) {
        Instance().Cancel(*m_transfer);
    }
}

HttpHandle Http::Send(const HttpRequest& request, Callback callback) {
    return HttpHandle(Instance().Send(request, std::move(callback)));
}

// Has to be called regularly, for example once per frame: transfers advance and callbacks run only
// in here.
void Http::Poll() {
    Instance().Poll();
}

void Http::CancelAll() {
    Instance().CancelAll();
}

void Http::Shutdown() {
    Instance().Shutdown();
}

// Without a path, the option is not set and curl uses its own default for certificates.
void Http::SetCaBundle(std::string path) {
    Instance().SetCaBundle(std::move(path));
}

void Http::SetHttpsRequired(bool required) {
    Instance().SetHttpsRequired(required);
}

void Http::SetLoopbackOnly(bool loopbackOnly) {
    Instance().SetLoopbackOnly(loopbackOnly);
}

int Http::PendingCount() {
    return Instance().PendingCount();
}

} // namespace Engine
