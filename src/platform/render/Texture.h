// An image the renderer can draw, held on the renderer that made it. Shared by whoever draws it; when its
// renderer is gone it is inert (drawing it is refused, releasing it is safe).
#pragma once

#include <memory>

struct SDL_Texture;

namespace Engine {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] int Width() const noexcept { return m_width; }
    [[nodiscard]] int Height() const noexcept { return m_height; }
    // Every pixel fully opaque, as made from pixels (false when not known).
    [[nodiscard]] bool Opaque() const noexcept { return m_opaque; }

private:
    friend class Renderer;
    Texture(SDL_Texture* texture, int width, int height, std::weak_ptr<const void> owner) noexcept;

    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_opaque = false;
    // Expires with the renderer, which frees its textures itself.
    std::weak_ptr<const void> m_owner;
};

} // namespace Engine
