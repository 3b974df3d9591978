/*
 * Bends a straight text by rewriting its mesh one letter, four vertices, at a time. Each quad is
 * turned about its own centre and then moved to its place on the circle.
 */
#include "forms/CircleText.h"

#include <cmath>
#include <numbers>

namespace Korvani::Plinthra {

void CircleText::ModifyMesh(Engine::UiMesh& mesh) {
    // A radius of 0 must stop here, as the angle below divides by it.
    if (!isActiveAndEnabled() || radius == 0 || mesh.currentVertCount() < 4) {
        return;
    }
    const auto r = static_cast<float>(radius);
    Engine::UiVertex quad[4];
    for (int first = 0; first + 3 < mesh.currentVertCount(); first += 4) {
        for (int k = 0; k < 4; ++k) {
            mesh.PopulateUIVertex(quad[k], first + k);
        }
        const Engine::Vec3 c = (quad[0].position + quad[2].position) * 0.5f;
        // The arc distance from the top of the circle is the letter's distance from the middle.
        const float theta = std::numbers::pi_v<float> * 0.5f - spaceCoff * c.x / r;
        // With radius 100, factor 1 and a letter at x = 50, theta is pi/2 - 0.5, so the letter
        // turns 0.5 radians clockwise and lands near x = 47.9, 12.2 lower.
        const float turn = theta - std::numbers::pi_v<float> * 0.5f;
        const float cs = std::cos(turn);
        const float sn = std::sin(turn);
        for (int k = 0; k < 4; ++k) {
            const Engine::Vec3 p = quad[k].position - c;
            Engine::Vec3 q{p.x * cs - p.y * sn, p.x * sn + p.y * cs, p.z};
            q.x += r * std::cos(theta);
            q.y += r * std::sin(theta);
            // Taking r off puts the circle's top at the letter's own height, so a letter at x = 0
            // does not move.
            q.y = c.y + (q.y - r);
            quad[k].position = q;
            mesh.SetUIVertex(quad[k], first + k);
        }
    }
}

} // namespace Korvani::Plinthra
