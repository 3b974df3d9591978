// Scene loading by key: the scene files of the game, the caller's user data on the end event, the main-scene
// test, and scenes that cannot be built firing the failure event while the current scene stays.
#include "forms/SceneLoadManager.h"
#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/framework/SceneLoadEvents.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"
#include "support/ResourceFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Korvani::Plinthra {
namespace {
namespace fs = std::filesystem;

// Has no behaviour of its own; its presence on an object shows that the loader made a component
// from the name in the scene file.
class SceneProbe : public Engine::Behaviour {};

class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the first load, since the scenes are read from files through what is
        // installed here.
        Engine::SceneFiles::Install();
        game.Step(1);
        subscriptions.On<Framework::LoadSceneSuccessEventArgs>([this](void*, Framework::LoadSceneSuccessEventArgs& e) {
            ends.push_back({true, e.SceneAssetName, e.UserData});
        });
        subscriptions.On<Framework::LoadSceneFailureEventArgs>([this](void*, Framework::LoadSceneFailureEventArgs& e) {
            ends.push_back({false, e.SceneAssetName, e.UserData});
        });
    }
    // True means that an end event arrived, whether success or failure; the caller reads which one
    // from ends.back(). Counting from the old size lets earlier results stay in the list.
    bool Load(const std::string& key, void* userData) {
        const std::size_t before = ends.size();
        SceneLoadManager::Instance()->AsyncLoadScene(key, userData, false);
        return game.StepUntil([&] { return ends.size() > before; }, 10);
    }

    struct End {
        bool succeeded;
        std::string scene;
        // Compared by address only, so a test can pass a pointer to any local variable.
        void* userData;
    };
    ::Plinthra::Test::GameHarness game{::Plinthra::Test::WithoutGame()};
    ::Plinthra::Test::ResourceFixture framework;
    // Declared after the harness and the framework, so it is destroyed before them and the
    // handlers are gone first.
    Framework::EventSubscriptions subscriptions;
    std::vector<End> ends;
};

