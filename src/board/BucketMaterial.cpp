/*
 * Supplies friction and bounciness for a material key, preferring the asset over built-in values.
 * BucketMaterial first looks the key up in Shipped, then loads and parses the asset, and falls
 * back to the shipped pair if either step fails. The result is one source or the other, not a
 * mixture of both.
 */
#include "board/BucketMaterial.h"

#include "forms/AddressableManager.h"
#include "frame/DebugUtils.h"
#include "platform/codec/Json.h"

#include <string>

namespace Korvani::Plinthra {
namespace {

// The values the shipped assets hold, for a build whose asset is missing or damaged.
std::optional<Engine::PhysicsMaterial> Shipped(std::string_view key) {
    // The pairs are friction first, then bounciness: a low bucket material grips at 0.6 and hardly
    // rebounds at 0.1.
    if (key == "BucketLow") {
        return Engine::PhysicsMaterial{0.6f, 0.1f};
    }
    if (key == "BucketHigh") {
        return Engine::PhysicsMaterial{0.3f, 0.45f};
    }
    if (key == "BucketMax") {
        return Engine::PhysicsMaterial{0.1f, 0.8f};
    }
    return std::nullopt;
}

std::optional<float> UnitNumber(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = Engine::Json::Find(object, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    const double v = value->get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    // Integers 0 and 1 pass; a quoted "0.3" was already refused as not a number.
    if (!(v >= 0.0 && v <= 1.0)) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

} // namespace

std::optional<Engine::PhysicsMaterial> ParseBucketMaterial(std::string_view text) {
    const auto json = Engine::Json::Parse(text);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    const auto friction = UnitNumber(*json, "friction");
    const auto bounciness = UnitNumber(*json, "bounciness");
    if (!friction || !bounciness) {
        return std::nullopt;
    }
    return Engine::PhysicsMaterial{*friction, *bounciness};
}

Engine::PhysicsMaterial BucketMaterial(std::string_view key) {
    // Doubles as the list of known keys: any other key returns before an asset is requested or an
    // error logged.
    const std::optional<Engine::PhysicsMaterial> shipped = Shipped(key);
    if (!shipped) {
        return {};
    }
    // The asset system keeps what it loaded, so a drop reads the file only once per run.
    const auto asset = AddressableManager::LoadSys<Engine::TextAsset>(key);
    if (asset == nullptr) {
        DebugUtils::LogError(DebugType::Battle, "physics material " + std::string(key) + " is missing");
        return *shipped;
    }
    if (auto material = ParseBucketMaterial(asset->text())) {
        return *material;
    }
    DebugUtils::LogError(DebugType::Battle, "physics material " + std::string(key) + " is not readable");
    return *shipped;
}

} // namespace Korvani::Plinthra
