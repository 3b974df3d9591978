// The crash-report hook: while it exists, every exception the engine logs becomes a non-fatal
// crash report. Log notices may come from any thread; they are queued and reported on the main thread.
#pragma once

#include "frame/SceneSingleton.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class FirebaseManager : public SceneSingleton<FirebaseManager> {
public:
    // Notices beyond this many waiting for the main thread are dropped, so a flood cannot grow the queue.
    static constexpr std::size_t kMaxPending = 256;

    // Called on whichever thread logged: only queues.
    void ProcessExceptionReport(std::string_view message, std::string_view stackTrace, Engine::LogLevel type);
    // Hands the queued notices to the crash-report service; runs every frame.
    void Update() override;

    [[nodiscard]] std::size_t reportedCount() const noexcept { return m_reported; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    struct Notice {
        std::string message;
        std::string stackTrace;
    };
    struct Pending {
        std::mutex lock;
        std::deque<Notice> notices;
    };
    static void Push(Pending& pending, Notice notice);

    // Shared with the log subscriber, which may still be running on another thread while this goes.
    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
    int m_logToken = 0;
    std::size_t m_reported = 0;
};
