// A small world for the save tests: the engine headless with an event component, the clock kept on the
// device (never asking a server) and the device clock set by the test.
#pragma once

#include "platform/core/Prefs.h"
#include "platform/core/WallClock.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "playerdata/UserDataManager.h"
#include "support/GameHarness.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace Plinthra::Test {

// 2023-11-14 00:00:00 UTC, a Tuesday.
inline constexpr std::int64_t kMidnight = 1'699'920'000;
// Seconds in a day, 24 * 3600, to be added to the Unix times that SetNow takes.
inline constexpr std::int64_t kDay = 86'400;

class SaveWorld {
public:
    // The harness starts first, through Options, and the clock is set once the engine is running.
    // The test then begins at 10:00 UTC, since 10 * 3600 seconds are added to midnight.
    SaveWorld() : h(Options()) {
        Engine::Prefs::SetInt("UserLocalTime", 1);
        Engine::WallClock::SetFixedOffset(0);
        SetNow(kMidnight + 10 * 3600);
    }

    // Takes seconds and stores milliseconds, the unit the clock source returns. The source holds
    // its own shared pointer to the value, so it stays valid if the engine calls it after this
    // object is gone.
    void SetNow(std::int64_t unixSeconds) {
        m_nowMillis->store(unixSeconds * 1000);
        Engine::WallClock::SetSource([now = m_nowMillis] { return now->load(); });
    }

    [[nodiscard]] std::filesystem::path SavePath() const { return h.dataDir() / "UserData"; }

    // Replaces a file that is already there. The stream is a temporary, so the bytes are flushed
    // and the file closed by the end of the statement.
    void WriteFile(const std::filesystem::path& path, const std::string& bytes) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void WriteSave(const nlohmann::json& members) const { WriteFile(SavePath(), members.dump()); }

    // Returns an empty string when the file can't be opened, so a missing file and an empty one
    // look the same here.
    [[nodiscard]] static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    [[nodiscard]] static Korvani::Plinthra::UserDataManager& Manager() {
        return *Korvani::Plinthra::UserDataManager::Instance();
    }

    GameHarness h;

private:
    static HarnessOptions Options() {
        HarnessOptions o;
        o.bootGame = false;
        o.startScene = "SaveWorld";
        // The scene must be registered before the harness is built, because startScene refers to
        // it by name.
        Engine::World::RegisterScene(
            "SaveWorld", [] { Engine::GameObject::Create("Event")->AddComponent<Framework::EventComponent>(); });
        return o;
    }

    std::shared_ptr<std::atomic<std::int64_t>> m_nowMillis = std::make_shared<std::atomic<std::int64_t>>(0);
};

} // namespace Plinthra::Test
