// Crash reports on the desktop: the dependency check always finds the service usable, and every report is
// appended as one JSON line to "crash-reports.jsonl" in the data folder.
#pragma once

#include "platform/sdk/CrashReportingBase.h"

#include <filesystem>

namespace Engine {

class DesktopCrashReporting : public CrashReportingBase {
public:
    static constexpr const char* kFileName = "crash-reports.jsonl";

    // `file` empty: kFileName in the data folder, looked up at each report.
    explicit DesktopCrashReporting(std::filesystem::path file = {});
    ~DesktopCrashReporting() override = default;

    void CheckAndFixDependencies(CheckCallback callback) override;

protected:
    void Write(const CrashReportRecord& report) override;

private:
    std::filesystem::path m_file;
};

} // namespace Engine
