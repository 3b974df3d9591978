// Boots the real engine headless with a fixed frame time in a fresh data folder, optionally with the game's
// start scene, and drives it: N frames, frames until a condition holds, scripted pointer, key and focus events.
#pragma once

#include "platform/core/Input.h"
#include "platform/scene/Runtime.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Framework {
class UIForm;
}

namespace Plinthra::Test {

struct HarnessOptions {
    float fixedDelta = 1.0f / 60.0f;
    bool render = false;           // draw each frame (needed for screenshots and pixel checks)
    bool window = false;           // a real window (needs a display) instead of the headless renderer
    bool bootGame = true;          // load the game's start scene "Launcher"
    std::string startScene;        // another scene instead (registered by the test)
    std::filesystem::path dataDir; // empty: a new temporary folder, removed afterwards
    bool keepDataDir = false;      // leave the folder for a second run (restarts)
    bool quietLog = true;          // console log off; tests subscribe to what they check
    // Read instead of the shipped configuration, as --config does.
    std::filesystem::path configFile;
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    void Step(int frames = 1);
    // Steps until `condition` holds (checked after each frame); false when it did not within `maxFrames`.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // Steps for this much game time at the fixed frame time.
    void StepSeconds(float seconds);

    void PointerDown(float x, float y, int pointerId = 0);
    void PointerMove(float x, float y, int pointerId = 0);
    void PointerUp(float x, float y, int pointerId = 0);
    void Tap(float x, float y); // down, one frame, up, one frame
    // Taps the middle of an interface node where its canvas shows it; false when it is not on a canvas.
    bool TapOn(const Engine::GameObject* node);
    void PressKey(Engine::Key key);
    // Characters typed on a keyboard (UTF-8), as the window delivers them.
    void TypeText(const std::string& utf8);
    // The player closes the window.
    void CloseWindow();
    void SetFocus(bool hasFocus);
    void Pause(bool paused);

    // The forms a player sees (open, shown, not faded out), the one on top first.
    [[nodiscard]] static std::vector<Framework::UIForm*> VisibleUIForms();
    // Their asset names.
    [[nodiscard]] static std::vector<std::string> VisibleForms();
    // The first of them, or empty when none shows.
    [[nodiscard]] static std::string TopmostVisibleForm();

    [[nodiscard]] Engine::Runtime& runtime() noexcept { return *m_runtime; }
    [[nodiscard]] const std::filesystem::path& dataDir() const noexcept { return m_dataDir; }
    // Ends the run now (quit notice, destruction); the data folder stays until the harness goes.
    void Shutdown();

    // A fresh, empty temporary folder.
    static std::filesystem::path MakeTempDir(const std::string& prefix = "plinthra-test");

private:
    HarnessOptions m_options;
    std::filesystem::path m_dataDir;
    bool m_ownsDir = false;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

} // namespace Plinthra::Test
