// Text and colour emoji as pixels for the art generator, through SDL2_ttf without a renderer (the renderer's
// RenderText only makes textures). Faces come from the font folder by FontCatalog and stay open while the
// raster lives.
#pragma once

#include "platform/art/ArtCanvas.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/SdlLibrary.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

struct _TTF_Font; // NOLINT(bugprone-reserved-identifier)

namespace Engine {

class GlyphRaster {
public:
    explicit GlyphRaster(std::filesystem::path fontFolder);
    ~GlyphRaster();
    GlyphRaster(const GlyphRaster&) = delete;
    GlyphRaster& operator=(const GlyphRaster&) = delete;

    // One line of white text on transparent at the point size; `outline` > 0 gives the silhouette grown by
    // that many pixels instead (it is 2 * outline larger each way). nullopt and the reason on failure.
    [[nodiscard]] std::optional<ArtCanvas> Text(std::string_view utf8, FontWeight weight, int pointSize, int outline,
                                                std::string* error);
    // One emoji in colour at the face's native size (about 136x128), trimmed to its ink.
    [[nodiscard]] std::optional<ArtCanvas> Emoji(std::string_view utf8, std::string* error);

private:
    _TTF_Font* Face(const FontFace& face, int pointSize, std::string* error);

    FontCatalog m_catalog;
    SdlLease m_lease;
    std::map<std::tuple<std::string, int, int>, _TTF_Font*> m_faces;
};

} // namespace Engine
