// Input events in game pixels (the 540x960 portrait frame), queued by the window or by a test script
// and handed to the frame that consumes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class Key : std::uint8_t { None, Back, Enter, Space, Backspace, FullScreen, Other };

struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        FocusGained,
        FocusLost,
        Paused,
        Resumed,
        Quit,
        Text, // typed characters, in `text`
    };
    Type type = Type::PointerMove;
    float x = 0.0f; // game pixels, origin top-left
    float y = 0.0f;
    int pointerId = 0;
    Key key = Key::None;
    std::string text; // UTF-8, for Text
};

// What the current frame sees: the events delivered to it and the pointer state after them.
class Input {
public:
    static void Queue(const InputEvent& event);
    static const std::vector<InputEvent>& FrameEvents() noexcept;
    [[nodiscard]] static bool GetKeyDown(Key key) noexcept;
    [[nodiscard]] static bool IsPointerDown() noexcept;
    [[nodiscard]] static float PointerX() noexcept;
    [[nodiscard]] static float PointerY() noexcept;

    // The frame loop moves the queue into the frame; nothing else calls these.
    static void BeginFrame();
    static void Reset();
};

} // namespace Engine
