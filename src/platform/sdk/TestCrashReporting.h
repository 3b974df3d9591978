// A scriptable crash-report service for tests: the status the dependency check answers (on a worker
// thread), or a check that throws at once; every report is kept.
#pragma once

#include "platform/sdk/CrashReportingBase.h"

#include <memory>
#include <mutex>
#include <stdexcept>

namespace Engine {

class TestCrashReporting : public CrashReportingBase {
public:
    struct Script {
        CrashDependencyStatus status = CrashDependencyStatus::Available;
        bool throwOnCheck = false;
        int checkCalls = 0;
        std::mutex lock;
        std::vector<CrashReportRecord> reports;
    };

    TestCrashReporting() : m_script(std::make_shared<Script>()) {}
    ~TestCrashReporting() override = default;
    [[nodiscard]] const std::shared_ptr<Script>& script() const noexcept { return m_script; }

    void CheckAndFixDependencies(CheckCallback callback) override {
        ++m_script->checkCalls;
        if (m_script->throwOnCheck) {
            throw std::runtime_error("dependency check refused");
        }
        AnswerOnWorker(std::move(callback), m_script->status);
    }
    [[nodiscard]] std::vector<CrashReportRecord> Reports() const {
        std::lock_guard guard(m_script->lock);
        return m_script->reports;
    }

protected:
    void Write(const CrashReportRecord& report) override {
        std::lock_guard guard(m_script->lock);
        m_script->reports.push_back(report);
    }

private:
    std::shared_ptr<Script> m_script;
};

} // namespace Engine
