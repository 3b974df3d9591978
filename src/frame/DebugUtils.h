// The game's logging entry: ordinary console lines with a category prefix, error lines that also reach
// the local log file, and custom reports of internal failures for the crash-report service.
#pragma once

#include "frame/DebugType.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One non-fatal report as the crash-report service receives it.
struct CrashReport {
    std::vector<std::pair<std::string, std::string>> customKeys;
    std::vector<std::string> logLines;
    std::string userId;
    std::string exceptionMessage;
};

class DebugUtils {
public:
    using LogMap = std::vector<std::pair<std::string, std::string>>;
    using CrashReportSink = std::function<void(const CrashReport&)>;

    // Reports are sent while this is set.
    static inline bool isCanSend = true;

    [[nodiscard]] static std::string_view Prefix(DebugType type) noexcept;

    static void Log(DebugType type, std::string_view message, bool sendToServer = false, bool writeLocal = false);
    static void LogError(DebugType type, std::string_view message, bool sendToServer = true, bool writeLocal = true);
    // Nothing is sent anywhere: the text becomes an ordinary console line.
    static void SendLogToServer(std::string_view logString);

    // Lines of the game's subsystems that name their own channel (the console shows it in brackets) instead of
    // a category prefix. The engine's log is the sink underneath; game code writes through these, not to it.
    // Debug lines are for developers: the console shows them only with --verbose.
    static void Debug(std::string_view channel, std::string_view message);
    static void Info(std::string_view channel, std::string_view message);
    static void Warning(std::string_view channel, std::string_view message);
    static void Error(std::string_view channel, std::string_view message);

    // An internal failure that should reach the maker: an error line, then a non-fatal report when the
    // network is reachable.
    static void ReportCustomException(std::string_view message);
    // "Time", "DataLength" and "ScriptsPatchVersion" while a player save exists, then always "message".
    [[nodiscard]] static LogMap ConstructLogMap(std::string_view message, std::string_view scriptsPatchVersion);
    // Does nothing until the crash-report kit is usable; then builds the report for the kit's sink.
    static void SendLogDataToFirebaseCrashlytics(const LogMap& info, std::string_view stackTrace);

    // The crash-report kit installs its sink when it starts; without one nothing leaves the game.
    static void SetCrashReportSink(CrashReportSink sink);
};
