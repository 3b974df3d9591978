/*
 * Gathers non-fatal reports, appends each to a file as one line of JSON, and answers the
 * dependency check from a worker thread. RecordException completes the record that the setters
 * have been filling and hands it to the virtual Write, which the desktop class implements. There
 * is one worker at a time, joined before the next one starts and before the base class is gone.
 */
#include "platform/sdk/CrashReportingBase.h"

#include "platform/sdk/DesktopCrashReporting.h"

#include "platform/codec/Json.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

#include <fstream>

namespace Engine {

std::string_view ToString(CrashDependencyStatus status) noexcept {
    switch (status) {
    case CrashDependencyStatus::Available:
        return "Available";
    case CrashDependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case CrashDependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case CrashDependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case CrashDependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case CrashDependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case CrashDependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case CrashDependencyStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

// Destroying a std::thread that is still joinable would end the program.
CrashReportingBase::~CrashReportingBase() {
    JoinWorker();
}

void CrashReportingBase::JoinWorker() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void CrashReportingBase::AnswerOnWorker(CheckCallback callback, CrashDependencyStatus status) {
    // Assigning to a joinable std::thread would end the program too, so this call first waits
    // until the previous callback has returned.
    JoinWorker();
    // Captures the callback and the status but not this, so the worker touches no member.
    m_worker = std::thread([done = std::move(callback), status] {
        if (done) {
            done(status);
        }
    });
}

void CrashReportingBase::RecordException(const std::string& message) {
    m_current.message = message;
    Write(m_current);
    // The log lines belong to this report; the user id and keys carry on to the next.
    m_current.logLines.clear();
    m_current.message.clear();
}

DesktopCrashReporting::DesktopCrashReporting(std::filesystem::path file) : m_file(std::move(file)) {}

void DesktopCrashReporting::CheckAndFixDependencies(CheckCallback callback) {
    AnswerOnWorker(std::move(callback), CrashDependencyStatus::Available);
}

void DesktopCrashReporting::Write(const CrashReportRecord& report) {
    // An empty path selects the default file in the data folder, looked up at each write.
    const std::filesystem::path file = m_file.empty() ? DataFolder::Path() / kFileName : m_file;
    nlohmann::json line = nlohmann::json::object();
    line["user_id"] = report.userId;
    line["log"] = report.logLines;
    line["keys"] = report.keys;
    line["message"] = report.message;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << Json::Dump(line) << '\n';
    // A file that could not be opened leaves the stream failed and the write without effect, so
    // this one check covers that as well.
    if (!out) {
        Log::Error("CrashReports", "could not append to " + file.string());
    }
}

} // namespace Engine
