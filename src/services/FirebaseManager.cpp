/*
 * Collects logged exceptions in a locked queue and sends them as crash reports from Update.
 * OnCreated subscribes to the engine log and OnDestroyed ends the subscription. Whether the queue
 * is sent, kept or emptied depends on two flags that SdkManager sets.
 */
#include "services/FirebaseManager.h"

#include "frame/DebugUtils.h"
#include "services/SdkManager.h"

#include <utility>

void FirebaseManager::OnCreated() {
    SceneSingleton::OnCreated();
    // A second instance does not subscribe, or each exception would be queued twice; its token
    // stays 0, so OnDestroyed has nothing to undo.
    if (Instance() != this) {
        return;
    }
    std::weak_ptr<Pending> pending = m_pending;
    m_logToken =
        Engine::Log::Subscribe([pending](Engine::LogLevel level, std::string_view category, std::string_view text) {
            if (level != Engine::LogLevel::Exception) {
                return;
            }
            // Once the manager is gone this yields null and the notice is dropped.
            if (auto queue = pending.lock()) {
                std::string message;
                if (!category.empty()) {
                    message.append("[").append(category).append("] ");
                }
                message.append(text);
                Push(*queue, {std::move(message), {}});
            }
        });
}

void FirebaseManager::OnDestroyed() {
    SceneSingleton::OnDestroyed();
    if (m_logToken != 0) {
        Engine::Log::Unsubscribe(m_logToken);
        m_logToken = 0;
    }
}

void FirebaseManager::ProcessExceptionReport(std::string_view message, std::string_view stackTrace,
                                             Engine::LogLevel type) {
    if (type != Engine::LogLevel::Exception) {
        return;
    }
    Push(*m_pending, {std::string(message), std::string(stackTrace)});
}

void FirebaseManager::Push(Pending& pending, Notice notice) {
    std::lock_guard lock(pending.lock);
    if (pending.notices.size() < kMaxPending) {
        pending.notices.push_back(std::move(notice));
    }
}

void FirebaseManager::Update() {
    // Reports made before the crash-report kit is usable wait for it (up to kMaxPending); once its check
    // has failed they are dropped, since none will ever be sent.
    if (!SdkManager::firebaseInitSuccess) {
        if (SdkManager::firebaseInitFinished) {
            std::lock_guard lock(m_pending->lock);
            m_pending->notices.clear();
        }
        return;
    }
    std::deque<Notice> notices;
    {
        std::lock_guard lock(m_pending->lock);
        // Taking the whole queue keeps the lock short, and an exception logged during the sends
        // can enter Push without meeting a lock this thread still holds.
        notices.swap(m_pending->notices);
    }
    for (const Notice& notice : notices) {
        DebugUtils::SendLogDataToFirebaseCrashlytics({{"message", notice.message}}, notice.stackTrace);
        ++m_reported;
    }
}
