// Assets by key: the catalogue answers short names and "Assets/" paths and nothing outside its folders; the
// blocking load logs a missing key once per call; the template cache loads once and outlives scene loads.
#include "forms/AddressableManager.h"
#include "forms/AddressablePreload.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"
#include "support/ResourceFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Korvani::Plinthra {
namespace {
namespace fs = std::filesystem;

// This key is found through a folder prefix instead of an asset entry of its own. The cache tests
// below need it to resolve in the game's own catalogue.
constexpr const char* kLevelTable = "Assets/Plinthra/DataTables/Level.bytes";

// Collects the text of each error logged while the object lives, so a test declares it just before
// the calls whose errors it counts. The subscription holds this object's address, so it must stay
// where it was built.
struct ErrorLines {
    ErrorLines() {
        token = Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Error) {
                // The text arrives as a view, so a copy is stored for checks made after the
                // callback returns.
                lines.emplace_back(text);
            }
        });
    }
    ~ErrorLines() { Engine::Log::Unsubscribe(token); }
    int token = 0;
    std::vector<std::string> lines;
};

TEST(AssetCatalogue, AnswersItsKeysAndNothingOutsideItsFolders) {
    const fs::path root = ::Plinthra::Test::GameHarness::MakeTempDir("plinthra-catalogue");
    fs::create_directories(root / "tables");
    std::ofstream(root / "tables" / "Level.bytes") << "x";
    // This file really exists beside the served folder, so the "../secret.txt" case below can't
    // fail merely because there is nothing to find.
    std::ofstream(root / "secret.txt") << "x";
    std::ofstream(root / "cool.png") << "x";

    Engine::AssetCatalogue catalogue;
    ASSERT_TRUE(catalogue.Parse(R"({
        "folders": [{"prefix": "Assets/Plinthra/DataTables/", "folder": "tables", "kind": "binary"}],
        "assets": [{"key": "cool-1000", "file": "cool.png", "kind": "sprite"}]
    })",
                                root));
    struct Case {
        const char* key;
        bool found;
    };
    // Lock.bytes has the right prefix but no file on disk, so a matching prefix alone is not
    // enough. With the prefix removed, the double slash leaves "/etc/hostname", an absolute path
    // that would replace the root if simply joined to it. "cool" shows that part of a key does not
    // match.
    const Case cases[] = {
        {"cool-1000", true},
        {"Assets/Plinthra/DataTables/Level.bytes", true},
        {"Assets/Plinthra/DataTables/Lock.bytes", false},
        {"Assets/Plinthra/DataTables/../secret.txt", false},
        {"Assets/Plinthra/DataTables//etc/hostname", false},
        {"cool", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue.Find(c.key).has_value(), c.found) << c.key;
    }
    EXPECT_EQ(catalogue.Find("cool-1000")->kind, Engine::AssetKind::Sprite);

    ErrorLines errors;
    // Parse returns false if one entry is refused, yet keeps the good ones: false does not mean an
    // empty catalogue.
    EXPECT_FALSE(catalogue.Parse(R"({"assets": [{"key": "up", "file": "../outside.png", "kind": "sprite"},
                                                {"key": "ok", "file": "cool.png", "kind": "sprite"}]})",
                                 root));
    EXPECT_FALSE(catalogue.Find("up"));
    EXPECT_TRUE(catalogue.Find("ok")) << "a bad entry is skipped, the rest stays";
    // Text that is not JSON leaves nothing behind, not even "ok" from the parse before.
    EXPECT_FALSE(catalogue.Parse("{ not json", root));
    EXPECT_TRUE(catalogue.empty());
    EXPECT_GE(errors.lines.size(), 2u);
    fs::remove_all(root);
}

class AssetsByKey : public ::testing::Test {
protected:
    ::Plinthra::Test::GameHarness game{::Plinthra::Test::WithoutGame()};
};

TEST_F(AssetsByKey, AMissingKeyIsNullWithOneErrorLinePerCall) {
    ErrorLines errors;
    EXPECT_EQ(AddressableManager::LoadSys("smoke99"), nullptr);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("smoke99"), std::string::npos);

    AddressablePreload* cache = AddressablePreload::Instance();
    EXPECT_EQ(cache->GetAsset("smoke99"), nullptr);
    EXPECT_EQ(cache->GetAsset("smoke99"), nullptr);
    // One line from LoadSys plus one from each of the two GetAsset calls makes three.
    EXPECT_EQ(errors.lines.size(), 3u) << "a failed key is not remembered and is tried again";
    EXPECT_EQ(cache->CachedCount(), 0u);
}

TEST_F(AssetsByKey, TheCacheLoadsOnceAndTheKindMustMatch) {
    AddressablePreload* cache = AddressablePreload::Instance();
    // Counted as a difference, since requests made before this point don't matter here.
    const int before = Engine::Assets::RequestCount();
    auto first = cache->GetAsset<Engine::TextAsset>(kLevelTable);
    auto second = cache->GetAsset<Engine::TextAsset>(kLevelTable);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Engine::Assets::RequestCount(), before + 1);
    EXPECT_FALSE(first->bytes().empty());
    // The key is the one that just loaded as text, so null here comes from the kind asked for; the
    // next line shows that a scene asset does load by its own key.
    EXPECT_EQ(AddressableManager::LoadSys<Engine::SceneAsset>(kLevelTable), nullptr);
    EXPECT_NE(AddressableManager::LoadSys<Engine::SceneAsset>("PlinthraGame"), nullptr);
}

TEST_F(AssetsByKey, CachedAssetsOutliveSceneLoads) {
    Engine::SceneFiles::Install();
    AddressablePreload* cache = AddressablePreload::Instance();
    auto asset = cache->GetAsset(kLevelTable);
    ASSERT_NE(asset, nullptr);
    for (const char* scene : {"PlinthraGame", "GameLevel"}) {
        Engine::SceneFiles::LoadScene(scene);
        // The scene's name is checked only after these updates, once the load has gone through.
        game.Step(2);
        ASSERT_EQ(Engine::World::Get().activeSceneName(), scene);
        EXPECT_EQ(AddressablePreload::Instance(), cache);
        EXPECT_EQ(cache->GetAsset(kLevelTable), asset);
    }
}

} // namespace
} // namespace Korvani::Plinthra
