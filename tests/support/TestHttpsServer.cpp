/*
 * Makes a key and certificate, runs an httplib TLS server with them on a background thread, and
 * answers from a table keyed by method and path. GET and POST requests enter through catch-all
 * patterns and reach Impl::Serve, which records the request, looks up its route, waits out the
 * delay and calls the handler. One mutex guards the routes, the recorded requests and the stopping
 * flag, which the server's threads share with the test. The destructor raises that flag before it
 * stops and joins the server.
 */
#include "TestHttpsServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Plinthra::Test {
namespace fs = std::filesystem;

namespace {
struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }
};
struct X509Deleter {
    void operator()(X509* cert) const noexcept { X509_free(cert); }
};
struct X509ExtDeleter {
    void operator()(X509_EXTENSION* ext) const noexcept { X509_EXTENSION_free(ext); }
};
struct BioDeleter {
    void operator()(BIO* bio) const noexcept { BIO_free_all(bio); }
};

std::string Lower(std::string text) {
    // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Turns a failed call into an exception, so the unique_ptr owners in the callers free what was
// made so far.
void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("TestHttpsServer: ") + what);
    }
}

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject because it signs itself. The "hash" value is
    // computed from the subject's public key, so the key must be set before extensions are added.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, X509ExtDeleter> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext stores its own copy, so `ext` still frees the original; -1 appends it at the
    // end.
    Require(ext && X509_add_ext(cert, ext.get(), -1) == 1, "cannot add a certificate extension");
}

// A P-256 key and a self-signed certificate valid for a day, written as PEM files.
void MakeCertificate(const fs::path& certFile, const fs::path& keyFile) {
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Require(key != nullptr, "cannot generate a key");

    std::unique_ptr<X509, X509Deleter> cert(X509_new());
    Require(cert != nullptr, "cannot allocate a certificate");
    Require(X509_set_version(cert.get(), X509_VERSION_3) == 1, "cannot set the certificate version");
    // The time serves as serial number, so certificates made in different seconds differ although
    // they share one issuer name.
    Require(ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::time(nullptr))) == 1,
            "cannot set the serial number");
    // An hour of slack in the past tolerates clock differences between processes and tools.
    Require(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr, "cannot set the start date");
    Require(X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24L * 3600) != nullptr, "cannot set the end date");
    Require(X509_set_pubkey(cert.get(), key.get()) == 1, "cannot set the public key");
    X509_NAME* name = X509_get_subject_name(cert.get());
    Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                                       -1, -1, 0) == 1,
            "cannot set the subject");
    // Issuer equals subject, which together with CA:TRUE below lets a client use this same file as
    // its CA bundle.
    Require(X509_set_issuer_name(cert.get(), name) == 1, "cannot set the issuer");
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    // Clients match the host against these entries; BaseUrl() names the IP address, so the IP
    // entry is needed.
    AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Signing comes last because the signature covers everything set above. It returns the
    // signature's size, hence the test for more than 0.
    Require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "cannot sign the certificate");

    std::unique_ptr<BIO, BioDeleter> certOut(BIO_new_file(certFile.c_str(), "w"));
    Require(certOut && PEM_write_bio_X509(certOut.get(), cert.get()) == 1, "cannot write the certificate");
    std::unique_ptr<BIO, BioDeleter> keyOut(BIO_new_file(keyFile.c_str(), "w"));
    // No cipher is passed, so the key is written unencrypted and the server can load it without a
    // passphrase.
    Require(keyOut && PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
            "cannot write the key");
}

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "plinthra-https-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so `pattern` holds the real folder
    // afterwards.
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot create a temporary folder");
    return pattern;
}

struct Route {
    TestHttpsServer::Handler handler;
    std::chrono::milliseconds delay{};
};
} // namespace

