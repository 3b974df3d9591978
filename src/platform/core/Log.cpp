/*
 * Sends a message to the console if the switch and the level threshold allow it, then to the
 * subscribers whatever its level. The console settings are atomics, while one mutex guards
 * printing and another the subscriber list with its token counter.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Engine {
namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
    int nextToken = 1;
};
// Built on first use, so logging from another static object's constructor finds a ready registry.
Registry& registry() {
    static Registry r;
    return r;
}
std::atomic<bool> g_console{true};
std::atomic<LogLevel> g_consoleLevel{LogLevel::Info};
std::mutex g_consoleMutex;

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "";
}
} // namespace

void Log::Write(LogLevel level, std::string_view category, std::string_view text) {
    // Relies on LogLevel being declared from least to most severe: with the threshold at Info,
    // Debug compares lower and is not printed.
    if (g_console.load(std::memory_order_relaxed) && level >= g_consoleLevel.load(std::memory_order_relaxed)) {
        std::lock_guard lock(g_consoleMutex);
        FILE* out = level <= LogLevel::Info ? stdout : stderr;
        if (category.empty()) {
            // The explicit length is needed because a string_view need not end in a null
            // character.
            std::fprintf(out, "%s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        } else {
            std::fprintf(out, "%s: [%.*s] %.*s\n", LevelName(level), static_cast<int>(category.size()), category.data(),
                         static_cast<int>(text.size()), text.data());
        }
        std::fflush(out);
    }
    // Subscribers are copied under the lock and called after it is released, so one that logs from
    // inside its call does not deadlock on this non-recursive mutex.
    std::vector<Subscriber> copy;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        copy.reserve(r.subscribers.size());
        for (auto& [token, s] : r.subscribers) {
            copy.push_back(s);
        }
    }
    for (auto& s : copy) {
        s(level, category, text);
    }
}

int Log::Subscribe(Subscriber subscriber) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    int token = r.nextToken++;
    r.subscribers.emplace_back(token, std::move(subscriber));
    return token;
}

void Log::Unsubscribe(int token) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // A token that is not in the list removes nothing.
    std::erase_if(r.subscribers, [token](const auto& p) { return p.first == token; });
}

void Log::SetConsoleEnabled(bool enabled) noexcept {
    g_console.store(enabled);
}
bool Log::ConsoleEnabled() noexcept {
    return g_console.load();
}

void Log::SetConsoleLevel(LogLevel lowest) noexcept {
    g_consoleLevel.store(lowest);
}
LogLevel Log::ConsoleLevel() noexcept {
    return g_consoleLevel.load();
}

} // namespace Engine
