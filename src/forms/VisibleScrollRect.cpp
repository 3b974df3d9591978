/*
 * Switches list rows on and off as the content scrolls. Awake hooks the scroll callback and starts
 * a routine that collects the rows one frame later; until then the list is empty and a refresh
 * returns at once. Each refresh first hides rows by their real positions, then shows rows by the
 * positions computed from Height and Interval, so the two must match the actual layout.
 */
#include "forms/VisibleScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Korvani::Plinthra {

void VisibleScrollRect::Awake() {
    StartRoutine(InitAfterLayout());
    // The handler set earlier is kept and called first, so hooking in here does not silence it.
    auto previous = std::move(onValueChanged);
    onValueChanged = [this, previous](Engine::Vec2 position) {
        if (previous) {
            previous(position);
        }
        RefreshScrollView();
    };
}

Engine::Routine VisibleScrollRect::InitAfterLayout() {
    // One frame, so the rows stand where the content was first laid out.
    co_await Engine::NextFrame{};
    Init();
}

void VisibleScrollRect::Init() {
    _elements.clear();
    Engine::RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const Engine::GameObject* excluded = ExcludeElement.Get();
    for (Engine::GameObject* child : c->gameObject()->children()) {
        // The excluded child takes no index, so the slot numbers used in the refresh count the
        // managed rows alone.
        if (child == excluded) {
            continue;
        }
        if (Engine::RectTransform* row = Engine::RectOf(child)) {
            _elements.emplace_back(row);
        }
    }
    RefreshScrollView();
}

Engine::RectTransform* VisibleScrollRect::OwnRect() {
    if (_uiTransform.Get() == nullptr) {
        _uiTransform = Engine::RectOf(gameObject());
    }
    return _uiTransform.Get();
}

void VisibleScrollRect::RefreshScrollView() {
    Engine::RectTransform* own = OwnRect();
    Engine::RectTransform* c = content.Get();
    if (own == nullptr || c == nullptr || _elements.empty()) {
        return;
    }
    const auto height = static_cast<float>(Height);
    const auto interval = static_cast<float>(Interval);
    const float pitch = height + interval;
    const auto count = static_cast<int>(_elements.size());
    const bool alongY = ListingDirection == Direction::Vertical;
    // How far the content has scrolled, and the viewport's length, along the list.
    const float scrolled = alongY ? c->anchoredPosition().y : c->anchoredPosition().x;
    const float view = alongY ? own->size().y : own->size().x;

    for (const auto& weak : _elements) {
        Engine::RectTransform* row = weak.Get();
        if (row == nullptr) {
            continue;
        }
        const float a = alongY ? row->anchoredPosition().y : row->anchoredPosition().x;
        // A row counts as inside while part of it shows. With Height 20 and a vertical scroll of
        // 60, a row at -55 lands at 5 and stays, while one at -30 lands at 30, a full height past
        // the edge, and is hidden.
        const bool inside =
            alongY ? (-view < a + scrolled && a + scrolled < height) : (view > a + scrolled && a + scrolled > -height);
        if (!inside) {
            row->gameObject()->SetActive(false);
        }
    }

    const float first = pitch != 0 ? (alongY ? scrolled : -scrolled) / pitch : 0.0f;
    // Finds the first row that can show: with a pitch of 25, a scroll of 60 gives 2.4, so row 2.
    // The clamp comes before the cast because converting a float beyond int's range is undefined;
    // a scroll before the start gives 0.
    const int start = std::isfinite(first) ? std::max(0, static_cast<int>(std::clamp(first, -1e9f, 1e9f))) : 0;
    for (int i = start; i < count; ++i) {
        const auto fi = static_cast<float>(i);
        const bool shows = alongY ? -view < scrolled - (interval * (fi + 1) + height * fi)
                                  : view > scrolled + height * fi + interval * (fi + 1);
        if (!shows) {
            // Slots lie in order along the axis, so once one is past the far edge the rest are
            // too. With a view of 100 and a scroll of 60, rows 2 to 6 are shown and row 7 stops
            // the loop.
            break;
        }
        if (Engine::RectTransform* row = _elements[static_cast<std::size_t>(i)].Get()) {
            row->gameObject()->SetActive(true);
        }
    }
}

} // namespace Korvani::Plinthra