TEST_F(SceneLoading, TheGameScenesLoadAndReportWithTheCallersUserData) {
    std::vector<std::string> lines;
    int token = Engine::Log::Subscribe(
        [&](Engine::LogLevel, std::string_view, std::string_view text) { lines.emplace_back(text); });
    // Two variables, so their different addresses show that the second event carries its own user
    // data and not that of the first load.
    int map = 0;
    int level = 0;
    ASSERT_TRUE(Load("PlinthraGame", &map));
    Engine::Log::Unsubscribe(token);
    EXPECT_TRUE(ends.back().succeeded);
    EXPECT_EQ(ends.back().scene, "PlinthraGame");
    EXPECT_EQ(ends.back().userData, &map);
    EXPECT_TRUE(SceneLoadManager::IsActiveSceneMainScene());
    EXPECT_NE(Engine::GameObject::Find("Map"), nullptr);
    for (const char* line : {"AsyncLoadScene PlinthraGame False", "LoadSceneMode PlinthraGame Single isActive False",
                             "LoadSceneAsync complete"}) {
        // Compares whole lines, so the wording has to match exactly; the order in which they were
        // logged is not checked.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }

    ASSERT_TRUE(Load("GameLevel", &level));
    EXPECT_TRUE(ends.back().succeeded);
    EXPECT_EQ(ends.back().userData, &level);
    EXPECT_NE(Engine::World::Get().activeSceneName().find("Game"), std::string::npos);
    EXPECT_FALSE(SceneLoadManager::IsActiveSceneMainScene());
    // The second load replaces the first scene, so its Map object must be gone, while the
    // framework's objects outlive the change.
    EXPECT_EQ(Engine::GameObject::Find("Map"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("GameFramework/Event"), nullptr) << "survivors stay";
}

class SceneFilesOfATestFolder : public SceneLoading {
protected:
    void SetUp() override {
        // Kept before the path is switched, because the data folder is shared by the whole program
        // and TearDown has to restore it.
        original = Engine::DataFolder::AssetPath();
        folder = ::Plinthra::Test::GameHarness::MakeTempDir("plinthra-scenes");
        fs::create_directories(folder / "scenes");
        // Missing is listed, but no file is written for it. The folder entry maps a path prefix to
        // the scenes folder, so a full asset path can be asked for without being listed.
        std::ofstream(folder / "catalogue.json") << R"({"folders": [
            {"prefix": "Assets/Plinthra/Scenes/", "folder": "scenes", "kind": "scene"}], "assets": [
            {"key": "Good", "file": "scenes/Good.scene", "kind": "scene"},
            {"key": "Unregistered", "file": "scenes/Unregistered.scene", "kind": "scene"},
            {"key": "Garbled", "file": "scenes/Garbled.scene", "kind": "scene"},
            {"key": "Missing", "file": "scenes/Missing.scene", "kind": "scene"}]})";
        std::ofstream(folder / "scenes" / "Good.scene") << R"({"name": "Good", "roots": [
            {"name": "Holder", "components": ["SceneProbe"], "children": [{"name": "Hidden", "active": false}]}]})";
        std::ofstream(folder / "scenes" / "Unregistered.scene")
            << R"({"name": "Unregistered", "roots": [{"name": "X", "components": ["NoSuchComponent"]}]})";
        // The text breaks off inside a key, so the file exists but cannot be parsed.
        std::ofstream(folder / "scenes" / "Garbled.scene") << R"({"name": "Garbled", "roots": [{"nam)";
        // The path and the component have to be in place before the base SetUp, which installs the
        // scene files and runs the first frame.
        Engine::DataFolder::SetAssetPath(folder);
        Engine::ComponentRegistry::Register<SceneProbe>("SceneProbe");
        SceneLoading::SetUp();
    }
    void TearDown() override {
        // The path goes back first, so it never points to a folder that has been removed.
        Engine::DataFolder::SetAssetPath(original);
        fs::remove_all(folder);
    }
    fs::path original;
    fs::path folder;
};

TEST_F(SceneFilesOfATestFolder, ListedComponentsAreMadeAndBrokenScenesFailWhileTheCurrentStays) {
    int user = 0;
    ASSERT_TRUE(Load("Good", &user));
    ASSERT_TRUE(ends.back().succeeded);
    Engine::GameObject* holder = Engine::GameObject::Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->GetComponent<SceneProbe>(), nullptr);
    ASSERT_NE(holder->FindChild("Hidden"), nullptr);
    EXPECT_FALSE(holder->FindChild("Hidden")->activeSelf());

    // Four ways to fail: a component without a registration, unreadable text, a listed file that
    // is absent, and an unlisted path that leads to no file.
    for (const char* broken : {"Unregistered", "Garbled", "Missing", "Assets/Plinthra/Scenes/Nowhere.scene"}) {
        std::vector<std::string> errors;
        int token = Engine::Log::Subscribe([&](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Error) {
                errors.emplace_back(text);
            }
        });
        ASSERT_TRUE(Load(broken, &user)) << broken;
        Engine::Log::Unsubscribe(token);
        EXPECT_FALSE(ends.back().succeeded) << broken;
        EXPECT_EQ(ends.back().scene, broken);
        EXPECT_EQ(ends.back().userData, &user);
        // Good was loaded once before the loop, so its name and its Holder object show that a
        // failed load has not torn down the current scene.
        EXPECT_EQ(Engine::World::Get().activeSceneName(), "Good") << broken;
        EXPECT_NE(Engine::GameObject::Find("Holder"), nullptr) << broken;
        // Stops the test when nothing was logged, because errors[0] below needs at least one
        // entry. That first error has to name the requested key.
        ASSERT_FALSE(errors.empty()) << broken;
        EXPECT_NE(errors[0].find(broken), std::string::npos) << errors[0];
    }
}

} // namespace
} // namespace Korvani::Plinthra
