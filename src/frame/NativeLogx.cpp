#include "frame/NativeLogx.h"

#include "frame/DebugUtils.h"
#include "frame/Utils.h"
#include "platform/core/DataFolder.h"
#include "platform/scene/World.h"
#include "platform/storage/PlainFile.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {
// The scene and the file are main-thread state; lines from other threads are dropped.
std::thread::id g_mainThread;

bool OnMainThread() {
    return g_mainThread == std::thread::id{} || g_mainThread == std::this_thread::get_id();
}

// False when the file's last line was cut short, as a crash in the middle of a write leaves it.
bool EndsWholeLine(const std::filesystem::path& file) {
    const std::optional<char> last = Engine::PlainFile::LastByte(file);
    return !last || *last == '\n';
}

void RotateIfFull(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size < NativeLogx::kRotateBytes) {
        return;
    }
    std::filesystem::rename(file, file.parent_path() / NativeLogx::kPreviousFileName);
}
} // namespace

void NativeLogx::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this) {
        return;
    }
    g_mainThread = std::this_thread::get_id();
    FilePath = (Engine::DataFolder::Path() / kFileName).string();
    m_logToken = Engine::Log::Subscribe([](Engine::LogLevel level, std::string_view category, std::string_view text) {
        std::string logString;
        if (!category.empty()) {
            logString.append("[").append(category).append("] ");
        }
        logString.append(text);
        HandleLog(logString, {}, level);
    });
}

void NativeLogx::OnDestroyed() {
    SceneSingleton::OnDestroyed();
    if (m_logToken != 0) {
        Engine::Log::Unsubscribe(m_logToken);
        m_logToken = 0;
    }
}

void NativeLogx::HandleLog(std::string_view logString, std::string_view stackTrace, Engine::LogLevel type) {
    if (type != Engine::LogLevel::Error && type != Engine::LogLevel::Exception) {
        return;
    }
    if (!OnMainThread()) {
        return;
    }
    AddLog2Logx(logString);
    AddLog2Logx(stackTrace);
}

void NativeLogx::AddLog2Logx(std::string_view txtText) {
    AddLog2Logx(txtText, FilePath);
}

void NativeLogx::AddLog2Logx(std::string_view txtText, const std::string& filePath) {
    if (!OnMainThread() || Engine::World::Get().activeSceneName() != LoginSenceName) {
        return;
    }
    try {
        if (filePath.empty()) {
            throw std::runtime_error("the log file has no path yet");
        }
        const std::filesystem::path file(filePath);
        RotateIfFull(file);
        // A line cut short by a crash is closed first, so it cannot swallow the start of this one.
        std::string line = EndsWholeLine(file) ? "" : "\n";
        line += Korvani::Plinthra::Utils::FormatLocalSeconds(Korvani::Plinthra::Utils::DeviceNowMillis() / 1000);
        line += ' ';
        line += txtText;
        line += '\n';
        std::string error;
        if (!Engine::PlainFile::Append(file, line, &error)) {
            throw std::runtime_error(error);
        }
    } catch (const std::exception& ex) {
        // A warning, not an error: an error line would be copied back into this file.
        DebugUtils::Warning("NativeLogx", std::string("log line lost: ") + ex.what());
    }
}
