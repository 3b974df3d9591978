// The resource adapter on the running engine: one queued request served per frame in request order, the
// refusals with their messages, the cache, binary reads and scene requests by path.
#include "forms/AddressableResourceComponent.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"
#include "support/ResourceFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Korvani::Plinthra {
namespace {
using Framework::LoadResourceStatus;

// Requested names carry the full path from the Assets/ root. The same table path with that prefix
// cut off is refused as invalid, as the cases further down show.
constexpr const char* kLevelTable = "Assets/Plinthra/DataTables/Level.bytes";
constexpr const char* kSceneTable = "Assets/Plinthra/DataTables/Scene.bytes";
constexpr const char* kMusicTable = "Assets/Plinthra/DataTables/Music.bytes";

// Members are built in declaration order, so the harness stands before the framework fixture, and
// the framework before the adapter reference that is bound to its resource component. Moving
// adapter above framework would bind it to an object that has not been built yet.
class ResourceAdapter : public ::testing::Test {
protected:
    // One record per callback that ran. A success leaves status at 0 and the message empty; a
    // failure leaves the asset null, so ok has to be read before the other fields.
    struct Answer {
        std::string name;
        bool ok = false;
        int status = 0;
        std::string message;
        std::int64_t frame = 0;
        std::shared_ptr<Engine::Asset> asset;
    };

    // Both handlers append to answers, so the order of the vector is the order of the replies, and
    // the frame is taken at the moment the handler runs. Each call builds a new callbacks object,
    // which lets a test replace one handler without touching other requests. The handlers capture
    // this and must not outlive the fixture.
    std::shared_ptr<Framework::LoadAssetCallbacks> AssetCallbacks() {
        auto callbacks = std::make_shared<Framework::LoadAssetCallbacks>();
        callbacks->success = [this](const std::string& name, std::shared_ptr<Engine::Asset> asset, float, void*) {
            answers.push_back({name, true, 0, {}, Engine::Time::frameCount(), std::move(asset)});
        };
        callbacks->failure = [this](const std::string& name, LoadResourceStatus status, const std::string& message,
                                    void*) {
            answers.push_back({name, false, static_cast<int>(status), message, Engine::Time::frameCount(), nullptr});
        };
        return callbacks;
    }

