// The crash-report service as the game sees it: a dependency check whose answer arrives on a worker thread,
// then the user id, log lines, custom keys and non-fatal exceptions. Apart from the check's answer
// everything runs on the main thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class CrashDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
[[nodiscard]] std::string_view ToString(CrashDependencyStatus status) noexcept;

// One non-fatal report: what was logged since the previous one, with the keys and the user id of the moment.
struct CrashReportRecord {
    std::string userId;
    std::vector<std::string> logLines;
    std::map<std::string, std::string> keys;
    std::string message;
};

class ICrashReporting {
public:
    // Runs on a worker thread, never inside the asking call.
    using CheckCallback = std::function<void(CrashDependencyStatus status)>;

    virtual ~ICrashReporting() = default;

    virtual void CheckAndFixDependencies(CheckCallback callback) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void RecordException(const std::string& message) = 0;
};

} // namespace Engine
