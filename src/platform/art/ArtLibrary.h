// The game's generated sprites: reads the art catalogue (sprite keys, their recipes, sizes and parameters)
// and the recipes, draws each sprite at the size the window shows it, and hands them out by key as plain RGBA
// images or as textures of a renderer. A sprite that fails is logged with its recipe and stays a transparent
// image of its size, so the screens still lay out. Sprites drawn ahead (the build's assets/art-drawn) are read
// instead of drawn when their manifest was made from exactly the art, fonts and drawing code loaded here.
#pragma once

#include "platform/art/ArtCanvas.h"
#include "platform/art/ArtImage.h"
#include "platform/art/ArtRecipe.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GlyphRaster;
class Renderer;
class Texture;

struct ArtEntry {
    std::string key;
    std::string recipe;
    float width = 0; // game pixels: the size it appears at in the 540x960 frame
    float height = 0;
    nlohmann::json params;
};

class ArtLibrary {
public:
    static constexpr const char* kCatalogueFile = "catalogue.json";
    static constexpr const char* kDrawnManifest = "manifest.json";
    // Bump whenever the drawing code changes what it draws, so sprites drawn by an older one are not shown.
    static constexpr int kDrawingVersion = 1;

    ArtLibrary();
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // Reads catalogue.json and every recipe it names from artFolder; text and emoji faces come from fontFolder.
    // False, logged and with `error` filled, when the catalogue or a recipe file cannot be read; the library
    // is then empty.
    [[nodiscard]] bool Load(const std::filesystem::path& artFolder, const std::filesystem::path& fontFolder,
                            std::string* error = nullptr);

    // Draws every sprite at `scale` output pixels per game pixel, replacing earlier drawings and textures.
    // Returns the number of sprites that failed.
    int DrawAll(float scale);
    // Forgets earlier drawings and textures; from now on each sprite is drawn at `scale` when it is first
    // asked for, so a start-up pays only for what its screens show. Returns the number of sprites that
    // cannot be drawn at all (a bad scale or no catalogue); a recipe that fails later is logged then.
    int DrawOnDemand(float scale);
    // Where DrawOnDemand looks for sprites drawn ahead: one folder per scale ("1", "2") with a manifest. A
    // sprite whose file is missing, stale or damaged is drawn from its recipe instead, with a log line.
    void UseDrawn(std::filesystem::path drawnRoot) { m_drawnRoot = std::move(drawnRoot); }
    // Draws every sprite at `scale` into drawnRoot/<scale>/ with its manifest (written last), for UseDrawn.
    // Sprites that fail to draw are logged and left out. False and the reason when a file cannot be written.
    [[nodiscard]] bool WriteDrawn(const std::filesystem::path& drawnRoot, float scale, std::string* error = nullptr);
    // What a drawing at `scale` depends on: the catalogue's and recipes' bytes as Load read them, the font
    // files' names and sizes, kDrawingVersion and the scale.
    [[nodiscard]] std::uint64_t Digest(float scale) const;
    // Sprites read from drawn files since the last DrawOnDemand.
    [[nodiscard]] int DrawnFilesRead() const noexcept { return m_drawnRead; }

    // One sprite drawn alone at `scale`, without touching the library's images.
    [[nodiscard]] std::optional<ArtImage> DrawOne(std::string_view key, float scale, std::string* error) const;

    // A recipe that is not in the catalogue (a review sheet), free to place catalogued sprites.
    [[nodiscard]] std::optional<ArtImage> DrawRecipe(const ArtRecipe& recipe, const ArtDrawRequest& request,
                                                     std::string* error) const;

    [[nodiscard]] float Scale() const noexcept { return m_scale; }
    [[nodiscard]] const std::vector<ArtEntry>& Entries() const noexcept { return m_entries; }
    [[nodiscard]] const ArtEntry* Find(std::string_view key) const;
    // The drawn image; nullptr before DrawAll or for a key the catalogue lacks.
    [[nodiscard]] const ArtImage* Image(std::string_view key) const;
    // The image as a texture of `renderer`, made on first request after each DrawAll; nullptr without image.
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view key, Renderer& renderer);
    // Forgets the textures made so far (call before their renderer goes).
    void ReleaseTextures() noexcept { m_textures.clear(); }
    // What went wrong in the last DrawAll, one message per failed sprite.
    [[nodiscard]] const std::vector<std::string>& Failures() const noexcept { return m_failures; }

    [[nodiscard]] const std::map<std::string, ColorF, std::less<>>& Palette() const noexcept { return m_palette; }
    // The board's bubble colours: colour number c is element c - 1.
    [[nodiscard]] const std::vector<ColorF>& BoardColours() const noexcept { return m_boardColours; }

private:
    void DrawPending(std::size_t index) const;
    void OpenDrawn(float scale);
    [[nodiscard]] bool ReadDrawn(std::size_t index, std::string& why) const;
    [[nodiscard]] ArtCanvas DrawEntry(const ArtEntry& entry, float width, float height, float scale) const;
    [[nodiscard]] std::optional<ArtCanvas> DrawNested(std::string_view key, int w, int h, std::string* error) const;
    void Clear();

    std::unique_ptr<GlyphRaster> m_glyphs;
    std::unique_ptr<ArtRecipeInterpreter> m_interpreter;
    std::map<std::string, ColorF, std::less<>> m_palette;
    std::vector<ColorF> m_boardColours;
    std::vector<ArtEntry> m_entries;
    std::map<std::string, std::size_t, std::less<>> m_index;
    std::map<std::string, ArtRecipe, std::less<>> m_recipes;
    mutable std::vector<ArtImage> m_images;      // by entry
    mutable std::vector<std::uint8_t> m_undrawn; // by entry, while drawing on demand
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
    const Renderer* m_textureOwner = nullptr;
    std::uint64_t m_textureSession = 0;
    std::vector<std::string> m_failures;
    float m_scale = 0;
    std::uint64_t m_sourceDigest = 0;
    std::filesystem::path m_drawnRoot;
    std::filesystem::path m_drawnFolder;   // of the current scale, when its manifest matched
    std::vector<std::string> m_drawnFiles; // by entry; empty: draw from the recipe
    mutable int m_drawnRead = 0;
    mutable std::vector<std::string> m_drawing; // keys being drawn, against sprites that contain themselves
};

} // namespace Engine
