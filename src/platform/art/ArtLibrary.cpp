#include "platform/art/ArtLibrary.h"

#include "platform/art/GlyphRaster.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Runtime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

constexpr const char* kCategory = "art";

// Recipe names become file names: keep them to plain names so a catalogue cannot reach outside the folder.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        error = file.filename().string() + " is not valid JSON";
        return std::nullopt;
    }
    return doc;
}

bool ReadSize(const nlohmann::json& entry, float& w, float& h) {
    const auto it = entry.find("size");
    if (it == entry.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return false;
    }
    w = (*it)[0].get<float>();
    h = (*it)[1].get<float>();
    return w > 0 && h > 0 && w <= 2048 && h <= 2048;
}

} // namespace

ArtLibrary::ArtLibrary() = default;
ArtLibrary::~ArtLibrary() = default;

void ArtLibrary::Clear() {
    m_palette.clear();
    m_boardColours.clear();
    m_entries.clear();
    m_index.clear();
    m_recipes.clear();
    m_images.clear();
    m_undrawn.clear();
    m_textures.clear();
    m_failures.clear();
    m_scale = 0;
}

bool ArtLibrary::Load(const std::filesystem::path& artFolder, const std::filesystem::path& fontFolder,
                      std::string* error) {
    Clear();
    m_glyphs = std::make_unique<GlyphRaster>(fontFolder);
    m_interpreter = std::make_unique<ArtRecipeInterpreter>(
        *m_glyphs, m_palette,
        [this](std::string_view key, int w, int h, std::string* why) { return DrawNested(key, w, h, why); });

    auto fail = [&](const std::string& why) {
        Log::Error(kCategory, "art catalogue not loaded: " + why);
        if (error != nullptr) {
            *error = why;
        }
        Clear();
        return false;
    };

    std::string why;
    const auto catalogue = ReadJson(artFolder / kCatalogueFile, why);
    if (!catalogue) {
        return fail(why);
    }
    if (!catalogue->is_object()) {
        return fail("the catalogue must be a JSON object");
    }
    if (const auto it = catalogue->find("palette"); it != catalogue->end()) {
        if (!it->is_object()) {
            return fail("\"palette\" must be an object of colours");
        }
        for (const auto& [name, value] : it->items()) {
            const auto colour = value.is_string() ? ColorF::Parse(value.get<std::string>()) : std::nullopt;
            if (!colour) {
                return fail("palette colour \"" + name + "\" is not a #RRGGBB colour");
            }
            m_palette[name] = *colour;
        }
    }
    if (const auto it = catalogue->find("boardColours"); it != catalogue->end()) {
        if (!it->is_array()) {
            return fail("\"boardColours\" must be a list of palette names");
        }
        for (const auto& name : *it) {
            const auto found = name.is_string() ? m_palette.find(name.get<std::string>()) : m_palette.end();
            if (found == m_palette.end()) {
                return fail("board colour " + name.dump() + " is not in the palette");
            }
            m_boardColours.push_back(found->second);
        }
    }
    const auto sprites = catalogue->find("sprites");
    if (sprites == catalogue->end() || !sprites->is_array()) {
        return fail("\"sprites\" must be a list");
    }
    for (const auto& item : *sprites) {
        ArtEntry entry;
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("recipe") ||
            !item["recipe"].is_string()) {
            return fail("a sprite needs a \"key\" and a \"recipe\": " + item.dump());
        }
        entry.key = item["key"].get<std::string>();
        entry.recipe = item["recipe"].get<std::string>();
        if (!IsPlainName(entry.recipe)) {
            return fail("sprite \"" + entry.key + "\" names the recipe \"" + entry.recipe +
                        "\", which is not a plain name");
        }
        if (!ReadSize(item, entry.width, entry.height)) {
            return fail("sprite \"" + entry.key + "\" needs a \"size\" of two positive numbers up to 2048");
        }
        entry.params = item.value("params", nlohmann::json::object());
        if (m_index.contains(entry.key)) {
            return fail("sprite \"" + entry.key + "\" is catalogued twice");
        }
        if (!m_recipes.contains(entry.recipe)) {
            auto doc = ReadJson(artFolder / (entry.recipe + ".json"), why);
            if (!doc) {
                return fail("recipe of sprite \"" + entry.key + "\": " + why);
            }
            m_recipes.emplace(entry.recipe, ArtRecipe{entry.recipe, std::move(*doc)});
        }
        m_index.emplace(entry.key, m_entries.size());
        m_entries.push_back(std::move(entry));
    }
    return true;
}

