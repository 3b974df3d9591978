/*
 * Moves an image between memory and a PNG file by way of SDL surfaces. Both directions first take
 * a lease on SDL2_image, then build a surface, and report failure through the optional `error`
 * text, which stays untouched on success. Pixels are one 32-bit value each with no gap between
 * rows, in the byte order R, G, B, A whatever the processor's endianness.
 */
#include "platform/art/ArtPng.h"

#include "platform/render/SdlLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstring>
#include <memory>

namespace Engine {

bool WritePng(const ArtImage& image, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    // The size is checked here because SDL gets only a bare pointer and would read past a buffer
    // shorter than width times height.
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height) {
        return fail("the image is empty");
    }
    std::string why;
    // Declared before the surface, so it is let go after the surface is freed.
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

std::optional<ArtImage> ReadPng(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ArtImage> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    std::string why;
    const SdlLease lease = SdlLease::Acquire(SdlLibrary::Image, &why);
    if (!lease.Held()) {
        return fail("SDL2_image did not start: " + why);
    }
    using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
    const Surface loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!loaded) {
        return fail(file.string() + ": " + IMG_GetError());
    }
    // Files can hold palette, grey or RGB pixels too; converting leaves one layout to copy.
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        return fail(file.string() + ": " + SDL_GetError());
    }
    ArtImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // SDL may pad its rows, so each one starts at a multiple of pitch, while the image's rows
        // lie end to end.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * image.width, row,
                    static_cast<std::size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

} // namespace Engine
