// The widgets of a dialog that asks a yes-or-no question: "Ani" scales in, and under "Ani/Bg" a title, a tip,
// a pulsing OK and No and a close button. The having-fun prompt and its two answers share this layout.
#pragma once

#include "platform/scene/Object.h"

namespace Engine {
class Button;
class GameObject;
class TemplateInstance;
} // namespace Engine

namespace Korvani::Plinthra {

struct AnswerDialog {
    struct Texts {
        int title;
        int tip;
        int no;
        int ok;
    };

    // Finds the widgets, sets their captions and starts the two answers' standby pulse; false without refs.
    bool Bind(Engine::TemplateInstance* refs, const Texts& texts);

    Engine::WeakRef<Engine::GameObject> aniNode;
    Engine::WeakRef<Engine::Button> okBtn;
    Engine::WeakRef<Engine::Button> noBtn;
    Engine::WeakRef<Engine::Button> closeBtn;
};

} // namespace Korvani::Plinthra
