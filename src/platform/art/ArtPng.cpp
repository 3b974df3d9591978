#include "platform/art/ArtPng.h"

#include "platform/render/SdlLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace Engine {

bool WritePng(const ArtImage& image, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height) {
        return fail("the image is empty");
    }
    std::string why;
    const SdlLease lease = SdlLease::Acquire(SdlLibrary::Image, &why);
    if (!lease.Held()) {
        return fail("SDL2_image did not start: " + why);
    }
    // SDL only reads the pixels; the surface does not outlive this call.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.rgba.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) {
        return fail(SDL_GetError());
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        return fail(file.string() + ": " + IMG_GetError());
    }
    return true;
}

} // namespace Engine
