/*
 * Collects input events in a locked queue and hands them over as one batch in BeginFrame, which
 * also folds them into a pointer state. The queries read that batch and state without a lock, so
 * they belong on the thread that runs BeginFrame.
 */
#include "platform/core/Input.h"

#include <mutex>

namespace Engine {
namespace {
std::mutex g_queueMutex;
std::vector<InputEvent> g_queue;
std::vector<InputEvent> g_frame;
bool g_pointerDown = false;
float g_pointerX = 0.0f;
float g_pointerY = 0.0f;
} // namespace

void Input::Queue(const InputEvent& event) {
    std::lock_guard lock(g_queueMutex);
    g_queue.push_back(event);
}

const std::vector<InputEvent>& Input::FrameEvents() noexcept {
    return g_frame;
}

bool Input::GetKeyDown(Key key) noexcept {
    for (const auto& e : g_frame) {
        if (e.type == InputEvent::Type::KeyDown && e.key == key) {
            return true;
        }
    }
    return false;
}

bool Input::IsPointerDown() noexcept {
    return g_pointerDown;
}
float Input::PointerX() noexcept {
    return g_pointerX;
}
float Input::PointerY() noexcept {
    return g_pointerY;
}

void Input::BeginFrame() {
    {
        std::lock_guard lock(g_queueMutex);
        // After the swap g_queue holds the previous batch, which the clear drops. Events queued
        // from here on wait for the next BeginFrame.
        g_frame.swap(g_queue);
        g_queue.clear();
    }
    // Events apply in order, so a press and release within one batch leave IsPointerDown false,
    // while FrameEvents still shows both.
    for (const auto& e : g_frame) {
        switch (e.type) {
        case InputEvent::Type::PointerDown:
            g_pointerDown = true;
            g_pointerX = e.x;
            g_pointerY = e.y;
            break;
        case InputEvent::Type::PointerUp:
            g_pointerDown = false;
            g_pointerX = e.x;
            g_pointerY = e.y;
            break;
        case InputEvent::Type::PointerMove:
            g_pointerX = e.x;
            g_pointerY = e.y;
            break;
        default:
            break;
        }
    }
}

void Input::Reset() {
    std::lock_guard lock(g_queueMutex);
    g_queue.clear();
    g_frame.clear();
    g_pointerDown = false;
    g_pointerX = g_pointerY = 0.0f;
}

} // namespace Engine
