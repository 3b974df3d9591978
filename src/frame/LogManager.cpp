/*
 * Does its file work once, on creation: numbered logs are deleted counting up from 1, then the old
 * backup is removed and the user data, if present, is copied in its place. The steps share one try
 * block, so an exception skips the remaining ones and leaves a warning while start-up goes on.
 */
#include "frame/LogManager.h"

#include "frame/DebugUtils.h"
#include "frame/FileUtils.h"
#include "platform/core/DataFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string LogManager::NumberedLogPath(const std::string& basePath, int n) {
    std::string path = basePath;
    const std::string extension = ".txt";
    if (path.size() >= extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
        path.erase(path.size() - extension.size());
    }
    return path + "._" + std::to_string(n) + ".txt";
}

void LogManager::OnCreated() {
    SceneSingleton::OnCreated();
    // Only the registered instance goes on; a second one must not repeat the housekeeping.
    if (Instance() != this) {
        return;
    }
    gameObject()->DontDestroyOnLoad();
    const fs::path folder = Engine::DataFolder::Path();
    m_logPath = (folder / kBaseLogName).string();
    try {
        for (int n = 1;; ++n) {
            const fs::path numbered = NumberedLogPath(m_logPath, n);
            // The first missing number ends the search: with 1, 2 and 4 present, 4 stays.
            if (!fs::exists(numbered)) {
                break;
            }
            fs::remove(numbered);
        }
        const fs::path backup = folder / kUserDataBackupName;
        if (fs::exists(backup)) {
            fs::remove(backup);
        }
        const fs::path userData = folder / kUserDataName;
        if (fs::exists(userData)) {
            Korvani::Plinthra::FileUtils::CopyFile(userData, backup);
        }
    } catch (const std::exception& ex) {
        DebugUtils::Warning("LogManager", std::string("housekeeping stopped: ") + ex.what());
    }
}
