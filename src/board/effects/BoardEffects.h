// The template component types of the board's effects ("BubbleScore", "Smoke", ...). Their picture and text
// fields name nodes of the template: {"type": "BubbleScore", "text": "Text"}; "" is the node itself.
#pragma once

namespace Korvani::Plinthra {

class BoardEffects {
public:
    // Once per run; later calls do nothing.
    static void RegisterTemplateTypes();
};

} // namespace Korvani::Plinthra
