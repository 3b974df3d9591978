/*
 * Maps asset keys to files and kinds from a JSON catalogue. Load reads the file and passes its
 * text to Parse, which empties the catalogue, sets the root and feeds the items through AddFolder
 * and Add. Lookups try the explicit entries first and then the folder rule with the longest
 * matching prefix. A relative path from the catalogue or a key goes through StaysInside before it
 * is joined to a folder.
 */
#include "platform/assets/AssetCatalogue.h"

#include "platform/codec/Json.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kCategory = "Assets";

void Report(std::string* error, const std::string& why) {
    Log::Error(kCategory, why);
    // Only the first reason is kept, so `error` must come in empty to receive one.
    if (error != nullptr && error->empty()) {
        *error = why;
    }
}
} // namespace

std::string_view AssetKindName(AssetKind kind) noexcept {
    switch (kind) {
    case AssetKind::Binary:
        return "binary";
    case AssetKind::Text:
        return "text";
    case AssetKind::Scene:
        return "scene";
    case AssetKind::Template:
        return "template";
    case AssetKind::Sprite:
        return "sprite";
    case AssetKind::Material:
        return "material";
    case AssetKind::PhysicsMaterial:
        return "physicsMaterial";
    case AssetKind::Audio:
        return "audio";
    case AssetKind::Font:
        return "font";
    }
    return "?";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) noexcept {
    // A new kind must be added to this list as well as to AssetKindName, or its name will not
    // parse.
    for (AssetKind k : {AssetKind::Binary, AssetKind::Text, AssetKind::Scene, AssetKind::Template, AssetKind::Sprite,
                        AssetKind::Material, AssetKind::PhysicsMaterial, AssetKind::Audio, AssetKind::Font}) {
        if (AssetKindName(k) == name) {
            return k;
        }
    }
    return std::nullopt;
}

bool AssetCatalogue::StaysInside(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return false;
    }
    // Judged on the path text alone, without the disk: "a/../b" becomes "b" and passes,
    // "a/../../b" becomes "../b" and fails, and "a/.." becomes "." and fails because it names the
    // base folder itself.
    const fs::path normal = relative.lexically_normal();
    return !normal.empty() && *normal.begin() != ".." && normal != ".";
}

void AssetCatalogue::Clear() {
    m_root.clear();
    m_entries.clear();
    m_folders.clear();
}

bool AssetCatalogue::Load(const fs::path& catalogueFile, const fs::path& root, std::string* error) {
    std::ifstream in(catalogueFile, std::ios::binary);
    if (!in) {
        // Parse is not reached on this path, so the old contents are dropped here.
        Clear();
        Report(error, "no asset catalogue at " + catalogueFile.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), root, error);
}

bool AssetCatalogue::Parse(std::string_view json, const fs::path& root, std::string* error) {
    Clear();
    // Set before the items are read, because Add and AddFolder join it into each stored path.
    m_root = root;
    auto doc = Json::Parse(json);
    if (!doc || !doc->is_object()) {
        Report(error, "the asset catalogue is not a JSON object");
        return false;
    }
    bool ok = true;
    // A bad kind marks the whole parse as failed, but the loops go on, so the good items are still
    // loaded when false is returned.
    auto kindOf = [&](const nlohmann::json& item, const std::string& what) -> std::optional<AssetKind> {
        const std::string name = Json::GetString(item, "kind");
        auto kind = ParseAssetKind(name);
        if (!kind) {
            Report(error, "asset catalogue: " + what + " has the unknown kind '" + name + "'");
            ok = false;
        }
        return kind;
    };
    if (const auto* folders = Json::Find(*doc, "folders"); folders != nullptr && folders->is_array()) {
        for (const auto& item : *folders) {
            const std::string prefix = Json::GetString(item, "prefix");
            auto kind = kindOf(item, "folder rule '" + prefix + "'");
            if (!kind) {
                continue;
            }
            if (prefix.empty() || !AddFolder(prefix, Json::GetString(item, "folder"), *kind)) {
                Report(error, "asset catalogue: folder rule '" + prefix + "' is empty or leaves the asset folder");
                ok = false;
            }
        }
    }
    if (const auto* assets = Json::Find(*doc, "assets"); assets != nullptr && assets->is_array()) {
        for (const auto& item : *assets) {
            const std::string key = Json::GetString(item, "key");
            auto kind = kindOf(item, "asset '" + key + "'");
            if (!kind) {
                continue;
            }
            if (key.empty() || !Add(key, Json::GetString(item, "file"), *kind)) {
                Report(error, "asset catalogue: asset '" + key + "' is a duplicate, empty or leaves the asset folder");
                ok = false;
            }
        }
    }
    return ok;
}

bool AssetCatalogue::Add(std::string key, const fs::path& relativeFile, AssetKind kind) {
    if (key.empty() || !StaysInside(relativeFile)) {
        return false;
    }
    // The first entry for a key wins; a later one is refused.
    if (std::any_of(m_entries.begin(), m_entries.end(), [&](const CatalogueEntry& e) { return e.key == key; })) {
        return false;
    }
    m_entries.push_back({std::move(key), m_root / relativeFile.lexically_normal(), kind});
    return true;
}

bool AssetCatalogue::AddFolder(std::string prefix, const fs::path& relativeFolder, AssetKind kind) {
    if (prefix.empty() || !StaysInside(relativeFolder)) {
        return false;
    }
    // Repeated prefixes are accepted here. RuleFor then picks the one added first, since a later
    // rule must have a strictly longer prefix to replace it.
    m_folders.push_back({std::move(prefix), m_root / relativeFolder.lexically_normal(), kind});
    return true;
}

const AssetCatalogue::Folder* AssetCatalogue::RuleFor(std::string_view key) const {
    // The longest prefix wins, so a rule for a sub-folder can override its parent's.
    const Folder* best = nullptr;
    for (const auto& f : m_folders) {
        if (key.starts_with(f.prefix) && (best == nullptr || f.prefix.size() > best->prefix.size())) {
            best = &f;
        }
    }
    return best;
}

std::optional<CatalogueEntry> AssetCatalogue::Find(std::string_view key) const {
    for (const auto& e : m_entries) {
        if (e.key == key) {
            return e;
        }
    }
    const Folder* rule = RuleFor(key);
    fs::path file = Resolve(key);
    std::error_code ec;
    // The error_code overload makes a failed disk check count as no file instead of throwing.
    // Explicit entries are returned above without this check.
    if (rule == nullptr || file.empty() || !fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    return CatalogueEntry{std::string(key), std::move(file), rule->kind};
}

fs::path AssetCatalogue::Resolve(std::string_view key) const {
    for (const auto& e : m_entries) {
        if (e.key == key) {
            return e.file;
        }
    }
    const Folder* rule = RuleFor(key);
    if (rule == nullptr) {
        return {};
    }
    // With the prefix "Assets/UI/", the key "Assets/UI/icons/a.png" leaves "icons/a.png". A prefix
    // without its final slash would leave "/icons/a.png", which StaysInside refuses as rooted; a
    // key equal to the prefix leaves nothing and is refused too.
    const fs::path rest(std::string(key.substr(rule->prefix.size())));
    return StaysInside(rest) ? rule->folder / rest.lexically_normal() : fs::path{};
}

// Files reached only through folder rules are not listed, as the folders are not scanned.
std::vector<CatalogueEntry> AssetCatalogue::Entries(AssetKind kind) const {
    std::vector<CatalogueEntry> out;
    for (const auto& e : m_entries) {
        if (e.kind == kind) {
            out.push_back(e);
        }
    }
    return out;
}

} // namespace Engine
