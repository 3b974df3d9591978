/*
 * Owns one engine runtime for the length of a test. The constructor sets process-wide switches,
 * chooses the data folder, starts the runtime and loads a scene; the destructor undoes this in
 * reverse, stopping the runtime before it resets shared services and removes the folder. Input
 * methods other than Tap and TapOn just queue events, so a test must step frames afterwards for
 * the game to react. The form queries read the live interface component and hold no state of their
 * own.
 */
#include "support/GameHarness.h"

#include "app/GameSetup.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/UIComponent.h"
#include "platform/net/Http.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <random>

namespace Plinthra::Test {
namespace fs = std::filesystem;

// create_directory returns false both for a name already taken and for an error, and either case
// tries another random name. After 100 failures it throws, so a returned folder is always one this
// call created.
fs::path GameHarness::MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            return p;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

// A failed start is recorded as a non-fatal test failure: the constructor returns early with no
// scene loaded, and the test body still runs.
GameHarness::GameHarness(HarnessOptions options) : m_options(std::move(options)) {
    Engine::Log::SetConsoleEnabled(!m_options.quietLog);
    // No request of a test may leave the machine.
    Engine::Http::SetLoopbackOnly(true);
    if (m_options.dataDir.empty()) {
        // The data folder is a child of the temporary one, which is why the destructor removes the
        // parent. A folder passed in by the caller is never owned and never removed.
        m_dataDir = MakeTempDir() / "data";
        m_ownsDir = !m_options.keepDataDir;
    } else {
        m_dataDir = m_options.dataDir;
    }
    Engine::RuntimeOptions ro;
    ro.headless = !m_options.window;
    // A window implies drawing, even when `render` is off.
    ro.render = m_options.render || m_options.window;
    ro.audio = false;
    ro.fixedDelta = m_options.fixedDelta;
    ro.dataDir = m_dataDir;
    ro.configFile = m_options.configFile;
    m_runtime = std::make_unique<Engine::Runtime>(ro);
    std::string error;
    if (!m_runtime->Init(&error)) {
        ADD_FAILURE() << "engine did not start: " << error;
        return;
    }
    if (m_options.bootGame) {
        Korvani::Plinthra::RegisterGameScenes();
    }
    // A named start scene wins over the game's launcher. With neither, the runtime runs without a
    // scene being loaded here.
    std::string scene = !m_options.startScene.empty() ? m_options.startScene
                        : m_options.bootGame          ? std::string(Korvani::Plinthra::kLauncherScene)
                                                      : std::string();
    if (!scene.empty() && !m_runtime->LoadStartScene(scene)) {
        ADD_FAILURE() << "start scene " << scene << " did not load";
    }
}

GameHarness::~GameHarness() {
    // Runs even if the test already called Shutdown, so the runtime's own Shutdown must accept a
    // second call.
    Shutdown();
    // The service kits keep per-run state (the analytics account, a running ad): each run starts afresh.
    Engine::SdkServices::SetAnalytics(nullptr);
    Engine::SdkServices::SetAttribution(nullptr);
    Engine::SdkServices::SetCrashReporting(nullptr);
    Engine::SdkServices::SetAdMediation(nullptr);
    Engine::WallClock::Reset();
    Engine::Device::ClearOverrides();
    Engine::Log::SetConsoleEnabled(true);
    if (m_ownsDir) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(m_dataDir.parent_path(), ec);
    }
}

// The runtime object is kept after it is shut down, so runtime() still refers to a live object
// until the harness is destroyed.
void GameHarness::Shutdown() {
    if (m_runtime) {
        m_runtime->Shutdown();
    }
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_runtime->Frame();
    }
}

// Runs a frame before the first check, so a condition that already holds still costs one frame,
// and a `maxFrames` of 0 returns false without checking.
bool GameHarness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        m_runtime->Frame();
        if (condition()) {
            return true;
        }
    }
    return false;
}

void GameHarness::StepSeconds(float seconds) {
    // Rounds to the nearest frame count with a minimum of one: at 1/60, 0.5 s gives 30 frames, and
    // 0.001 s rounds to 0 and is raised to 1.
    int frames = static_cast<int>(seconds / m_options.fixedDelta + 0.5f);
    Step(frames < 1 ? 1 : frames);
}

namespace {
// The id tells pointers apart, so a press, its moves and its release must carry the same one.
void QueuePointer(Engine::InputEvent::Type type, float x, float y, int id) {
    Engine::InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.pointerId = id;
    Engine::Input::Queue(e);
}
} // namespace

