// Start-up housekeeping of the data folder: deletes the numbered game-log files of earlier versions and
// keeps a backup copy of the "TgUserData" file. Survives scene loads; offers nothing to call.
#pragma once

#include "frame/SceneSingleton.h"

#include <string>

class LogManager : public SceneSingleton<LogManager> {
public:
    static constexpr const char* kBaseLogName = "game_logs.txt";
    static constexpr const char* kUserDataName = "TgUserData";
    static constexpr const char* kUserDataBackupName = "TgUserData_bak";

    // "game_logs._N.txt" beside the base log file.
    [[nodiscard]] static std::string NumberedLogPath(const std::string& basePath, int n);

protected:
    void OnCreated() override;

private:
    std::string m_logPath;
};
