/*
 * Drives a run to the map by queuing pointer events from a hook at the end of each frame. The hook
 * first looks whether the map is open and quits if so. Otherwise it releases a press made the
 * frame before, counts down a pause, or looks for the login button and presses it. Each frame
 * takes one of these steps, and the state between frames lives in Progress.
 */
#include "app/PlayToTheMap.h"

#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "frame/procedure/ProcedureMain.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/LoginForm.h"

#include <memory>
#include <optional>

namespace Korvani::Plinthra {
namespace {

// Frames between two presses when the first did not lead on (the button still fading in).
constexpr int kRetryFrames = 30;

// The middle of the node on the screen, when the node is what a finger there would meet.
std::optional<Engine::Vec2> PressPoint(Engine::GameObject* node) {
    auto* rect = node != nullptr ? node->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::Canvas* canvas = nullptr;
    // Climbs from the node itself to the nearest Canvas above it.
    for (Engine::GameObject* o = node; o != nullptr && canvas == nullptr; o = o->parent()) {
        canvas = o->GetComponent<Engine::Canvas>();
    }
    if (rect == nullptr || canvas == nullptr) {
        return std::nullopt;
    }
    Engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Engine::CameraView view = canvas->rootCanvas()->view();
    // Corners 0 and 2 serve as a diagonal: (100, 200) and (300, 260) give the middle (200, 230).
    const Engine::Vec2 a = view.WorldToScreen(corners[0]);
    const Engine::Vec2 b = view.WorldToScreen(corners[2]);
    const Engine::Vec2 middle{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    // The topmost hit may be a child of the button, such as its label, so the parents are searched
    // too. If something else covers the button, the climb never meets it and no point is returned.
    for (const Engine::GameObject* hit = Engine::UiSystem::Raycast(middle); hit != nullptr; hit = hit->parent()) {
        if (hit == node) {
            return middle;
        }
    }
    return std::nullopt;
}

void Pointer(Engine::InputEvent::Type type, Engine::Vec2 at) {
    Engine::InputEvent e;
    e.type = type;
    e.x = at.x;
    e.y = at.y;
    Engine::Input::Queue(e);
}

struct Progress {
    std::optional<Engine::Vec2> pressed; // released on the next frame
    int wait = 0;
};

} // namespace

void PlayToTheMap(Engine::Runtime& runtime) {
    // The hook outlives this call, so it shares ownership of the state.
    auto progress = std::make_shared<Progress>();
    runtime.AddHook(Engine::FramePhase::EndOfFrame, [progress] {
        if (ProcedureMain::IsInMain() && UIExtension::GetUIForm(GameEntry::UI, UIFormId::MainForm) != nullptr) {
            Engine::Application::Quit();
            return;
        }
        if (progress->pressed) {
            Pointer(Engine::InputEvent::Type::PointerUp, *progress->pressed);
            progress->pressed.reset();
            // After a release in frame N, frames N+1 to N+30 only count down, and N+31 looks at
            // the button again.
            progress->wait = kRetryFrames;
            return;
        }
        if (progress->wait > 0) {
            --progress->wait;
            return;
        }
        // The cast gives null for a missing form as well, so the hook just waits until the login
        // screen is there.
        auto* login = dynamic_cast<LoginForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::LoginForm));
        Engine::Button* play = login != nullptr ? login->loginBtn() : nullptr;
        if (play == nullptr || !play->interactable) {
            return;
        }
        if (const auto at = PressPoint(play->gameObject())) {
            Pointer(Engine::InputEvent::Type::PointerDown, *at);
            progress->pressed = at;
        }
    });
}

} // namespace Korvani::Plinthra
