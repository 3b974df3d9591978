/*
 * Records the screen's size, safe area, orientation and related settings in one shared struct,
 * without locking or range checks. The setters only store values for the getters to return.
 */
#include "platform/core/Screen.h"

namespace Engine {
namespace {
struct State {
    int width = 540;
    int height = 960;
    ScreenRect safe{0, 0, 540, 960};
    bool safeSet = false;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool autorotatePortrait = false;
    bool neverSleep = false;
};
State g;
} // namespace

int Screen::width() noexcept {
    return g.width;
}
int Screen::height() noexcept {
    return g.height;
}
ScreenRect Screen::safeArea() noexcept {
    // Until an area is set, it follows the current size: after SetSize(1080, 1920) the result is
    // 0, 0, 1080, 1920. Once set, it stays as given even if the size changes.
    return g.safeSet ? g.safe : ScreenRect{0, 0, static_cast<float>(g.width), static_cast<float>(g.height)};
}
ScreenOrientation Screen::orientation() noexcept {
    return g.orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) noexcept {
    g.orientation = orientation;
}
void Screen::SetAutorotateToPortrait(bool allowed) noexcept {
    g.autorotatePortrait = allowed;
}
bool Screen::autorotateToPortrait() noexcept {
    return g.autorotatePortrait;
}
void Screen::SetSleepTimeoutNever(bool never) noexcept {
    g.neverSleep = never;
}
void Screen::SetSize(int width, int height) noexcept {
    g.width = width;
    g.height = height;
}
void Screen::SetSafeArea(const ScreenRect& area) noexcept {
    g.safe = area;
    g.safeSet = true;
}
void Screen::Reset() noexcept {
    // The defaults come from the initialisers in State, so a new field needs one there.
    g = State{};
}

} // namespace Engine