const ArtEntry* ArtLibrary::Find(std::string_view key) const {
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

ArtCanvas ArtLibrary::DrawEntry(const ArtEntry& entry, float width, float height, float scale) const {
    if (std::find(m_drawing.begin(), m_drawing.end(), entry.key) != m_drawing.end()) {
        throw ArtRecipeError("sprite \"" + entry.key + "\" contains itself");
    }
    m_drawing.push_back(entry.key);
    struct Pop {
        std::vector<std::string>& keys;
        ~Pop() { keys.pop_back(); }
    } pop{m_drawing};
    const ArtDrawRequest request{entry.key, entry.params, width, height, scale};
    return m_interpreter->Draw(m_recipes.at(entry.recipe), request);
}

std::optional<ArtCanvas> ArtLibrary::DrawNested(std::string_view key, int w, int h, std::string* error) const {
    const ArtEntry* entry = Find(key);
    if (entry == nullptr) {
        if (error != nullptr) {
            *error = "the catalogue has no sprite \"" + std::string(key) + "\"";
        }
        return std::nullopt;
    }
    // Drawn afresh at the asked size: scaling a finished sprite would blur its edges.
    const float scale = static_cast<float>(w) / entry->width;
    return DrawEntry(*entry, entry->width, static_cast<float>(h) / scale, scale);
}

int ArtLibrary::DrawOnDemand(float scale) {
    if (!(scale > 0) || !m_interpreter) {
        return DrawAll(scale);
    }
    m_images.clear();
    m_textures.clear();
    m_failures.clear();
    m_scale = scale;
    m_images.resize(m_entries.size());
    m_undrawn.assign(m_entries.size(), 1);
    return 0;
}

void ArtLibrary::DrawPending(std::size_t index) const {
    m_undrawn[index] = 0;
    const ArtEntry& entry = m_entries[index];
    try {
        m_images[index] =
            DrawEntry(entry, entry.width, entry.height, m_scale).ToImage(static_cast<std::uint32_t>(index));
    } catch (const ArtRecipeError& e) {
        Log::Error(kCategory, e.what());
        m_images[index] = ArtCanvas(ArtPixels(entry.width, m_scale), ArtPixels(entry.height, m_scale)).ToImage();
    }
}

int ArtLibrary::DrawAll(float scale) {
    m_images.clear();
    m_undrawn.clear();
    m_textures.clear();
    m_failures.clear();
    m_scale = scale;
    if (!(scale > 0) || !m_interpreter) {
        for (const auto& entry : m_entries) {
            m_failures.push_back("sprite \"" + entry.key + "\": not drawn at scale " + std::to_string(scale));
        }
        m_images.resize(m_entries.size());
        return static_cast<int>(m_failures.size());
    }
    m_images.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ArtEntry& entry = m_entries[i];
        try {
            m_images.push_back(
                DrawEntry(entry, entry.width, entry.height, scale).ToImage(static_cast<std::uint32_t>(i)));
        } catch (const ArtRecipeError& e) {
            Log::Error(kCategory, e.what());
            m_failures.emplace_back(e.what());
            m_images.push_back(ArtCanvas(ArtPixels(entry.width, scale), ArtPixels(entry.height, scale)).ToImage());
        }
    }
    return static_cast<int>(m_failures.size());
}

std::optional<ArtImage> ArtLibrary::DrawOne(std::string_view key, float scale, std::string* error) const {
    const ArtEntry* entry = Find(key);
    auto fail = [&](std::string why) -> std::optional<ArtImage> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (entry == nullptr || !m_interpreter) {
        return fail("the catalogue has no sprite \"" + std::string(key) + "\"");
    }
    if (!(scale > 0)) {
        return fail("scale must be positive");
    }
    try {
        return DrawEntry(*entry, entry->width, entry->height, scale).ToImage();
    } catch (const ArtRecipeError& e) {
        return fail(e.what());
    }
}

std::optional<ArtImage> ArtLibrary::DrawRecipe(const ArtRecipe& recipe, const ArtDrawRequest& request,
                                               std::string* error) const {
    if (!m_interpreter || !(request.scale > 0)) {
        if (error != nullptr) {
            *error = "the library is not loaded";
        }
        return std::nullopt;
    }
    try {
        return m_interpreter->Draw(recipe, request).ToImage();
    } catch (const ArtRecipeError& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

const ArtImage* ArtLibrary::Image(std::string_view key) const {
    const auto it = m_index.find(key);
    if (it == m_index.end() || it->second >= m_images.size()) {
        return nullptr;
    }
    if (it->second < m_undrawn.size() && m_undrawn[it->second] != 0) {
        DrawPending(it->second);
    }
    return &m_images[it->second];
}

std::shared_ptr<Texture> ArtLibrary::GetTexture(std::string_view key, Renderer& renderer) {
    // Textures belong to one renderer of one run; another one (even at the same address) starts afresh.
    if (m_textureOwner != &renderer || m_textureSession != Runtime::Session()) {
        m_textures.clear();
        m_textureOwner = &renderer;
        m_textureSession = Runtime::Session();
    }
    if (const auto it = m_textures.find(key); it != m_textures.end()) {
        return it->second;
    }
    const ArtImage* image = Image(key);
    if (image == nullptr || image->Empty()) {
        return nullptr;
    }
    auto texture = renderer.CreateTexture(image->width, image->height, image->rgba.data());
    if (texture) {
        m_textures.emplace(std::string(key), texture);
    }
    return texture;
}

} // namespace Engine