std::string RecordedRequest::Field(const std::string& name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

std::string RecordedRequest::Header(std::string name) const {
    // Serve stores header names in lower case, so the name asked for is lowered to match.
    const auto it = headers.find(Lower(std::move(name)));
    return it == headers.end() ? std::string() : it->second;
}

struct TestHttpsServer::Impl {
    fs::path folder;
    std::string caFile;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = -1;

    mutable std::mutex mutex;
    std::condition_variable stopSignal;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, Route> routes; // (method, path)
    std::vector<RecordedRequest> requests;

    void Serve(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded;
        recorded.method = request.method;
        recorded.path = request.path;
        recorded.body = request.body;
        for (const auto& [key, value] : request.headers) {
            recorded.headers.emplace(Lower(key), value);
        }
        for (const auto& [key, value] : request.params) {
            recorded.fields.emplace(key, value);
        }

        Route route;
        {
            std::unique_lock lock(mutex);
            // Recorded before the lookup, so requests that end in 404 count too.
            requests.push_back(recorded);
            const auto it = routes.find({request.method, request.path});
            if (it == routes.end()) {
                response.status = 404;
                response.set_content("not found", "text/plain");
                return;
            }
            // A copy, so the handler can run after the lock is gone and a route replaced meanwhile
            // does not disturb this request.
            route = it->second;
            // The wait releases the mutex, so other requests go on. With a delay of 200 ms it
            // returns false after 200 ms and the handler runs; if the server stops after 50 ms it
            // returns true and the reply is 503.
            if (route.delay.count() > 0 && stopSignal.wait_for(lock, route.delay, [this] { return stopping; })) {
                response.status = 503;
                return;
            }
        }

        Reply reply;
        try {
            // Runs without the mutex, so a handler may itself call Requests() or add routes.
            reply = route.handler(recorded);
        } catch (const std::exception& ex) {
            reply = Reply{500, std::string("handler threw: ") + ex.what()};
        }
        response.status = reply.status;
        for (const auto& [key, value] : reply.headers) {
            response.set_header(key, value);
        }
        response.set_content(reply.body, reply.contentType);
    }
};

TestHttpsServer::TestHttpsServer() : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    impl.folder = MakeTempFolder();
    const fs::path certFile = impl.folder / "cert.pem";
    const fs::path keyFile = impl.folder / "key.pem";
    try {
        MakeCertificate(certFile, keyFile);
        impl.caFile = certFile.string();
        impl.server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
        Require(impl.server->is_valid(), "the TLS context rejected the certificate");
        // The reference stays valid because Impl lives on the heap and the destructor joins the
        // thread before Impl is freed.
        auto serve = [&impl](const httplib::Request& request, httplib::Response& response) {
            impl.Serve(request, response);
        };
        // httplib sees one pattern for all paths; exact matching happens in Serve, which is why
        // routes can be added while the server runs.
        impl.server->Get(".*", serve);
        impl.server->Post(".*", serve);
        // Binding before the thread starts makes the port known here and lets a failure reach the
        // caller as an exception.
        impl.port = impl.server->bind_to_any_port("127.0.0.1");
        Require(impl.port > 0, "cannot bind to 127.0.0.1");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the folder is removed here;
        // the error code keeps a failed removal from hiding the first exception.
        std::error_code ignored;
        fs::remove_all(impl.folder, ignored);
        throw;
    }
    impl.thread = std::thread([&impl] { impl.server->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl.server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!impl.server->is_running()) {
        impl.server->stop();
        // A std::thread destroyed while joinable ends the program, so it is joined before
        // throwing.
        impl.thread.join();
        std::error_code ignored;
        fs::remove_all(impl.folder, ignored);
        throw std::runtime_error("TestHttpsServer: the server did not start listening");
    }
}

TestHttpsServer::~TestHttpsServer() {
    Impl& impl = *m_impl;
    {
        std::lock_guard lock(impl.mutex);
        // Set under the mutex so that a request about to wait cannot miss the notification. It
        // comes before the join, which would otherwise sit out the pending delays.
        impl.stopping = true;
    }
    impl.stopSignal.notify_all();
    impl.server->stop();
    if (impl.thread.joinable()) {
        impl.thread.join();
    }
    std::error_code ignored;
    fs::remove_all(impl.folder, ignored);
}

void TestHttpsServer::Get(std::string path, Handler handler, std::chrono::milliseconds delay) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->routes[{"GET", std::move(path)}] = Route{std::move(handler), delay};
}

void TestHttpsServer::Post(std::string path, Handler handler, std::chrono::milliseconds delay) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->routes[{"POST", std::move(path)}] = Route{std::move(handler), delay};
}

int TestHttpsServer::Port() const noexcept {
    // Needs no lock: the port is set in the constructor and not changed afterwards.
    return m_impl->port;
}

std::string TestHttpsServer::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(m_impl->port);
}

std::string TestHttpsServer::Url(std::string_view path) const {
    // The path is appended as it is, so it must bring its leading slash.
    return BaseUrl() + std::string(path);
}

const std::string& TestHttpsServer::CaFile() const noexcept {
    return m_impl->caFile;
}

std::vector<RecordedRequest> TestHttpsServer::Requests() const {
    std::lock_guard lock(m_impl->mutex);
    // Returns a copy made under the lock, since server threads may append to the list at any
    // moment.
    return m_impl->requests;
}

size_t TestHttpsServer::RequestCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests.size();
}

} // namespace Plinthra::Test
