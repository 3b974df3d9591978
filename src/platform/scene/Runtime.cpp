/*
 * Drives one run of the game from setup to teardown. Init claims the single current-run slot,
 * resets the engine's process-wide state and creates the renderer and audio. Run then calls Frame
 * repeatedly, and each Frame takes time, input, world passes, hooks, drawing and deferred
 * destruction in a fixed order. A quit request is acted on at the frame's end, when focus loss and
 * quit are broadcast while the world still exists. Shutdown takes the same quit road before it
 * empties the world and releases the devices.
 */
#include "platform/scene/Runtime.h"

#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/net/Http.h"
#include "platform/render/Renderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/World.h"
#include "platform/timer/FramePacer.h"
#include "platform/timer/Timers.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>

namespace Engine {
namespace {
Runtime* g_current = nullptr;
std::uint64_t g_session = 0;
constexpr int kMaxFixedStepsPerFrame = 10;
constexpr double kMaxFramesPerSecond = 60.0;
} // namespace

Runtime::Runtime(RuntimeOptions options) : m_options(std::move(options)) {}

Runtime::~Runtime() {
    Shutdown();
}

Runtime* Runtime::Current() noexcept {
    return g_current;
}
std::uint64_t Runtime::Session() noexcept {
    return g_session;
}

// One run may be current at a time. A failed data folder or renderer gives the slot back, so a
// later run can still initialise; m_initialised isn't set then, which makes Frame and Shutdown do
// nothing.
bool Runtime::Init(std::string* error) {
    std::string local;
    if (error == nullptr) {
        error = &local;
    }
    if (g_current != nullptr && g_current != this) {
        *error = "another run is still going";
        return false;
    }
    // Counted before the steps below can fail, so a failed Init also uses up a session number.
    ++g_session;
    g_current = this;
    Time::Reset();
    Input::Reset();
    Application::Reset();
    Application::SetHeadless(m_options.headless);
    Screen::Reset();
    Screen::SetSize(m_options.width, m_options.height);
    Routines::Clear();
    Timers::Clear();
    World::Get().Clear();

    if (!m_options.assetDir.empty()) {
        DataFolder::SetAssetPath(m_options.assetDir);
    }
    if (!DataFolder::Init(m_options.dataDir, error)) {
        g_current = nullptr;
        return false;
    }
    Prefs::Load();
    Log::Info("Engine", "data folder " + DataFolder::Path().string() + " (the save, the settings and the logs)");

    if (m_options.render || !m_options.headless) {
        RendererOptions ro;
        ro.headless = m_options.headless;
        ro.width = m_options.width;
        ro.height = m_options.height;
        m_renderer = Renderer::Create(ro, error);
        if (!m_renderer) {
            g_current = nullptr;
            return false;
        }
    }
    AudioOptions ao;
    ao.forceNull = !m_options.audio;
    m_audio = Audio::Create(ao);
    // The first real-time frame measures from here, so its delta leaves out the setup above.
    m_lastTicks = SDL_GetPerformanceCounter();
    m_initialised = true;
    m_quitting = false;
    m_shutDown = false;
    m_hasFocus = true;
    return true;
}

bool Runtime::LoadStartScene(const std::string& name) {
    return World::Get().LoadSceneImmediate(name);
}

int Runtime::AddHook(FramePhase phase, Hook hook, int order) {
    int token = m_nextHook++;
    m_hooks.push_back({token, phase, order, std::move(hook)});
    // Stable, so hooks equal in phase and order keep the order they were added in: orders 0, 5, 0
    // run as first, third, second.
    std::stable_sort(m_hooks.begin(), m_hooks.end(), [](const HookEntry& a, const HookEntry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    return token;
}

void Runtime::RemoveHook(int token) {
    std::erase_if(m_hooks, [token](const HookEntry& h) { return h.token == token; });
}

void Runtime::RunHooks(FramePhase phase) {
    // Works on copies, so a hook may add or remove hooks without upsetting the loop. One added now
    // waits for the phase's next run, and one removed now by an earlier hook still runs this time.
    std::vector<Hook> hooks;
    for (const auto& h : m_hooks) {
        if (h.phase == phase) {
            hooks.push_back(h.hook);
        }
    }
    for (auto& h : hooks) {
        h();
    }
}

void Runtime::HandleEvents() {
    if (m_renderer) {
        std::vector<InputEvent> events;
        m_renderer->PollEvents(events);
        for (const auto& e : events) {
            Input::Queue(e);
        }
    }
    Input::BeginFrame();
    World& world = World::Get();
    for (const auto& e : Input::FrameEvents()) {
        switch (e.type) {
        case InputEvent::Type::FocusGained:
            m_hasFocus = true;
            world.BroadcastFocus(true);
            break;
        case InputEvent::Type::FocusLost:
            m_hasFocus = false;
            world.BroadcastFocus(false);
            break;
        case InputEvent::Type::Paused:
            world.BroadcastPause(true);
            break;
        case InputEvent::Type::Resumed:
            world.BroadcastPause(false);
            break;
        case InputEvent::Type::Quit:
            Application::Quit();
            break;
        default:
            break;
        }
    }
}

void Runtime::Frame() {
    if (!m_initialised || m_shutDown) {
        return;
    }
    float dt = m_options.fixedDelta;
    if (dt <= 0) {
        std::uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(static_cast<double>(now - m_lastTicks) /
                                static_cast<double>(SDL_GetPerformanceFrequency()));
        m_lastTicks = now;
    }
    Time::BeginFrame(dt);
    HandleEvents();

    World& world = World::Get();
    // Finished transfers call back at the start of the frame, on the main thread.
    Http::Poll();
    RunHooks(FramePhase::EarlyUpdate);
    world.RunStarts();

    // Frame time is saved up and spent in whole steps, the rest carrying over. If the step were
    // 0.02 s, a 0.05 s frame would run two steps and keep 0.01 s.
    m_fixedAccumulator += Time::deltaTime();
    int steps = 0;
    while (m_fixedAccumulator >= Time::kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        Time::SetInFixedStep(true);
        world.RunFixedUpdate();
        RunHooks(FramePhase::FixedStep);
        Time::SetInFixedStep(false);
        m_fixedAccumulator -= Time::kFixedDeltaTime;
        ++steps;
    }
    // After a long stall the backlog is dropped, not chased: a delta worth 25 steps runs 10 and
    // forgets 15. Otherwise slow steps would lengthen the next delta and call for still more
    // steps.
    if (steps == kMaxFixedStepsPerFrame) {
        m_fixedAccumulator = 0;
    }

    world.RunUpdate();
    Routines::Tick();
    Timers::Tick();
    RunHooks(FramePhase::PreLateUpdate);
    world.RunLateUpdate();

    m_lastFrameDrawn = false;
    // Nobody sees a hidden or minimised window's frames.
    if ((m_options.drawEveryFrame && IsShown()) || m_drawRequested) {
        Draw();
    }

    RunHooks(FramePhase::EndOfFrame);
    world.EndOfFrame();
    Prefs::SaveIfDirty();
    // Checked last, so the frame in which the quit is asked for still completes its updates,
    // destruction and save.
    if (Application::IsQuitRequested()) {
        Quit();
    }
}

void Runtime::Draw() {
    if (!m_renderer) {
        return;
    }
    // A frame asked for (the one a screenshot shows) goes to the screen even when it looks like the last.
    if (m_drawRequested) {
        m_renderer->Invalidate();
    }
    // Cleared before the Render hooks, so a RequestDraw made by one of them holds for the next
    // frame.
    m_drawRequested = false;
    m_renderer->BeginFrame(Color{18, 22, 40, 255});
    RunHooks(FramePhase::Render);
    m_renderer->EndFrame();
    m_lastFrameDrawn = true;
}

void Runtime::Quit() {
    if (m_quitting) {
        return;
    }
    // Set before the broadcasts, so a Shutdown or repeated request after a quit doesn't tell the
    // behaviours twice.
    m_quitting = true;
    // A phone app always loses focus before it ends, and the game saves on that road; a desktop window that
    // closes, the quit dialog and the end of a run of N frames take it too.
    if (m_hasFocus) {
        m_hasFocus = false;
        World::Get().BroadcastFocus(false);
    }
    World::Get().BroadcastQuit();
}

int Runtime::Run(int maxFrames) {
    // Only a window that takes real time is paced; headless runs and fixed steps go as fast as they can.
    FramePacer::Sources sources = FramePacer::RealTime();
    sources.waitForEvents = [this](FramePacer::Clock::duration wait) {
        if (m_renderer) {
            m_renderer->WaitForEvents(
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
        }
    };
    FramePacer pacer(!m_options.headless && m_options.fixedDelta <= 0, kMaxFramesPerSecond, std::move(sources));
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        // With maxFrames 3 this matches at frame 2; a negative limit never matches, as frame + 1
        // is at least 1.
        if (frame + 1 == maxFrames) {
            RequestDraw(); // the last frame is the one a screenshot shows
        }
        Frame();
        if (m_quitting) {
            break;
        }
        pacer.EndFrame(IsShown());
    }
    return 0;
}

bool Runtime::IsShown() const noexcept {
    return !m_renderer || m_renderer->IsShown();
}

bool Runtime::SaveScreenshot(const std::filesystem::path& file) {
    if (!m_renderer) {
        Log::Error("Engine", "no renderer: cannot write a screenshot");
        return false;
    }
    if (!m_lastFrameDrawn && m_initialised) {
        Draw();
    }
    return m_renderer->SaveScreenshot(file);
}

void Runtime::Shutdown() {
    if (!m_initialised || m_shutDown) {
        return;
    }
    // The order matters: behaviours hear the quit before the world is cleared, and their destroy
    // callbacks run while the renderer, audio and Current() are still there. Preferences are saved
    // after that, so changes made in those callbacks are kept.
    Quit();
    Http::CancelAll();
    World::Get().Clear();
    Routines::Clear();
    Timers::Clear();
    Prefs::SaveIfDirty();
    m_hooks.clear();
    m_audio.reset();
    m_renderer.reset();
    m_shutDown = true;
    m_initialised = false;
    if (g_current == this) {
        g_current = nullptr;
    }
}

} // namespace Engine
