/*
 * Loads a catalogue of sprites and their recipes, then supplies pixels and textures by key. Load
 * fills m_entries; DrawAll or DrawOnDemand must follow before Image returns anything. m_images,
 * m_undrawn and m_drawnFiles use the same index as m_entries. After DrawOnDemand, the first Image
 * call for a sprite reads the file drawn ahead by WriteDrawn if it matches, and otherwise runs the
 * recipe. Digest ties those files to the art, the fonts, the drawing code and the scale, so a
 * mismatch falls back to the recipe.
 */
#include "platform/art/ArtLibrary.h"

#include "platform/art/GlyphRaster.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Runtime.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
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

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a over the bytes, continuing from the value the caller passes in, so the order of the calls
// matters as much as their content.
void Mix(std::uint64_t& digest, std::string_view bytes) {
    // The length first, so two files cannot run into each other.
    const std::uint64_t size = bytes.size();
    for (int i = 0; i < 8; ++i) {
        digest = (digest ^ ((size >> (8 * i)) & 0xFF)) * kFnvPrime;
    }
    for (const unsigned char c : bytes) {
        digest = (digest ^ c) * kFnvPrime;
    }
}

// Padded to 16 digits, so equal values always give equal text; the buffer's 17th byte holds the
// terminator.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The folder name of a scale: "1", "2", "0.75".
std::string ScaleName(float scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(scale));
    return text;
}

// A drawn sprite's file: this header, then width * height pixels as ArtImage holds them.
struct DrawnHeader {
    // The struct goes to disk as it lies in memory, so its field order and sizes are the file
    // format.
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t digest; // Digest(scale) of the library that drew it
    // Covers the pixels only; the other fields are compared one by one when the file is read.
    std::uint64_t checksum;
};
// 8 + 4 + 4 + 8 + 8 = 32: no padding bytes that would reach the file unset.
static_assert(sizeof(DrawnHeader) == 32);
constexpr char kDrawnMagic[8] = {'P', 'L', 'R', 'G', 'B', 'A', '1', '\n'};
constexpr const char* kDrawnExtension = ".rgba";

// Only has to catch a damaged file, at memory speed: four lanes so the multiplies overlap.
std::uint64_t PixelChecksum(const std::vector<std::uint32_t>& pixels) {
    constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
    constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t lane[4] = {kP1, kP2, kP1 ^ kP2, kP1 + kP2};
    const std::uint32_t* px = pixels.data();
    const std::size_t n = pixels.size();
    std::size_t i = 0;
    // Each round takes eight pixels, two to a lane joined into one 64-bit word. With 20 pixels,
    // two rounds take 16 and the last 4 go through lane 0 below.
    for (; i + 8 <= n; i += 8) {
        for (int j = 0; j < 4; ++j) {
            const std::uint64_t word = px[i + 2 * j] | (static_cast<std::uint64_t>(px[i + 2 * j + 1]) << 32);
            lane[j] = std::rotl(lane[j] + word * kP2, 31) * kP1;
        }
    }
    for (; i < n; ++i) {
        lane[0] = std::rotl(lane[0] + px[i] * kP2, 31) * kP1;
    }
    // The lanes are rotated by different amounts, so swapping the contents of two lanes changes
    // the result. Any change to this function makes every file already written fail its check.
    return lane[0] ^ std::rotl(lane[1], 7) ^ std::rotl(lane[2], 12) ^ std::rotl(lane[3], 18) ^ n;
}

// `digest`, when given, takes in the file's bytes as they are read.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& error,
                                       std::uint64_t* digest = nullptr) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    // The raw bytes count, so even a change of white space in a file gives a new digest.
    if (digest != nullptr) {
        Mix(*digest, bytes);
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) {
        error = file.filename().string() + " is not valid JSON";
        return std::nullopt;
    }
    return doc;
}

// Sizes are in catalogue units, before scaling. The outputs may already be written when the range
// test fails, so they count only on true.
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

// Empties the catalogue and all that was drawn from it, but keeps m_drawnRoot, the glyphs and the
// interpreter. Load uses it both to start afresh and to undo a failed attempt.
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
    m_sourceDigest = 0;
    m_drawnFolder.clear();
    m_drawnFiles.clear();
    m_drawnRead = 0;
}