    ::Plinthra::Test::GameHarness game{::Plinthra::Test::WithoutGame()};
    ::Plinthra::Test::ResourceFixture framework;
    AddressableResourceComponent& adapter = *framework.resources;
    std::vector<Answer> answers;
};

// The second and third requests pass 100 and 50 where the first passes 0, yet the answers are
// expected in the order of the calls: the number does not move a request forward in the queue.
TEST_F(ResourceAdapter, ThreeRequestsAreAnsweredInThreeFramesInRequestOrder) {
    adapter.LoadAsset(kLevelTable, nullptr, 0, AssetCallbacks(), nullptr);
    adapter.LoadAsset(kSceneTable, nullptr, 100, AssetCallbacks(), nullptr);
    adapter.LoadAsset(kMusicTable, nullptr, 50, AssetCallbacks(), nullptr);
    // LoadAsset only queues a valid request. All three still wait and no callback has run until
    // the first step.
    EXPECT_EQ(adapter.LoadWaitingAssetCount(), 3);
    EXPECT_TRUE(answers.empty());
    for (std::size_t frame = 1; frame <= 3; ++frame) {
        game.Step(1);
        // Checking the size after every single step proves one answer per frame; checking once
        // after three steps would also accept all three arriving together. It also guards the
        // indexing below.
        ASSERT_EQ(answers.size(), frame);
    }
    EXPECT_EQ(answers[0].name, kLevelTable);
    EXPECT_EQ(answers[1].name, kSceneTable);
    EXPECT_EQ(answers[2].name, kMusicTable);
    EXPECT_EQ(answers[1].frame, answers[0].frame + 1);
    EXPECT_EQ(answers[2].frame, answers[1].frame + 1);
    for (const auto& a : answers) {
        EXPECT_TRUE(a.ok && a.asset) << a.name;
    }
    EXPECT_EQ(adapter.LoadWaitingAssetCount(), 0);
}

// No frame is stepped anywhere in this test, so a refusal has to reach the failure callback inside
// the Load call itself instead of passing through the queue.
TEST_F(ResourceAdapter, InvalidNamesFailAtOnceWithTheirMessages) {
    struct Case {
        const char* kind;
        std::string name;
        std::string message;
    };
    // An empty name gives a message without the quoted part. The last two names start under
    // Assets/ but climb out of it: Assets/Plinthra/DataTables is three folders deep and four ".."
    // follow, which ends one level above the root. The scene cases show that both the folder and
    // the .scene extension are required.
    const Case cases[] = {
        {"asset", "", "Asset name is invalid."},
        {"asset", "Plinthra/DataTables/Level.bytes", "Asset name 'Plinthra/DataTables/Level.bytes' is invalid."},
        {"scene", "", "Scene asset name is invalid."},
        {"scene", "Assets/Plinthra/Scenes/PlinthraGame.json",
         "Scene asset name 'Assets/Plinthra/Scenes/PlinthraGame.json' is invalid."},
        {"scene", "PlinthraGame.scene", "Scene asset name 'PlinthraGame.scene' is invalid."},
        {"binary", "", "Binary asset name is invalid."},
        {"binary", "DataTables/Level.bytes", "Binary asset name 'DataTables/Level.bytes' is invalid."},
        {"binary", "Assets/../../etc/hostname", "Binary asset name 'Assets/../../etc/hostname' is invalid."},
        {"binary", "Assets/Plinthra/DataTables/../../../../etc/hostname",
         "Binary asset name 'Assets/Plinthra/DataTables/../../../../etc/hostname' is invalid."},
    };
    for (const Case& c : cases) {
        // Starting from -1, which no case expects, makes a callback that never ran show up as a
        // failed comparison.
        int status = -1;
        std::string message;
        // The handler writes to locals of this loop pass by reference, so it must have run before
        // the pass ends. The zero waiting count after the loop confirms that no refused request
        // was left queued.
        auto fail = [&](const std::string&, LoadResourceStatus s, const std::string& m, void*) {
            status = static_cast<int>(s);
            message = m;
        };
        // Copied into a string because == on two const char pointers would compare addresses, not
        // text.
        const std::string kind = c.kind;
        if (kind == "asset") {
            auto callbacks = std::make_shared<Framework::LoadAssetCallbacks>();
            callbacks->failure = fail;
            adapter.LoadAsset(c.name, nullptr, 0, callbacks, nullptr);
        } else if (kind == "scene") {
            auto callbacks = std::make_shared<Framework::LoadSceneCallbacks>();
            callbacks->failure = fail;
            adapter.LoadScene(c.name, 0, callbacks, nullptr);
        } else {
            auto callbacks = std::make_shared<Framework::LoadBinaryCallbacks>();
            callbacks->failure = fail;
            adapter.LoadBinary(c.name, callbacks, nullptr);
        }
        EXPECT_EQ(status, 1) << c.kind << " '" << c.name << "'";
        EXPECT_EQ(message, c.message) << c.kind << " '" << c.name << "'";
    }
    EXPECT_EQ(adapter.LoadWaitingAssetCount(), 0);
    // The length query has no callback to report through, so it answers -1 for a name that
    // LoadBinary refuses.
    EXPECT_EQ(adapter.GetBinaryLength("Assets/../../etc/hostname"), -1);
}

TEST_F(ResourceAdapter, AMissingAssetIsLoggedThenFailsWithStatusFive) {
    const std::string missing = "Assets/Plinthra/DataTables/NoSuchTable.bytes";
    std::vector<std::string> order;
    // The log listener and the failure handler write to the same vector, so an entry's position
    // tells which came first.
    int token = Engine::Log::Subscribe([&](Engine::LogLevel level, std::string_view, std::string_view text) {
        if (level == Engine::LogLevel::Error) {
            order.push_back("log: " + std::string(text));
        }
    });
    // HasAsset gives this answer even for a table that then fails to load, so its result is no
    // proof that the asset can be loaded.
    EXPECT_EQ(adapter.HasAsset(missing), Framework::HasAssetResult::AssetOnFileSystem);
    auto callbacks = AssetCallbacks();
    // Replaces the recording handler for this request only; answers stays empty here.
    callbacks->failure = [&](const std::string&, LoadResourceStatus status, const std::string& message, void*) {
        order.push_back("failure " + std::to_string(static_cast<int>(status)) + ": " + message);
    };
    adapter.LoadAsset(missing, nullptr, 0, callbacks, nullptr);
    game.Step(1);
    // Unsubscribed before the first ASSERT, because a failed ASSERT returns at once and would
    // leave a listener that refers to the destroyed order vector.
    Engine::Log::Unsubscribe(token);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_NE(order[0].find("NoSuchTable.bytes"), std::string::npos);
    EXPECT_EQ(order[1], "failure 5: Can not load this asset from asset database.");
}

TEST_F(ResourceAdapter, ASecondRequestIsAnsweredFromTheCache) {
    adapter.LoadAsset(kLevelTable, nullptr, 0, AssetCallbacks(), nullptr);
    game.Step(1);
    // Taken after the first load has finished. If the count is unchanged after the second load,
    // that one was answered without another request to the asset system.
    const int asked = Engine::Assets::RequestCount();
    ASSERT_TRUE(adapter.HasCachedAsset(kLevelTable));
    adapter.LoadAsset(kLevelTable, nullptr, 0, AssetCallbacks(), nullptr);
    game.Step(1);
    ASSERT_EQ(answers.size(), 2u);
    // The same pointer, not an equal copy: both callers share one asset object.
    EXPECT_EQ(answers[1].asset, answers[0].asset);
    EXPECT_EQ(Engine::Assets::RequestCount(), asked);

    // With the switch off the lookup returns null, although the same name was found in the cache a
    // moment ago.
    adapter.m_EnableCachedAssets = false;
    EXPECT_EQ(adapter.GetCachedAsset(kLevelTable), nullptr);
}

TEST_F(ResourceAdapter, BinaryReadsComeFromTheAssetFolder) {
    std::ifstream file(Engine::DataFolder::AssetPath() / "tables" / "Level.bytes", std::ios::binary);
    std::ostringstream expected;
    expected << file.rdbuf();
    // read also starts empty, so an empty table file would let the comparison below pass without
    // any bytes delivered.
    ASSERT_FALSE(expected.str().empty());

    std::vector<std::uint8_t> read;
    int failures = 0;
    auto callbacks = std::make_shared<Framework::LoadBinaryCallbacks>();
    callbacks->success = [&](const std::string&, const std::vector<std::uint8_t>& bytes, float, void*) {
        read = bytes;
    };
    callbacks->failure = [&](const std::string&, LoadResourceStatus status, const std::string&, void*) {
        // Adds 1 for the expected status and 100 for another one. Two right failures give 2, one
        // right and one wrong give 101, and a missing callback gives 1, so one number checks both
        // count and kind.
        failures += status == LoadResourceStatus::AssetError ? 1 : 100;
    };
    // Compared on the next line without a step: a binary read is answered inside the call, unlike
    // LoadAsset.
    adapter.LoadBinary(kLevelTable, callbacks, nullptr);
    EXPECT_EQ(std::string(read.begin(), read.end()), expected.str());
    EXPECT_EQ(adapter.GetBinaryLength(kLevelTable), static_cast<int>(expected.str().size()));

    adapter.LoadBinary("Assets/Plinthra/DataTables/NoSuchTable.bytes", callbacks, nullptr);
    // The file name exists, but under another folder, so the folder part must count too.
    adapter.LoadBinary("Assets/Elsewhere/Level.bytes", callbacks, nullptr);
    EXPECT_EQ(failures, 2);
}

TEST_F(ResourceAdapter, SceneRequestsByPathLoadTheScene) {
    Engine::SceneFiles::Install();
    std::vector<std::string> seen;
    auto callbacks = std::make_shared<Framework::LoadSceneCallbacks>();
    callbacks->success = [&](const std::string& name, float, void*) { seen.push_back("success " + name); };
    callbacks->failure = [&](const std::string& name, LoadResourceStatus, const std::string&, void*) {
        seen.push_back("failure " + name);
    };
    adapter.LoadScene("Assets/Plinthra/Scenes/PlinthraGame.scene", 0, callbacks, nullptr);
    // A scene load is answered in a later frame, so the test steps until the callback has run,
    // within a limit of 5.
    ASSERT_TRUE(game.StepUntil([&] { return !seen.empty(); }, 5));
    EXPECT_EQ(seen[0], "success Assets/Plinthra/Scenes/PlinthraGame.scene");
    EXPECT_EQ(Engine::World::Get().activeSceneName(), "PlinthraGame");

    adapter.LoadScene("Assets/Plinthra/Scenes/NoSuchScene.scene", 0, callbacks, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return seen.size() == 2; }, 5));
    EXPECT_EQ(seen[1], "failure Assets/Plinthra/Scenes/NoSuchScene.scene");
    // A failed scene request leaves the scene that was active before it in place.
    EXPECT_EQ(Engine::World::Get().activeSceneName(), "PlinthraGame");
}

} // namespace
} // namespace Korvani::Plinthra
