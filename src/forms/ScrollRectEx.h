// Lets a scroll view sit inside another one that scrolls the other way: sideways drags go to one of them,
// up-and-down drags to the other, and only one of the two is enabled while a drag lasts.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollView.h"

namespace Korvani::Plinthra {

class ScrollRectEx : public Engine::Behaviour,
                     public Engine::BeginDragHandler,
                     public Engine::DragHandler,
                     public Engine::EndDragHandler {
public:
    Engine::WeakRef<Engine::ScrollView> anotherScrollRect; // the outer view
    Engine::WeakRef<Engine::ScrollView> thisScrollRect;    // the view on the same object
    bool isHorizontal = false;

    void Init(Engine::ScrollView* parentScroll);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    // While there is an outer view this component hands the drags to both views itself.
    void TakeDrags(bool take);
};

} // namespace Korvani::Plinthra