bool ArtLibrary::Load(const std::filesystem::path& artFolder, const std::filesystem::path& fontFolder,
                      std::string* error) {
    Clear();
    m_glyphs = std::make_unique<GlyphRaster>(fontFolder);
    // The callback holds this, so the library must stay at one address for as long as the
    // interpreter may call it.
    m_interpreter = std::make_unique<ArtRecipeInterpreter>(
        *m_glyphs, m_palette,
        [this](std::string_view key, int w, int h, std::string* why) { return DrawNested(key, w, h, why); });

    // Every failure ends here: the reason is logged and handed out, and whatever was read so far
    // is dropped, so a partly loaded catalogue is never left behind.
    auto fail = [&](const std::string& why) {
        Log::Error(kCategory, "art catalogue not loaded: " + why);
        if (error != nullptr) {
            *error = why;
        }
        Clear();
        return false;
    };

    std::string why;
    // Takes in the catalogue first, then each recipe in order of first use, then the fonts.
    // Another order would change the digest and so reject every sprite drawn ahead.
    std::uint64_t digest = kFnvOffset;
    const auto catalogue = ReadJson(artFolder / kCatalogueFile, why, &digest);
    if (!catalogue) {
        return fail(why);
    }
    if (!catalogue->is_object()) {
        return fail("the catalogue must be a JSON object");
    }
    // The palette is optional but must be read before the board colours, which are looked up in it
    // by name.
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
            // A value that is not a string is treated like an unknown name, so both end in the
            // same message.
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
        // Checked before the name is joined to a path further down.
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
        // Sprites may share a recipe; its file is read, and enters the digest, only for the first
        // of them.
        if (!m_recipes.contains(entry.recipe)) {
            auto doc = ReadJson(artFolder / (entry.recipe + ".json"), why, &digest);
            if (!doc) {
                return fail("recipe of sprite \"" + entry.key + "\": " + why);
            }
            m_recipes.emplace(entry.recipe, ArtRecipe{entry.recipe, std::move(*doc)});
        }
        // The size before the push is the position the entry is about to take. The key is copied
        // here, before the entry is moved away.
        m_index.emplace(entry.key, m_entries.size());
        m_entries.push_back(std::move(entry));
    }
    // The faces by name and size: hashing their megabytes would cost a launch more than it saves.
    for (const char* font : {FontCatalog::kSans, FontCatalog::kSansBold, FontCatalog::kCjk, FontCatalog::kEmoji}) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(fontFolder / font, ec);
        Mix(digest, std::string(font) + "=" + (ec ? std::string("missing") : std::to_string(size)));
    }
    // Set last, so m_sourceDigest stays 0 unless the whole load succeeded.
    m_sourceDigest = digest;
    return true;
}

// Takes the bits of the scale, not its printed form, so scales that differ in the last place
// differ here too; a scale of 1 enters as 000000003f800000.
std::uint64_t ArtLibrary::Digest(float scale) const {
    std::uint64_t digest = m_sourceDigest;
    Mix(digest, "drawing " + std::to_string(kDrawingVersion) + " at " + Hex(std::bit_cast<std::uint32_t>(scale)));
    return digest;
}

// The pointer leads into m_entries and is good until the next Load or Clear.
const ArtEntry* ArtLibrary::Find(std::string_view key) const {
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

// Draws one entry at any size and throws ArtRecipeError on failure. m_drawing lists the keys being
// drawn, outermost first, so a sprite that reaches itself through others is stopped instead of
// recursing without end. That list is shared by all draws of the library, so two must not run at
// the same time.
ArtCanvas ArtLibrary::DrawEntry(const ArtEntry& entry, float width, float height, float scale) const {
    if (std::find(m_drawing.begin(), m_drawing.end(), entry.key) != m_drawing.end()) {
        throw ArtRecipeError("sprite \"" + entry.key + "\" contains itself");
    }
    m_drawing.push_back(entry.key);
    // Takes the key off again on return and on a throw; a key left behind would make the next draw
    // of that sprite look like a cycle.
    struct Pop {
        std::vector<std::string>& keys;
        ~Pop() { keys.pop_back(); }
    } pop{m_drawing};
    const ArtDrawRequest request{entry.key, entry.params, width, height, scale};
    return m_interpreter->Draw(m_recipes.at(entry.recipe), request);
}

// Called back by the interpreter when a recipe contains another sprite. An unknown key is reported
// through error, while a recipe that fails leaves as an ArtRecipeError.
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
    // The width sets the scale and the height is converted back to units: an entry 100 x 50 asked
    // for at 200 x 120 pixels is drawn at scale 2 as 100 x 60 units.
    return DrawEntry(*entry, entry->width, static_cast<float>(h) / scale, scale);
}

