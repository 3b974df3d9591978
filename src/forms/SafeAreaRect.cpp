/*
 * Fits a panel by moving its upper anchor corner to a share of the screen that depends on the
 * orientation. ComputeSafeArea returns fractions, not pixels, and ApplySafeArea reads only width
 * and height, as the anchor's x and y. Awake fits first, and Update fits again when the
 * orientation differs from the stored one.
 */
#include "forms/SafeAreaRect.h"

namespace Korvani::Plinthra {
namespace {

bool IsZero(const Engine::ScreenRect& r) {
    return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0;
}

} // namespace

Engine::RectTransform* SafeAreaRect::Rect() {
    if (_rect.Get() == nullptr) {
        _rect = Engine::RectOf(gameObject());
    }
    return _rect.Get();
}

void SafeAreaRect::Awake() {
    // An area set beforehand is applied as it stands; only an all-zero one is computed.
    if (IsZero(cacheSafeArea)) {
        cacheSafeArea = ComputeSafeArea();
    }
    ApplySafeArea(cacheSafeArea);
}

void SafeAreaRect::Start() {
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
    Engine::Screen::SetAutorotateToPortrait(true);
}

void SafeAreaRect::Update() {
    // The four orientation cases in ComputeSafeArea store the new value, which keeps this from
    // running again until the next turn.
    if (screenOrientation != Engine::Screen::orientation()) {
        cacheSafeArea = ComputeSafeArea();
        ApplySafeArea(cacheSafeArea);
    }
}

Engine::ScreenRect SafeAreaRect::ComputeSafeArea() {
    const auto w = static_cast<float>(Engine::Screen::width());
    const auto h = static_cast<float>(Engine::Screen::height());
    const float safe = Engine::Screen::safeArea().height;
    const Engine::ScreenOrientation now = Engine::Screen::orientation();
    // Both sizes serve as divisors below, so without them the full area is returned and the stored
    // orientation is left alone.
    if (w <= 0 || h <= 0) {
        return {0, 0, 1, 1};
    }
    switch (now) {
    case Engine::ScreenOrientation::Portrait:
    case Engine::ScreenOrientation::PortraitUpsideDown: {
        screenOrientation = now;
        // Half of the unsafe height comes off the top.
        const float y = (safe + (h - safe) * 0.5f) / h;
        return {0, y, 1, y};
    }
    case Engine::ScreenOrientation::LandscapeLeft:
        screenOrientation = now;
        return {safe / w, 0, 1, 1};
    case Engine::ScreenOrientation::LandscapeRight:
        screenOrientation = now;
        return {0, 0, 1 - safe / w, 1};
    default:
        return {0, 0, 1, 1};
    }
}

void SafeAreaRect::ApplySafeArea(const Engine::ScreenRect& area) {
    if (Engine::RectTransform* rt = Rect()) {
        rt->SetAnchorMax({area.width, area.height});
    }
}

} // namespace Korvani::Plinthra
