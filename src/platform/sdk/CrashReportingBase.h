// What the desktop crash-report service and its test double share: the dependency check answered from a
// worker thread that is joined before the service goes, and the gathering of one report.
#pragma once

#include "platform/sdk/CrashReporting.h"

#include <thread>

namespace Engine {

class CrashReportingBase : public ICrashReporting {
public:
    ~CrashReportingBase() override;

    void SetUserId(const std::string& id) override { m_current.userId = id; }
    void Log(const std::string& line) override { m_current.logLines.push_back(line); }
    void SetCustomKey(const std::string& key, const std::string& value) override { m_current.keys[key] = value; }
    void RecordException(const std::string& message) override;

protected:
    // Answers `callback` with `status` on a worker thread.
    void AnswerOnWorker(CheckCallback callback, CrashDependencyStatus status);
    virtual void Write(const CrashReportRecord& report) = 0;

private:
    void JoinWorker();

    CrashReportRecord m_current;
    std::thread m_worker;
};

} // namespace Engine
