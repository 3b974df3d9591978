// The engine's log hook: a console sink plus subscribers. Safe to call from any thread; subscribers run
// on the calling thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Debug lines are details for developers; the console shows them only when asked to.
enum class LogLevel { Debug, Info, Warning, Error, Exception };

class Log {
public:
    using Subscriber = std::function<void(LogLevel level, std::string_view category, std::string_view text)>;

    static void Write(LogLevel level, std::string_view category, std::string_view text);
    static void Debug(std::string_view category, std::string_view text) { Write(LogLevel::Debug, category, text); }
    static void Info(std::string_view category, std::string_view text) { Write(LogLevel::Info, category, text); }
    static void Warning(std::string_view category, std::string_view text) { Write(LogLevel::Warning, category, text); }
    static void Error(std::string_view category, std::string_view text) { Write(LogLevel::Error, category, text); }

    // Returns a token for Unsubscribe. A subscriber must not subscribe or unsubscribe from inside its call.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int token);

    // The console sink is on by default; quiet runs turn it off.
    static void SetConsoleEnabled(bool enabled) noexcept;
    [[nodiscard]] static bool ConsoleEnabled() noexcept;
    // The lowest level the console shows (Info by default); subscribers hear every level.
    static void SetConsoleLevel(LogLevel lowest) noexcept;
    [[nodiscard]] static LogLevel ConsoleLevel() noexcept;
};

} // namespace Engine
