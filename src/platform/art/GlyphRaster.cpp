/*
 * Draws UTF-8 strings with SDL2_ttf and hands them back as premultiplied float canvases. Text and
 * Emoji both choose a face through the catalogue, get the open font from Face, render to a surface
 * and convert it with ToCanvas. Face starts the library on first use and keeps opened fonts in one
 * map, so a font's style and outline carry over between calls. Failures return nullopt, with the
 * reason in `error` when the caller passes one.
 */
#include "platform/art/GlyphRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace Engine {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const noexcept { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Any surface into premultiplied floats, through a 32-bit copy in known byte order.
std::optional<ArtCanvas> ToCanvas(SDL_Surface* surface, std::string* error) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    ArtCanvas canvas(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond 4 * w bytes.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t* p = row + x * 4;
            const float a = static_cast<float>(p[3]) / 255.0f;
            // Colour is scaled by alpha here: white at alpha 128 becomes about 0.502 in all four
            // channels.
            canvas.At(x, y) = {static_cast<float>(p[0]) / 255.0f * a, static_cast<float>(p[1]) / 255.0f * a,
                               static_cast<float>(p[2]) / 255.0f * a, a};
        }
    }
    SDL_UnlockSurface(rgba.get());
    return canvas;
}

} // namespace

GlyphRaster::GlyphRaster(std::filesystem::path fontFolder) : m_catalog(std::move(fontFolder)) {}

GlyphRaster::~GlyphRaster() {
    // The body runs before the members are destroyed, so the fonts close while m_lease is still
    // held.
    for (auto& [key, face] : m_faces) {
        TTF_CloseFont(face);
    }
}

_TTF_Font* GlyphRaster::Face(const FontFace& face, int pointSize, std::string* error) {
    if (!m_lease.Held()) {
        std::string why;
        m_lease = SdlLease::Acquire(SdlLibrary::Ttf, &why);
        if (!m_lease.Held()) {
            if (error != nullptr) {
                *error = "SDL2_ttf did not start: " + why;
            }
            return nullptr;
        }
    }
    // Size is part of the key because a TTF_Font is opened at one size. A failed open is not
    // stored, so the next call tries it again.
    const auto key = std::make_tuple(face.file.string(), face.faceIndex, pointSize);
    if (auto it = m_faces.find(key); it != m_faces.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.file.string().c_str(), pointSize, face.faceIndex);
    if (font == nullptr) {
        if (error != nullptr) {
            *error = face.file.filename().string() + ": " + TTF_GetError();
        }
        return nullptr;
    }
    m_faces.emplace(key, font);
    return font;
}

std::optional<ArtCanvas> GlyphRaster::Text(std::string_view utf8, FontWeight weight, int pointSize, int outline,
                                           std::string* error) {
    if (utf8.empty() || pointSize <= 0) {
        if (error != nullptr) {
            *error = utf8.empty() ? "empty text" : "point size must be positive";
        }
        return std::nullopt;
    }
    const FontFace face = m_catalog.Pick(utf8, weight);
    TTF_Font* font = Face(face, pointSize, error);
    if (font == nullptr) {
        return std::nullopt;
    }
    // Set on each call because the cached font keeps whatever the last call left on it.
    TTF_SetFontStyle(font, face.syntheticBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontOutline(font, std::max(0, outline));
    // TTF_RenderUTF8_Blended needs a terminating null, which a string_view does not promise.
    const std::string text(utf8);
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    // Reset before the failure check, so the shared font loses its outline on both paths.
    TTF_SetFontOutline(font, 0);
    if (!surface) {
        if (error != nullptr) {
            *error = std::string("text \"") + text + "\" not drawn: " + TTF_GetError();
        }
        return std::nullopt;
    }
    return ToCanvas(surface.get(), error);
}

std::optional<ArtCanvas> GlyphRaster::Emoji(std::string_view utf8, std::string* error) {
    if (utf8.empty()) {
        if (error != nullptr) {
            *error = "empty emoji";
        }
        return std::nullopt;
    }
    // A bitmap face: every size opens its one strike.
    TTF_Font* font = Face(m_catalog.Emoji(), 109, error);
    if (font == nullptr) {
        return std::nullopt;
    }
    const std::string text(utf8);
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) {
        if (error != nullptr) {
            *error = std::string("emoji \"") + text + "\" not drawn: " + TTF_GetError();
        }
        return std::nullopt;
    }
    auto canvas = ToCanvas(surface.get(), error);
    if (!canvas) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    canvas->InkBox(x, y, w, h);
    // A render can succeed and still leave no visible pixel; there is then nothing to crop to.
    if (w == 0) {
        if (error != nullptr) {
            *error = std::string("emoji \"") + text + "\" has no ink in the emoji face";
        }
        return std::nullopt;
    }
    return canvas->Cropped(x, y, w, h);
}

} // namespace Engine
