// The asset catalogue: which key (a short name like "FormBgCloseBtn" or a project path beginning with
// "Assets/") names which file of the build's asset folder, and of what kind. Explicit entries name one file;
// folder rules map every key under a path prefix onto a folder.
#pragma once

#include "platform/assets/Asset.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct CatalogueEntry {
    std::string key;
    std::filesystem::path file; // absolute
    AssetKind kind = AssetKind::Binary;
};

class AssetCatalogue {
public:
    // Replaces the contents with the catalogue file's. A malformed file leaves the catalogue empty; a bad
    // entry is skipped. Both are logged, and `error` gets the first problem.
    bool Load(const std::filesystem::path& catalogueFile, const std::filesystem::path& root,
              std::string* error = nullptr);
    bool Parse(std::string_view json, const std::filesystem::path& root, std::string* error = nullptr);
    void Clear();

    // `relativeFile` must stay inside the root folder; false (and nothing added) otherwise.
    bool Add(std::string key, const std::filesystem::path& relativeFile, AssetKind kind);
    bool AddFolder(std::string prefix, const std::filesystem::path& relativeFolder, AssetKind kind);

    // The entry of a key: an explicit one, or a folder rule's when its file exists. A key whose rest, after
    // a rule's prefix, would leave the folder ("..") has none.
    [[nodiscard]] std::optional<CatalogueEntry> Find(std::string_view key) const;
    // Where the key's file is or would be; empty when no entry or rule covers the key.
    [[nodiscard]] std::filesystem::path Resolve(std::string_view key) const;
    // The explicit entries of one kind, in catalogue order.
    [[nodiscard]] std::vector<CatalogueEntry> Entries(AssetKind kind) const;
    [[nodiscard]] const std::filesystem::path& root() const noexcept { return m_root; }
    [[nodiscard]] bool empty() const noexcept { return m_entries.empty() && m_folders.empty(); }

    // True for a relative path that, normalised, stays inside its base folder.
    [[nodiscard]] static bool StaysInside(const std::filesystem::path& relative);

private:
    struct Folder {
        std::string prefix;
        std::filesystem::path folder;
        AssetKind kind;
    };
    [[nodiscard]] const Folder* RuleFor(std::string_view key) const;

    std::filesystem::path m_root;
    std::vector<CatalogueEntry> m_entries;
    std::vector<Folder> m_folders;
};

} // namespace Engine