// Prepares every sprite without drawing any. The result is 0 because no failure is known yet;
// later ones are logged by DrawPending and do not enter m_failures.
int ArtLibrary::DrawOnDemand(float scale) {
    // The negated test also catches a NaN scale. DrawAll then records each sprite as failed.
    if (!(scale > 0) || !m_interpreter) {
        return DrawAll(scale);
    }
    m_images.clear();
    m_textures.clear();
    m_failures.clear();
    m_scale = scale;
    // Each slot holds an empty image until its first use, when the matching flag in m_undrawn
    // sends Image to DrawPending.
    m_images.resize(m_entries.size());
    m_undrawn.assign(m_entries.size(), 1);
    OpenDrawn(scale);
    return 0;
}

// Decides whether the files drawn ahead for this scale may be used, judging by the manifest alone;
// the files themselves are checked one at a time in ReadDrawn. Any early return leaves
// m_drawnFiles empty, which means drawing from recipes.
void ArtLibrary::OpenDrawn(float scale) {
    m_drawnFolder.clear();
    m_drawnFiles.clear();
    m_drawnRead = 0;
    if (m_drawnRoot.empty()) {
        return;
    }
    // The folder name keeps six significant digits, so two very close scales can share a folder;
    // the scale and digest tests below tell them apart.
    const std::filesystem::path folder = m_drawnRoot / ScaleName(scale);
    const std::filesystem::path file = folder / kDrawnManifest;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Info(kCategory, "no sprites drawn ahead at scale " + ScaleName(scale) + " (" + file.string() +
                                 "): drawing them from their recipes");
        return;
    }
    auto reject = [&](const std::string& why) {
        Log::Warning(kCategory, "the sprites drawn ahead in " + folder.string() + " are not used (" + why +
                                    "): drawing them from their recipes");
    };
    std::string why;
    const auto manifest = ReadJson(file, why);
    if (!manifest) {
        return reject(why);
    }
    // Returns null for a missing field and for a manifest that is not an object, so the tests
    // below need only one null check each.
    auto field = [&](const char* name) -> const nlohmann::json* {
        if (!manifest->is_object()) {
            return nullptr;
        }
        const auto it = manifest->find(name);
        return it == manifest->end() ? nullptr : &*it;
    };
    const auto* version = field("version");
    if (version == nullptr || !version->is_number_integer() || version->get<int>() != kDrawingVersion) {
        return reject("drawn by another version of the drawing code");
    }
    const auto* drawnScale = field("scale");
    // An exact comparison works because the JSON number is written with enough digits to give the
    // same float back.
    if (drawnScale == nullptr || !drawnScale->is_number() || drawnScale->get<float>() != scale) {
        return reject("drawn at another scale");
    }
    const auto* digest = field("digest");
    if (digest == nullptr || !digest->is_string() || digest->get<std::string>() != Hex(Digest(scale))) {
        return reject("drawn from other art or fonts");
    }
    const auto* sprites = field("sprites");
    if (sprites == nullptr || !sprites->is_object()) {
        return reject("the manifest lists no sprites");
    }
    // One slot per entry; a sprite the manifest does not mention keeps an empty name and is drawn
    // from its recipe.
    m_drawnFiles.assign(m_entries.size(), {});
    for (const auto& [key, item] : sprites->items()) {
        const auto it = m_index.find(key);
        const auto name = item.is_object() ? item.find("file") : item.end();
        // A bad or unknown item is skipped by itself and does not reject the rest.
        if (it == m_index.end() || name == item.end() || !name->is_string()) {
            continue;
        }
        const std::string fileName = name->get<std::string>();
        // Cuts off the extension: "tile.rgba" leaves "tile". A name shorter than the extension
        // gives an empty stem, which IsPlainName refuses, and the length test keeps the
        // subtraction from wrapping.
        const std::string_view stem = std::string_view(fileName).substr(
            0, fileName.size() >= std::strlen(kDrawnExtension) ? fileName.size() - std::strlen(kDrawnExtension) : 0);
        // Names from a file stay inside the folder.
        if (!fileName.ends_with(kDrawnExtension) || !IsPlainName(stem)) {
            continue;
        }
        m_drawnFiles[it->second] = fileName;
    }
    // Set only after the whole manifest has been accepted.
    m_drawnFolder = folder;
}

