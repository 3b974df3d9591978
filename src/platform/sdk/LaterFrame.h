// Delivers a vendor-SDK callback on a later frame than the one that asked, never inside the asking call,
// as the real SDKs answer from their own event loops.
#pragma once

#include <functional>

namespace Engine {

class LaterFrame {
public:
    // Runs `action` on the first frame at least `frames` (1 or more) after the current one; dropped when
    // the run ends first.
    static void Post(std::function<void()> action, int frames = 1);
};

} // namespace Engine
