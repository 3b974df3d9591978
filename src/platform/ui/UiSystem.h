// Runs the interface each frame: lays out the canvases for the current screen, turns the frame's pointer
// events into press, release, click and drag calls on the topmost hit node, and draws the canvases in
// sorting order. Works without a renderer (layout and pointers); installs itself into the run's frame
// loop when the first canvas is made.
#pragma once

#include "platform/core/Input.h"
#include "platform/render/Camera.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Graphic;
class Renderer;
class InputField;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    Vec3 worldPosition{};
};

class UiSystem {
public:
    // Movement in game pixels before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    // Adds the frame hooks to the current run once.
    static void Install();

    // Lays out only the subtrees marked since the last pass (see GameObject::MarkLayoutDirty).
    static void Layout();
    // Objects the layout passes have visited since the process began; a test reads it to see what a frame touched.
    [[nodiscard]] static std::uint64_t layoutVisits();
    // Every graphic under the screen point that takes pointers, topmost first.
    [[nodiscard]] static std::vector<RaycastResult> RaycastAll(Vec2 screen);
    [[nodiscard]] static GameObject* Raycast(Vec2 screen);
    static void ProcessPointers(const std::vector<InputEvent>& events);
    static void Draw(Renderer& renderer);

    // The text field being typed into, if any; typed text and Enter go there.
    static void SetFocused(InputField* field);
    [[nodiscard]] static InputField* focused();
    static void SubmitText(std::string_view utf8);
    // Typed text, Backspace and Enter of the frame, in order, to the focused field.
    static void ProcessTyping(const std::vector<InputEvent>& events);

    // Forgets pointer and focus state (a new run).
    static void Reset();
};

} // namespace Engine
