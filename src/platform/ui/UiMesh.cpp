/*
 * Holds vertices and the indices that join them into triangles, and converts between that form and
 * a flat triangle list for mesh effects.
 */
#include "platform/ui/UiMesh.h"

namespace Engine {

void UiMesh::AddTriangle(int a, int b, int c) {
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

void UiMesh::AddQuad(const UiVertex (&corners)[4]) {
    const int first = currentVertCount();
    for (const UiVertex& v : corners) {
        m_vertices.push_back(v);
    }
    // For a quad starting at vertex 4 the triangles are 4, 5, 6 and 6, 7, 4, sharing the diagonal.
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void UiMesh::Clear() noexcept {
    m_vertices.clear();
    m_indices.clear();
}

void UiMesh::GetUIVertexStream(std::vector<UiVertex>& stream) const {
    stream.clear();
    stream.reserve(m_indices.size());
    for (const int i : m_indices) {
        // AddTriangle does not check its indices, so those outside the vertex list are skipped
        // here.
        if (i >= 0 && static_cast<std::size_t>(i) < m_vertices.size()) {
            stream.push_back(m_vertices[static_cast<std::size_t>(i)]);
        }
    }
}

void UiMesh::AddUIVertexTriangleStream(const std::vector<UiVertex>& stream) {
    // Leftover vertices that make no full triangle are dropped: 8 become 6.
    const std::size_t whole = stream.size() - stream.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        m_indices.push_back(currentVertCount());
        m_vertices.push_back(stream[i]);
    }
}

} // namespace Engine
