// A scroll view over a list of rows that keeps only the rows inside its viewport active, so long lists cost
// only what shows. The rows are taken once, a frame after creation, from the content's children.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

#include <vector>

namespace Korvani::Plinthra {

enum class Direction { Horizontal = 0, Vertical = 1 };

class VisibleScrollRect : public Engine::ScrollView {
public:
    Engine::WeakRef<Engine::GameObject> ExcludeElement; // a child of the content that is never managed
    Direction ListingDirection = Direction::Vertical;
    int Height = 20; // a row's size along the axis
    int Interval = 5;

    void Awake() override;
    // Activates the rows that fall in the viewport and deactivates the others.
    void RefreshScrollView();

    [[nodiscard]] const std::vector<Engine::WeakRef<Engine::RectTransform>>& elements() const noexcept {
        return _elements;
    }

private:
    Engine::Routine InitAfterLayout();
    void Init();
    [[nodiscard]] Engine::RectTransform* OwnRect();

    std::vector<Engine::WeakRef<Engine::RectTransform>> _elements;
    Engine::WeakRef<Engine::RectTransform> _uiTransform;
};

} // namespace Korvani::Plinthra
