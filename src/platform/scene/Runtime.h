// The engine's frame loop: input, first-frame calls, physics steps, updates, routines, timers, late
// updates, rendering, and end-of-frame destruction and scene loads, in that order, on the main thread.
// One Runtime is one run of the game; tests make several in a row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Renderer;
class Audio;

struct RuntimeOptions {
    bool headless = true;
    bool render = true;               // headless runs may skip drawing entirely
    bool drawEveryFrame = true;       // false: only frames asked for with RequestDraw are drawn
    bool audio = true;                // false forces the silent backend
    float fixedDelta = 0.0f;          // > 0: every frame advances exactly this much (repeatable runs)
    std::filesystem::path dataDir;    // empty: the platform's preference folder
    std::filesystem::path assetDir;   // empty: assets beside the executable
    std::filesystem::path configFile; // empty: the shipped configuration
    int width = 540;
    int height = 960;
};

enum class FramePhase { EarlyUpdate, FixedStep, PreLateUpdate, Render, EndOfFrame };

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Sets up the data folder, the stored preferences, the renderer and audio. On failure fills `error`.
    [[nodiscard]] bool Init(std::string* error);
    // Loads the first scene; its objects are made at once.
    bool LoadStartScene(const std::string& name);
    void Frame();
    // Runs frames until the game quits or `maxFrames` have run (negative: no limit). Returns the exit code.
    // A window that takes real time runs at most 60 frames a second and, hidden, waits for its events.
    // However the run ends (quit request, closed window, frame limit, Shutdown), a focused game first loses
    // focus, then hears the quit.
    int Run(int maxFrames = -1);
    void Shutdown();

    [[nodiscard]] Renderer* renderer() const noexcept { return m_renderer.get(); }
    [[nodiscard]] Audio* audio() const noexcept { return m_audio.get(); }
    [[nodiscard]] const RuntimeOptions& options() const noexcept { return m_options; }
    // Writes the last frame drawn; a frame not drawn yet is drawn first.
    [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& file);
    // Draws the next frame even when not every frame is drawn (the one a screenshot will show).
    void RequestDraw() noexcept { m_drawRequested = true; }

    // Hooks of platform systems and the game's drawing; lower order runs first within a phase.
    using Hook = std::function<void()>;
    int AddHook(FramePhase phase, Hook hook, int order = 0);
    void RemoveHook(int token);

    [[nodiscard]] static Runtime* Current() noexcept;
    // Counts runs in this process; per-run state elsewhere compares against it.
    [[nodiscard]] static std::uint64_t Session() noexcept;
    [[nodiscard]] bool isQuitting() const noexcept { return m_quitting; }

private:
    void RunHooks(FramePhase phase);
    void Draw();
    void HandleEvents();
    void Quit();
    [[nodiscard]] bool IsShown() const noexcept;

    RuntimeOptions m_options;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<Audio> m_audio;
    struct HookEntry {
        int token;
        FramePhase phase;
        int order;
        Hook hook;
    };
    std::vector<HookEntry> m_hooks;
    int m_nextHook = 1;
    double m_fixedAccumulator = 0;
    std::uint64_t m_lastTicks = 0;
    bool m_drawRequested = false;
    bool m_lastFrameDrawn = false;
    bool m_initialised = false;
    bool m_quitting = false;
    bool m_shutDown = false;
    bool m_hasFocus = true;
};

} // namespace Engine
