// The vertices an interface graphic draws before mesh effects change them: quads of four vertices (top-left,
// top-right, bottom-right, bottom-left) joined by triangle indices, or a plain triangle list once an effect
// has replaced them with one. Positions are in the graphic's own space (y up); texture coordinates are 0 to 1.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"

#include <cstddef>
#include <vector>

namespace Engine {

struct UiVertex {
    Vec3 position{};
    Color color{};
    Vec2 uv0{};
    friend bool operator==(const UiVertex&, const UiVertex&) = default;
};

class UiMesh {
public:
    [[nodiscard]] int currentVertCount() const noexcept { return static_cast<int>(m_vertices.size()); }
    [[nodiscard]] int currentIndexCount() const noexcept { return static_cast<int>(m_indices.size()); }
    void PopulateUIVertex(UiVertex& vertex, int index) const {
        vertex = m_vertices.at(static_cast<std::size_t>(index));
    }
    void SetUIVertex(const UiVertex& vertex, int index) { m_vertices.at(static_cast<std::size_t>(index)) = vertex; }

    void AddVert(const UiVertex& vertex) { m_vertices.push_back(vertex); }
    void AddTriangle(int a, int b, int c);
    // Four vertices in quad order and its two triangles.
    void AddQuad(const UiVertex (&corners)[4]);
    void Clear() noexcept;

    // Every triangle's vertices in order: six per quad (top-left, top-right, bottom-right, bottom-right,
    // bottom-left, top-left).
    void GetUIVertexStream(std::vector<UiVertex>& stream) const;
    // Appends a triangle list, three vertices a triangle.
    void AddUIVertexTriangleStream(const std::vector<UiVertex>& stream);

    [[nodiscard]] const std::vector<UiVertex>& vertices() const noexcept { return m_vertices; }
    [[nodiscard]] const std::vector<int>& indices() const noexcept { return m_indices; }

private:
    std::vector<UiVertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace Engine
