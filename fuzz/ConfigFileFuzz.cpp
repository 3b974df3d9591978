// The configuration file "config.json": the bytes as the file read at start. It loads or falls back to the
// built-in values, and a failure never copies the file's text into the log (it may hold pass codes).
#include "FuzzSupport.h"

#include "frame/GameSettings.h"
#include "platform/core/Log.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    static const std::filesystem::path file = Plinthra::Fuzz::ScratchFolder() / "config.json";
    const std::string_view bytes = Plinthra::Fuzz::Text(data, size);
    Plinthra::Fuzz::WriteFile(file, bytes);

    // A mark no message of ours contains: when the input holds it, a failure line must not.
    static constexpr std::string_view kMark = "Zq9";
    bool leaked = false;
    const int token = Engine::Log::Subscribe([&](Engine::LogLevel level, std::string_view, std::string_view text) {
        if (level != Engine::LogLevel::Info && text.find(kMark) != std::string_view::npos &&
            file.string().find(kMark) == std::string::npos) {
            leaked = true;
        }
    });
    const bool loaded = GameSettings::Load(file);
    Engine::Log::Unsubscribe(token);
    const bool outsideText = bytes.find(kMark) != std::string_view::npos;
    Check(!(leaked && !loaded && outsideText), "a configuration that fails to load is not quoted in the log");
    // Without a pass phrase the sealed settings cannot be opened either: such a run is marked the same way.
    Check(GameSettings::Get().unreadable == (!loaded || GameSettings::Get().settingsPassPhrase.empty()),
          "an unreadable configuration is marked as such");
    if (!loaded) {
        const GameSettingsValues defaults;
        Check(GameSettings::Get().settingsPassPhrase == defaults.settingsPassPhrase &&
                  GameSettings::Get().gameServer == defaults.gameServer,
              "an unreadable configuration leaves the built-in values");
    }
    GameSettings::Reset();
    return 0;
}
