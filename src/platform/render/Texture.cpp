/*
 * Wraps an SDL texture with its size and, when released, destroys it only while its owner token is
 * alive.
 */
#include "platform/render/Texture.h"

#include <SDL.h>

namespace Engine {

Texture::Texture(SDL_Texture* texture, int width, int height, std::weak_ptr<const void> owner) noexcept
    : m_texture(texture), m_width(width), m_height(height), m_owner(std::move(owner)) {}

Texture::~Texture() {
    if (!m_owner.expired()) {
        SDL_DestroyTexture(m_texture);
    }
}

} // namespace Engine
