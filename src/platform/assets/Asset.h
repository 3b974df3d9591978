// Loaded assets: every asset knows its key and kind; file-backed kinds (data tables, level files, anything
// without a loader of its own) are TextAssets holding the file's bytes. The asset system owns them all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// The engine's file extensions of templates (forms and object trees) and of scene files.
inline constexpr std::string_view kTemplateFileExtension = ".json";
inline constexpr std::string_view kSceneFileExtension = ".scene";

enum class AssetKind { Binary, Text, Scene, Template, Sprite, Material, PhysicsMaterial, Audio, Font };

[[nodiscard]] std::string_view AssetKindName(AssetKind kind) noexcept;
[[nodiscard]] std::optional<AssetKind> ParseAssetKind(std::string_view name) noexcept;

class Asset {
public:
    Asset(std::string key, AssetKind kind) : m_key(std::move(key)), m_kind(kind) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    [[nodiscard]] const std::string& key() const noexcept { return m_key; }
    [[nodiscard]] AssetKind kind() const noexcept { return m_kind; }

private:
    std::string m_key;
    AssetKind m_kind;
};

class TextAsset : public Asset {
public:
    TextAsset(std::string key, AssetKind kind, std::string data)
        : Asset(std::move(key), kind), m_data(std::move(data)) {}

    [[nodiscard]] const std::string& text() const noexcept { return m_data; }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const noexcept {
        return {reinterpret_cast<const std::uint8_t*>(m_data.data()), m_data.size()};
    }

private:
    std::string m_data;
};

} // namespace Engine
