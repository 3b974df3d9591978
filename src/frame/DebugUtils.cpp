/*
 * Turns a category and a message into console and local log lines, and turns internal failures
 * into crash reports. A failure goes through ReportCustomException, which logs it, gathers details
 * in ConstructLogMap and passes them to SendLogDataToFirebaseCrashlytics. That last step hands the
 * finished report to an installed sink or, when there is none, straight to the crash-reporting
 * kit. The sink is the only state kept in this code, and one mutex guards it.
 */
#include "frame/DebugUtils.h"

#include "frame/NativeLogx.h"
#include "frame/SaveReadout.h"
#include "frame/Utils.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/sdk/SdkServices.h"
#include "services/SdkManager.h"

#include <filesystem>
#include <mutex>

// The result views a string literal, so it stays valid after the call. The switch has no default,
// which lets a compiler warn when a new enumerator is not handled.
std::string_view DebugTypeName(DebugType type) noexcept {
    switch (type) {
    case DebugType::Init:
        return "Init";
    case DebugType::RestoreUserData:
        return "RestoreUserData";
    case DebugType::Battle:
        return "Battle";
    case DebugType::Effect:
        return "Effect";
    case DebugType::NetWork:
        return "NetWork";
    case DebugType::Plot:
        return "Plot";
    case DebugType::Hotfix:
        return "Hotfix";
    case DebugType::IO:
        return "IO";
    case DebugType::UI:
        return "UI";
    case DebugType::SDK:
        return "SDK";
    case DebugType::Other:
        return "Other";
    case DebugType::UserData:
        return "UserData";
    case DebugType::ForceAD:
        return "ForceAD";
    case DebugType::Activity:
        return "Activity";
    case DebugType::AdjustHard:
        return "AdjustHard";
    case DebugType::LoopData:
        return "LoopData";
    case DebugType::WatchAD:
        return "WatchAD";
    case DebugType::Language:
        return "Language";
    case DebugType::ABTest:
        return "ABTest";
    case DebugType::Letter:
        return "Letter";
    case DebugType::Analytics:
        return "Analytics";
    case DebugType::ItemUseTip:
        return "ItemUseTip";
    case DebugType::Token:
        return "Token";
    case DebugType::Team:
        return "Team";
    case DebugType::Champion:
        return "Champion";
    case DebugType::Match3:
        return "Match3";
    case DebugType::Facebook:
        return "Facebook";
    case DebugType::StableToken:
        return "StableToken";
    case DebugType::Build:
        return "Build";
    case DebugType::Picnic:
        return "Picnic";
    case DebugType::DataTable:
        return "DataTable";
    case DebugType::Audio:
        return "Audio";
    }
    // Reached by a value that is no enumerator, such as 14 cast to DebugType; the name is then
    // empty.
    return {};
}

namespace {
// Guards g_sink and also keeps calls into the kit one at a time.
std::mutex g_sinkMutex;
DebugUtils::CrashReportSink g_sink;

std::string Prefixed(DebugType type, std::string_view message) {
    std::string line(DebugUtils::Prefix(type));
    line += message;
    return line;
}

// Bytes of every file in the data folder and its sub-folders; unreadable entries count as nothing.
std::uintmax_t DataFolderBytes() {
    namespace fs = std::filesystem;
    // The error_code overloads keep the walk from throwing. An error in ec ends the loop, and the
    // total gathered so far is returned.
    std::error_code ec;
    const fs::path& root = Engine::DataFolder::Path();
    if (root.empty() || !fs::is_directory(root, ec)) {
        return 0;
    }
    std::uintmax_t total = 0;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // Kept apart from ec so that one file whose size cannot be read is skipped without ending
        // the whole walk.
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const std::uintmax_t size = it->file_size(sizeError);
            if (!sizeError) {
                total += size;
            }
        }
    }
    return total;
}
} // namespace

// The prefix is not simply the name: Battle, Effect, IO, SDK and Audio have none, and Activity,
// Picnic and DataTable lack the leading space the others have. Anything that searches log lines by
// prefix depends on these exact forms.
std::string_view DebugUtils::Prefix(DebugType type) noexcept {
    switch (type) {
    case DebugType::Battle:
    case DebugType::Effect:
    case DebugType::IO:
    case DebugType::SDK:
    case DebugType::Audio:
        return {};
    case DebugType::Activity:
        return "Activity: ";
    case DebugType::Picnic:
        return "Picnic: ";
    case DebugType::DataTable:
        return "DataTable: ";
    case DebugType::Init:
        return " Init : ";
    case DebugType::RestoreUserData:
        return " RestoreUserData : ";
    case DebugType::NetWork:
        return " NetWork : ";
    case DebugType::Plot:
        return " Plot : ";
    case DebugType::Hotfix:
        return " Hotfix : ";
    case DebugType::UI:
        return " UI : ";
    case DebugType::Other:
        return " Other : ";
    case DebugType::UserData:
        return " UserData : ";
    case DebugType::ForceAD:
        return " ForceAD : ";
    case DebugType::AdjustHard:
        return " AdjustHard : ";
    case DebugType::LoopData:
        return " LoopData : ";
    case DebugType::WatchAD:
        return " WatchAD : ";
    case DebugType::Language:
        return " Language : ";
    case DebugType::ABTest:
        return " ABTest : ";
    case DebugType::Letter:
        return " Letter : ";
    case DebugType::Analytics:
        return " Analytics : ";
    case DebugType::ItemUseTip:
        return " ItemUseTip : ";
    case DebugType::Token:
        return " Token : ";
    case DebugType::Team:
        return " Team : ";
    case DebugType::Champion:
        return " Champion : ";
    case DebugType::Match3:
        return " Match3 : ";
    case DebugType::Facebook:
        return " Facebook : ";
    case DebugType::StableToken:
        return " StableToken : ";
    case DebugType::Build:
        return " Build : ";
    }
    return {};
}

