// Sets a text's letters on an arc that bends down from the middle letter: letters further from the middle
// drop along the arc and tilt more.
#pragma once

#include "platform/ui/MeshEffect.h"

namespace Korvani::Plinthra {

// A letter's four vertices as read from the mesh (first to fourth: top-left, top-right, bottom-right,
// bottom-left).
struct DotModel {
    Engine::UiVertex lb;
    Engine::UiVertex lt;
    Engine::UiVertex rt;
    Engine::UiVertex rb;
};

class CurvedText : public Engine::MeshEffect {
public:
    float radius = 600.0f;
    double singleAngle = 5.0; // degrees between neighbouring letters
    float lenghOfWord = 0.0f; // width of the letter being placed

    void ModifyMesh(Engine::UiMesh& mesh) override;
};

} // namespace Korvani::Plinthra
