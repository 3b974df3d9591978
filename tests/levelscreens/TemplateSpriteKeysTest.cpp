// Every sprite the interface names, in a template or in the board effects' code, is a sprite of the art
// library: a missing key would leave an empty picture on the screen without failing anything.
#include "board/effects/ExtraScore.h"
#include "board/effects/GuideLinePoint.h"
#include "platform/art/ArtLibrary.h"
#include "platform/core/DataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {

using nlohmann::json;

// The sprite keys of the pictures in one template ("Image" components naming a "sprite").
void CollectImageSprites(const json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        if (node.value("type", std::string()) == "Image" && node.contains("sprite") && node["sprite"].is_string() &&
            !node["sprite"].get<std::string>().empty()) {
            keys.insert(node["sprite"].get<std::string>());
        }
        for (const auto& [name, value] : node.items()) {
            CollectImageSprites(value, keys);
        }
    } else if (node.is_array()) {
        for (const json& item : node) {
            CollectImageSprites(item, keys);
        }
    }
}

TEST(TemplateSpriteKeys, EveryNamedSpriteIsInTheArtLibrary) {
    const std::filesystem::path assets = Engine::DataFolder::AssetPath();
    Engine::ArtLibrary art;
    std::string error;
    ASSERT_TRUE(art.Load(assets / "art", assets / "fonts", &error)) << error;

    std::map<std::string, std::set<std::string>> wanted; // key -> who names it
    int templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "ui")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        const json parsed = json::parse(in, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << entry.path();
        std::set<std::string> keys;
        CollectImageSprites(parsed, keys);
        for (const std::string& key : keys) {
            wanted[key].insert(std::filesystem::relative(entry.path(), assets).generic_string());
        }
        ++templates;
    }
    EXPECT_GT(templates, 30);

    for (int colour = 1; colour <= 5; ++colour) {
        for (int type : {1, 2, 3}) {
            wanted[GuideLinePoint::SpriteKey(colour, type)].insert("guide line");
        }
    }
    for (const char* key : {"smoke1", "smoke2"}) {
        wanted[key].insert("smoke cloud");
    }
    for (int score : {300, 500, 501}) {
        wanted[std::string(ExtraScore::SpriteKey(score))].insert("match bonus");
    }

    for (const auto& [key, users] : wanted) {
        std::string who;
        for (const std::string& user : users) {
            who += " " + user;
        }
        EXPECT_NE(art.Find(key), nullptr) << "\"" << key << "\" is named by" << who;
    }
}

} // namespace
} // namespace Korvani::Plinthra