// Log with UI and "open" prints " UI : open", while Battle prints just "open". With sendToServer
// set, the same line appears on the console a second time, since SendLogToServer only prints.
void DebugUtils::Log(DebugType type, std::string_view message, bool sendToServer, bool writeLocal) {
    const std::string line = Prefixed(type, message);
    Engine::Log::Info({}, line);
    if (sendToServer) {
        SendLogToServer(line);
    }
    if (writeLocal) {
        NativeLogx::AddLog2Logx(line);
    }
}

// The console line uses the category's name and the other outputs use its prefix. For SDK and "x",
// the console error reads "SDK : x" while the local log gets only "x".
void DebugUtils::LogError(DebugType type, std::string_view message, bool sendToServer, bool writeLocal) {
    std::string errorLine(DebugTypeName(type));
    errorLine += " : ";
    errorLine += message;
    Engine::Log::Error({}, errorLine);
    const std::string line = Prefixed(type, message);
    if (sendToServer) {
        SendLogToServer(line);
    }
    if (writeLocal) {
        NativeLogx::AddLog2Logx(line);
    }
}

void DebugUtils::SendLogToServer(std::string_view logString) {
    Engine::Log::Info({}, logString);
}

void DebugUtils::Debug(std::string_view channel, std::string_view message) {
    Engine::Log::Debug(channel, message);
}

void DebugUtils::Info(std::string_view channel, std::string_view message) {
    Engine::Log::Info(channel, message);
}

void DebugUtils::Warning(std::string_view channel, std::string_view message) {
    Engine::Log::Warning(channel, message);
}

void DebugUtils::Error(std::string_view channel, std::string_view message) {
    Engine::Log::Error(channel, message);
}

// The error line is written first, so it remains even when the report is not sent. Without a
// network, or with isCanSend cleared, the report is dropped and not kept for later.
void DebugUtils::ReportCustomException(std::string_view message) {
    LogError(DebugType::Analytics, message, true, true);
    if (Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable && isCanSend) {
        // The empty stack trace means the report gets no extra log line for it.
        SendLogDataToFirebaseCrashlytics(ConstructLogMap(message, "0.0.1"), "");
    }
}

DebugUtils::LogMap DebugUtils::ConstructLogMap(std::string_view message, std::string_view scriptsPatchVersion) {
    LogMap map;
    if (Korvani::Plinthra::SaveReadout::Available()) {
        map.emplace_back("Time",
                         Korvani::Plinthra::Utils::FormatLocalMillis(Korvani::Plinthra::Utils::DeviceNowMillis()));
        // Walks the whole data folder on the calling thread, so the cost of a report grows with
        // the number of files. The division drops the remainder: 2047 bytes gives "1KB" and
        // anything under 1024 gives "0KB".
        map.emplace_back("DataLength", std::to_string(DataFolderBytes() / 1024) + "KB");
        map.emplace_back("ScriptsPatchVersion", std::string(scriptsPatchVersion));
    }
    map.emplace_back("message", std::string(message));
    return map;
}

void DebugUtils::SendLogDataToFirebaseCrashlytics(const LogMap& info, std::string_view stackTrace) {
    // A report made before the kit is ready is discarded here, not queued.
    if (!SdkManager::firebaseInitSuccess) {
        return;
    }
    CrashReport report;
    for (const auto& [key, value] : info) {
        // Pairs with an empty key or value are left out of the custom keys. The message also
        // becomes a log line below, whether or not it is empty.
        if (!key.empty() && !value.empty()) {
            report.customKeys.emplace_back(key, value);
        }
        if (key == "message") {
            report.logLines.push_back(value);
        }
    }
    if (!stackTrace.empty()) {
        report.logLines.emplace_back(stackTrace);
    }
    // Without a stored id the user id is empty. The exception text joins id and time, so id 42
    // gives "Error: 42_" and then the time.
    report.userId = Korvani::Plinthra::SaveReadout::Uid().value_or("");
    report.exceptionMessage = "Error: " + report.userId + "_" +
                              Korvani::Plinthra::Utils::FormatLocalMillis(Korvani::Plinthra::Utils::DeviceNowMillis());
    // The sink is copied under the lock and called after it is released. A sink may therefore
    // report again or replace itself without blocking on this non-recursive mutex.
    CrashReportSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
        if (!sink) {
            // The kit is not made for concurrent callers; the lock keeps one report whole.
            auto kit = Engine::SdkServices::CrashReporting();
            // This branch runs with the mutex held, so nothing called from here may come back into
            // this function or SetCrashReportSink on the same thread. The id, keys and log lines
            // go in before RecordException so that they are in place when the exception is
            // recorded.
            kit->SetUserId(report.userId);
            for (const auto& [key, value] : report.customKeys) {
                kit->SetCustomKey(key, value);
            }
            for (const std::string& line : report.logLines) {
                kit->Log(line);
            }
            kit->RecordException(report.exceptionMessage);
            return;
        }
    }
    sink(report);
}

// An empty function restores the direct route to the kit. A report already under way may still
// call the previous sink after this returns, because it works on its own copy.
void DebugUtils::SetCrashReportSink(CrashReportSink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}