void GameHarness::PointerDown(float x, float y, int id) {
    QueuePointer(Engine::InputEvent::Type::PointerDown, x, y, id);
}
void GameHarness::PointerMove(float x, float y, int id) {
    QueuePointer(Engine::InputEvent::Type::PointerMove, x, y, id);
}
void GameHarness::PointerUp(float x, float y, int id) {
    QueuePointer(Engine::InputEvent::Type::PointerUp, x, y, id);
}

// The frame in between lets the game see the press before the release arrives.
void GameHarness::Tap(float x, float y) {
    PointerDown(x, y);
    Step();
    PointerUp(x, y);
    Step();
}

// Down and up are queued together without a frame between them, unlike Tap; the caller steps
// afterwards.
void GameHarness::PressKey(Engine::Key key) {
    Engine::InputEvent e;
    e.type = Engine::InputEvent::Type::KeyDown;
    e.key = key;
    Engine::Input::Queue(e);
    e.type = Engine::InputEvent::Type::KeyUp;
    Engine::Input::Queue(e);
}

// Looks for the nearest canvas on the node or above it, then uses the root canvas's view to turn
// world corners into screen points. True means only that the tap was sent: a form lying over that
// point may receive it instead.
bool GameHarness::TapOn(const Engine::GameObject* node) {
    const auto* rect = node != nullptr ? node->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::Canvas* canvas = nullptr;
    for (const Engine::GameObject* o = node; o != nullptr && canvas == nullptr; o = o->parent()) {
        canvas = o->GetComponent<Engine::Canvas>();
    }
    if (rect == nullptr || canvas == nullptr) {
        return false;
    }
    Engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Engine::CameraView view = canvas->rootCanvas()->view();
    // Corners 0 and 2 must be diagonal opposites for their midpoint to be the middle: (100, 200)
    // and (300, 260) give a tap at (200, 230).
    const Engine::Vec2 a = view.WorldToScreen(corners[0]);
    const Engine::Vec2 b = view.WorldToScreen(corners[2]);
    Tap((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    return true;
}

void GameHarness::TypeText(const std::string& utf8) {
    Engine::InputEvent e;
    e.type = Engine::InputEvent::Type::Text;
    e.text = utf8;
    Engine::Input::Queue(e);
}

void GameHarness::CloseWindow() {
    Engine::InputEvent e;
    e.type = Engine::InputEvent::Type::Quit;
    Engine::Input::Queue(e);
}

std::vector<Framework::UIForm*> GameHarness::VisibleUIForms() {
    std::vector<Framework::UIForm*> shown;
    auto* ui = Framework::Components::Get<Framework::UIComponent>();
    if (ui == nullptr) {
        return shown;
    }
    // Groups come deepest first and forms top-most first within a group: the draw order reversed.
    for (Framework::UIForm* form : ui->GetAllLoadedUIForms()) {
        const Framework::UIFormLogic* logic = form->Logic();
        const Engine::GameObject* object = form->gameObject();
        if (logic == nullptr || !logic->Visible() || object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        // A form can be active and still be faded out; below 2 percent opacity it counts as
        // hidden.
        if (Engine::CanvasGroup::Resolve(object).alpha < 0.02f) {
            continue;
        }
        shown.push_back(form);
    }
    return shown;
}

std::vector<std::string> GameHarness::VisibleForms() {
    std::vector<std::string> names;
    for (const Framework::UIForm* form : VisibleUIForms()) {
        names.push_back(form->UIFormAssetName());
    }
    return names;
}

// Relies on VisibleUIForms keeping the top form first.
std::string GameHarness::TopmostVisibleForm() {
    std::vector<std::string> shown = VisibleForms();
    return shown.empty() ? std::string() : shown.front();
}

void GameHarness::SetFocus(bool hasFocus) {
    Engine::InputEvent e;
    e.type = hasFocus ? Engine::InputEvent::Type::FocusGained : Engine::InputEvent::Type::FocusLost;
    Engine::Input::Queue(e);
}

void GameHarness::Pause(bool paused) {
    Engine::InputEvent e;
    e.type = paused ? Engine::InputEvent::Type::Paused : Engine::InputEvent::Type::Resumed;
    Engine::Input::Queue(e);
}

} // namespace Plinthra::Test