// Reads one file and checks it fully before touching m_images, so a refused file leaves the slot
// as it was. On false, why completes a sentence whose subject is the file.
bool ArtLibrary::ReadDrawn(std::size_t index, std::string& why) const {
    const ArtEntry& entry = m_entries[index];
    const int width = ArtPixels(entry.width, m_scale);
    const int height = ArtPixels(entry.height, m_scale);
    std::ifstream in(m_drawnFolder / m_drawnFiles[index], std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    DrawnHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        why = "is too short";
        return false;
    }
    if (std::memcmp(header.magic, kDrawnMagic, sizeof kDrawnMagic) != 0) {
        why = "is not a drawn sprite";
        return false;
    }
    // Compared before the buffer is allocated, so its size comes from the catalogue and not from
    // the file.
    if (header.width != static_cast<std::uint32_t>(width) || header.height != static_cast<std::uint32_t>(height)) {
        why = "is " + std::to_string(header.width) + "x" + std::to_string(header.height) + ", not " +
              std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // The manifest has passed the same test, but a single file may still come from another run.
    if (header.digest != Digest(m_scale)) {
        why = "was drawn from other art";
        return false;
    }
    ArtImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto bytes = static_cast<std::streamsize>(image.rgba.size() * sizeof(std::uint32_t));
    if (!in.read(reinterpret_cast<char*>(image.rgba.data()), bytes)) {
        why = "is too short";
        return false;
    }
    // Reading exactly the expected bytes does not show whether more follow; looking at the next
    // one does.
    if (in.peek() != std::ifstream::traits_type::eof()) {
        why = "is too long";
        return false;
    }
    if (PixelChecksum(image.rgba) != header.checksum) {
        why = "is damaged (its pixels do not match its checksum)";
        return false;
    }
    m_images[index] = std::move(image);
    return true;
}

// Draws every sprite from its recipe into the folder of this scale and writes the manifest last,
// since OpenDrawn uses nothing without one. It leaves m_images and the current scale alone.
bool ArtLibrary::WriteDrawn(const std::filesystem::path& drawnRoot, float scale, std::string* error) {
    auto fail = [&](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    if (!m_interpreter || !(scale > 0)) {
        return fail("the library is not loaded");
    }
    namespace fs = std::filesystem;
    const fs::path folder = drawnRoot / ScaleName(scale);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return fail("cannot make " + folder.string() + ": " + ec.message());
    }
    // The old manifest goes first, so an interrupted run leaves nothing that claims to match.
    fs::remove(folder / kDrawnManifest, ec);
    // Removing a manifest that does not exist is no error, so a first run passes here.
    if (ec) {
        return fail("cannot remove the old manifest in " + folder.string() + ": " + ec.message());
    }
    // The paths are collected first, so the folder does not change while it is being listed.
    std::vector<fs::path> old;
    for (const auto& file : fs::directory_iterator(folder, ec)) {
        if (file.path().extension() == kDrawnExtension) {
            old.push_back(file.path());
        }
    }
    for (const auto& file : old) {
        fs::remove(file, ec);
    }
    const std::uint64_t digest = Digest(scale);
    nlohmann::json sprites = nlohmann::json::object();
    int failed = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ArtEntry& entry = m_entries[i];
        ArtImage image;
        // One failing recipe does not stop the run: its sprite is left out of the manifest and
        // counted.
        try {
            // Seeded as DrawPending seeds it, so the file holds the very pixels a drawing on demand makes.
            image = DrawEntry(entry, entry.width, entry.height, scale).ToImage(static_cast<std::uint32_t>(i));
        } catch (const ArtRecipeError& e) {
            Log::Error(kCategory, e.what());
            ++failed;
            continue;
        }
        // A key that cannot serve as a file name is replaced by its index, so entry 12 becomes
        // sprite-12.rgba; the manifest maps the key to the file either way.
        const std::string fileName =
            (IsPlainName(entry.key) ? entry.key : "sprite-" + std::to_string(i)) + kDrawnExtension;
        DrawnHeader header{};
        std::memcpy(header.magic, kDrawnMagic, sizeof kDrawnMagic);
        header.width = static_cast<std::uint32_t>(image.width);
        header.height = static_cast<std::uint32_t>(image.height);
        header.digest = digest;
        header.checksum = PixelChecksum(image.rgba);
        std::ofstream out(folder / fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(image.rgba.data()),
                  static_cast<std::streamsize>(image.rgba.size() * sizeof(std::uint32_t)));
        // Closing flushes the buffer, so a full disk shows up in the test that follows.
        out.close();
        if (!out) {
            return fail("cannot write " + (folder / fileName).string());
        }
        // OpenDrawn reads only the file name; the size that counts at load time is the one in the
        // file's header.
        sprites[entry.key] = {{"file", fileName}, {"size", {image.width, image.height}}};
    }
    const nlohmann::json manifest = {
        {"version", kDrawingVersion}, {"scale", scale}, {"digest", Hex(digest)}, {"sprites", std::move(sprites)}};
    // Written under another name and then renamed, so a half-written manifest never stands under
    // the real name.
    const fs::path temporary = folder / (std::string(kDrawnManifest) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << manifest.dump(1) << "\n";
        out.close();
        if (!out) {
            return fail("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, folder / kDrawnManifest, ec);
    if (ec) {
        return fail("cannot write " + (folder / kDrawnManifest).string() + ": " + ec.message());
    }
    // The manifest is already in place here, so the sprites that did succeed are usable even
    // though the result is false; the others are drawn from their recipes.
    if (failed > 0) {
        return fail(std::to_string(failed) + " sprites failed to draw and were left out");
    }
    return true;
}

// Fills one slot of m_images on first use, from its file if possible and otherwise from its
// recipe. It is const because Image is; the members it changes act as a cache.
void ArtLibrary::DrawPending(std::size_t index) const {
    // Cleared before any work, so a sprite that fails is not tried again on every call.
    m_undrawn[index] = 0;
    const ArtEntry& entry = m_entries[index];
    // m_drawnFiles is empty when no manifest was accepted, hence the range test.
    if (index < m_drawnFiles.size() && !m_drawnFiles[index].empty()) {
        std::string why;
        if (ReadDrawn(index, why)) {
            ++m_drawnRead;
            return;
        }
        Log::Warning(kCategory, "the drawn sprite \"" + entry.key + "\" (" +
                                    (m_drawnFolder / m_drawnFiles[index]).string() + ") " + why +
                                    ": drawing it from its recipe");
    }
    try {
        m_images[index] =
            DrawEntry(entry, entry.width, entry.height, m_scale).ToImage(static_cast<std::uint32_t>(index));
    } catch (const ArtRecipeError& e) {
        Log::Error(kCategory, e.what());
        // A transparent image of the proper size takes the place of a failed sprite, so callers
        // still get valid pixels.
        m_images[index] = ArtCanvas(ArtPixels(entry.width, m_scale), ArtPixels(entry.height, m_scale)).ToImage();
    }
}

// Draws the whole catalogue at once from the recipes, ignoring files drawn ahead, and returns the
// number of failures, whose messages stay in m_failures.
int ArtLibrary::DrawAll(float scale) {
    m_images.clear();
    // With no flags set, Image returns the slots as they are and never calls DrawPending.
    m_undrawn.clear();
    m_drawnFiles.clear();
    m_drawnFolder.clear();
    m_textures.clear();
    m_failures.clear();
    m_scale = scale;
    if (!(scale > 0) || !m_interpreter) {
        for (const auto& entry : m_entries) {
            m_failures.push_back("sprite \"" + entry.key + "\": not drawn at scale " + std::to_string(scale));
        }
        // Empty images keep the indices valid; GetTexture returns null for them.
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
            // The blank keeps later images at the index of their entry; skipping it would shift
            // every sprite after this one.
            m_images.push_back(ArtCanvas(ArtPixels(entry.width, scale), ArtPixels(entry.height, scale)).ToImage());
        }
    }
    return static_cast<int>(m_failures.size());
}

// Draws one catalogued sprite at any scale without storing it, so the images and the current scale
// stay as they are.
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
        // Uses the default dither seed of 0, not the entry's index, so the pixels can differ by a
        // step from those Image returns.
        return DrawEntry(*entry, entry->width, entry->height, scale).ToImage();
    } catch (const ArtRecipeError& e) {
        return fail(e.what());
    }
}

// Runs a recipe that need not be in the catalogue, with the size, scale and parameters of the
// request; the result is not stored.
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

// Null means an unknown key or a catalogue not yet drawn. The pointer is good until the next
// DrawAll, DrawOnDemand, Load or Clear, which empty m_images.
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
    // Textures are kept by key without their scale, which is why DrawAll and DrawOnDemand clear
    // them.
    if (const auto it = m_textures.find(key); it != m_textures.end()) {
        return it->second;
    }
    const ArtImage* image = Image(key);
    if (image == nullptr || image->Empty()) {
        return nullptr;
    }
    auto texture = renderer.CreateTexture(image->width, image->height, image->rgba.data());
    // A failed upload is not remembered, so the next request tries again.
    if (texture) {
        m_textures.emplace(std::string(key), texture);
    }
    return texture;
}

} // namespace Engine
