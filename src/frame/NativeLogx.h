// The local log file "logx.txt" in the data folder. Lines are written only while the scene "LogoScene" is
// active; the engine's own errors and exceptions are copied into it while this component exists. The file
// is rotated to one previous copy past 1 MiB. Writing never fails its caller.
#pragma once

#include "frame/SceneSingleton.h"
#include "platform/core/Log.h"

#include <string>
#include <string_view>

class NativeLogx : public SceneSingleton<NativeLogx> {
public:
    static inline const std::string LoginSenceName = "LogoScene";
    static constexpr const char* kFileName = "logx.txt";
    static constexpr const char* kPreviousFileName = "logx.prev.txt";
    static constexpr std::uintmax_t kRotateBytes = std::uintmax_t{1} << 20;

    // Full path of the log file, set when the component is created.
    static inline std::string FilePath;

    static void HandleLog(std::string_view logString, std::string_view stackTrace, Engine::LogLevel type);
    static void AddLog2Logx(std::string_view txtText);
    static void AddLog2Logx(std::string_view txtText, const std::string& filePath);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    int m_logToken = 0;
};
