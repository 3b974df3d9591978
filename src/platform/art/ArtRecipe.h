// A sprite recipe: a JSON document of parameters, named shapes and layers drawn in order (fills with outlines,
// soft shadows, text, emoji, other sprites, groups). The interpreter draws it at any scale; every length in a
// recipe is in game pixels, may be an expression over the sprite's size W, H and the numeric parameters, and
// is multiplied by the scale, so edges stay one pixel soft at every size.
#pragma once

#include "platform/art/ArtCanvas.h"
#include "platform/art/ArtColor.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class GlyphRaster;

// A recipe that cannot be drawn; the text names the recipe, the sprite and where in the recipe it broke.
class ArtRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ArtRecipe {
    std::string name;
    nlohmann::json document;
};

struct ArtDrawRequest {
    std::string key;       // the sprite being drawn, for messages
    nlohmann::json params; // overrides of the recipe's parameters
    float width = 0;       // game pixels
    float height = 0;
    float scale = 1; // output pixels per game pixel
};

class ArtRecipeInterpreter {
public:
    // Draws another sprite (by key) at w x h output pixels, for recipes that place one sprite inside another.
    using SpriteSource =
        std::function<std::optional<ArtCanvas>(std::string_view key, int w, int h, std::string* error)>;

    ArtRecipeInterpreter(GlyphRaster& glyphs, const std::map<std::string, ColorF, std::less<>>& palette,
                         SpriteSource sprites);

    // The sprite at round(width * scale) x round(height * scale) pixels. Throws ArtRecipeError.
    [[nodiscard]] ArtCanvas Draw(const ArtRecipe& recipe, const ArtDrawRequest& request) const;

private:
    GlyphRaster& m_glyphs;
    const std::map<std::string, ColorF, std::less<>>& m_palette;
    SpriteSource m_sprites;
};

// Output size of a sprite drawn at `scale`: at least one pixel each way.
[[nodiscard]] int ArtPixels(float gamePixels, float scale) noexcept;

} // namespace Engine
