/*
 * Lays letters on an arc by moving and tilting each quad on its own. A letter's count of places
 * from the middle gives an angle, the angle gives a chord of the circle, and the chord gives the
 * shift across and down. The corners are then pushed round to tilt the letter.
 */
#include "forms/CurvedText.h"

#include <cmath>
#include <numbers>

namespace Korvani::Plinthra {

void CurvedText::ModifyMesh(Engine::UiMesh& mesh) {
    if (!isActiveAndEnabled() || mesh.currentVertCount() < 4) {
        return;
    }
    const int n = mesh.currentVertCount() / 4;
    // Five letters give 2, the true middle; four give 1, the left of the middle pair.
    const int mid = (n - 1) / 2;
    DotModel model;
    for (int i = 0; i < n; ++i) {
        const int first = i * 4;
        mesh.PopulateUIVertex(model.lb, first);
        mesh.PopulateUIVertex(model.lt, first + 1);
        mesh.PopulateUIVertex(model.rt, first + 2);
        mesh.PopulateUIVertex(model.rb, first + 3);
        // By the vertex order these two are the bottom corners, whatever their names say, so the
        // difference is the letter's width.
        lenghOfWord = std::abs(model.rb.position.x - model.rt.position.x);

        const int k = mid - i;
        const double theta = singleAngle * k * std::numbers::pi / 180.0;
        const double s = std::sin(theta / 2);
        const double co = std::cos(theta / 2);
        // With radius 600 and 5 degrees, the letter left of the middle (k = 1) has a chord of
        // about 52.3, so dx is -52 and dy is -2. For k = -1 dx is +52 and dy stays -2.
        const double chord = 2 * s * radius;
        // Whole units, halves to even, so letters land on the same spots every rebuild.
        const auto dx = static_cast<float>(-std::nearbyint(co * chord));
        const auto dy = static_cast<float>(-std::abs(std::nearbyint(s * chord)));

        Engine::UiVertex v[4];
        for (int c = 0; c < 4; ++c) {
            mesh.PopulateUIVertex(v[c], first + c);
            // k letter widths take the letter back to the middle of the row; dx then moves it out
            // along the arc.
            v[c].position.x += static_cast<float>(k) * lenghOfWord + dx;
            v[c].position.y += dy;
        }
        const Engine::Vec3 centre = (v[0].position + v[2].position) * 0.5f;
        const Engine::Vec3 half = v[0].position - centre;
        const double dist = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
        const double e = std::abs(2 * s * dist);
        const auto a = static_cast<float>(std::abs(co * e));
        const auto b = static_cast<float>(std::abs(s * e));
        // Swapping the two parts reverses the tilt: corners shift anticlockwise before the middle
        // and clockwise after it. The middle letter has angle 0, so both parts are 0.
        const float u = i < mid ? b : a;
        const float w = i < mid ? a : b;
        v[0].position.x += u;
        v[0].position.y -= w;
        v[1].position.x -= w;
        v[1].position.y -= u;
        v[2].position.x -= u;
        v[2].position.y += w;
        v[3].position.x += w;
        v[3].position.y += u;
        for (int c = 0; c < 4; ++c) {
            mesh.SetUIVertex(v[c], first + c);
        }
    }
}

} // namespace Korvani::Plinthra
