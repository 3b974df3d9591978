#include "forms/FormEvents.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/NetworkConfig.h"
#include "frame/procedure/ProcedureCheckUserData.h"
#include "frame/procedure/ProcedureForceUpdate.h"
#include "frame/procedure/ProcedureLaunch.h"
#include "frame/procedure/ProcedureLoadMainScene.h"
#include "frame/procedure/ProcedureLogin.h"
#include "frame/procedure/ProcedureMain.h"
#include "frame/procedure/ProcedurePreload.h"
#include "frame/procedure/ProcedurePreloadTable.h"
#include "frame/procedure/ProcedureSplash.h"
#include "frame/procedure/StartupFailure.h"
#include "map/ForceUpdateFrom.h"
#include "map/MainForm.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/framework/CoreComponents.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/Procedure.h"
#include "platform/net/Http.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/NativeMessageBox.h"
#include "platform/ui/Button.h"
#include "playerdata/LoginForm.h"
#include "support/GameHarness.h"
#include "support/GameServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::GameServerFixture;
using Plinthra::Test::HarnessOptions;
using Plinthra::Test::RecordedRequest;
using Plinthra::Test::Reply;

namespace {

// The app is 1.2.13 (10213); the version path answers what the test sets.
class StartupChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<GameServerFixture>();
        server->server().Post(NetworkConfig::AndroidVersionPath, [](const RecordedRequest&) {
            std::lock_guard lock(replyLock);
            return Reply{200, versionReply};
        });
    }
    static void TearDownTestSuite() {
        Engine::Http::Shutdown();
        server.reset();
    }

    void TearDown() override {
        if (assetsDir) {
            Engine::DataFolder::SetAssetPath(originalAssets);
        }
        h.reset();
        Engine::Log::Unsubscribe(logToken);
        Engine::NativeMessageBox::ClearShown();
        if (assetsDir) {
            std::filesystem::remove_all(*assetsDir);
        }
        if (!configDir.empty()) {
            std::filesystem::remove_all(configDir);
        }
    }

    static void SetVersionReply(std::string reply) {
        std::lock_guard lock(replyLock);
        versionReply = std::move(reply);
    }

    // Boots the game against `serverUrl` (the fixture's by default).
    void Boot(std::string serverUrl = {}) {
        configDir = GameHarness::MakeTempDir("plinthra-chain");
        nlohmann::json config = {{"gameServer", serverUrl.empty() ? server->BaseUrl() : serverUrl},
                                 {"caBundle", server->CaFile()},
                                 {"appVersion", "1.2.13"},
                                 {"settingsPassPhrase", "a test phrase"}};
        std::filesystem::path configFile = configDir / "config.json";
        std::ofstream(configFile) << config.dump();
        HarnessOptions o;
        o.configFile = configFile;
        logToken =
            Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view category, std::string_view text) {
                if (category == "Procedure" && text.starts_with("change ")) {
                    changes.emplace_back(text);
                }
                if (level == Engine::LogLevel::Error) {
                    errors += std::string(category) + ": " + std::string(text) + "\n";
                }
            });
        h = std::make_unique<GameHarness>(o);
        h->Step();
        Framework::Events()->Subscribe(
            LoadingFormUpdateProgressEventArgs::EventId, [this](void*, Framework::GameEventArgs& e) {
                progress.push_back(static_cast<LoadingFormUpdateProgressEventArgs&>(e).Progress);
            });
    }

    [[nodiscard]] static Framework::ProcedureManager& Procedures() { return GameEntry::Procedure->Manager(); }
    // Frames are paced a little, so the local server's replies arrive within them.
    bool Until(const std::function<bool()>& condition, int frames) {
        return h->StepUntil(
            [&condition] {
                if (condition()) {
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            frames);
    }
    template <class T> testing::AssertionResult StepUntilIn(int frames) {
        if (Until([] { return Procedures().IsCurrent<T>(); }, frames)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "still in " << Procedures().CurrentName() << "; errors:\n" << errors;
    }
    static FormBase* Form(UIFormId id) { return UIExtension::GetUIForm(GameEntry::UI, id); }

    void PressPlay() {
        ASSERT_TRUE(Until([] { return Form(UIFormId::LoginForm) != nullptr; }, 300));
        auto* login = dynamic_cast<LoginForm*>(Form(UIFormId::LoginForm));
        ASSERT_NE(login, nullptr);
        ASSERT_NE(login->loginBtn(), nullptr);
        h->Step(30);      // the fade-in
        h->Tap(270, 648); // the play button on the 540 x 960 screen
    }

    static inline std::unique_ptr<GameServerFixture> server;
    static inline std::mutex replyLock;
    static inline std::string versionReply = "10213#1#x#10000";

    std::unique_ptr<GameHarness> h;
    std::vector<std::string> changes;
    std::vector<float> progress;
    std::string errors;
    int logToken = 0;
    std::optional<std::filesystem::path> assetsDir;
    std::filesystem::path originalAssets;
    std::filesystem::path configDir;
};

TEST_F(StartupChain, NoUpdateRunsEveryProcedureInOrderToTheMap) {
    SetVersionReply("10213#1#x#10000");
    Boot();
    ASSERT_TRUE(StepUntilIn<ProcedureLogin>(1200));
    h->Step(30);
    EXPECT_EQ(Form(UIFormId::LoadingForm), nullptr) << "the play button must not be covered";
    EXPECT_TRUE(Procedures().IsCurrent<ProcedureLogin>()) << "Login waits for the player";
    PressPlay();
    ASSERT_TRUE(StepUntilIn<ProcedureMain>(600));
    h->Step(3);

    const std::vector<std::string> order = {
        "change none -> ProcedureLaunch",
        "change ProcedureLaunch -> ProcedureSplash",
        "change ProcedureSplash -> ProcedurePreload",
        "change ProcedurePreload -> ProcedureForceUpdate",
        "change ProcedureForceUpdate -> ProcedurePreloadTable",
        "change ProcedurePreloadTable -> ProcedureCheckUserData",
        "change ProcedureCheckUserData -> ProcedureLogin",
        "change ProcedureLogin -> ProcedureLoadMainScene",
        "change ProcedureLoadMainScene -> ProcedureMain",
    };
    EXPECT_EQ(changes, order);

    // The tables count 6/25 to 15/25, the end of the save check is 25/25, and the bar never goes back.
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_LE(progress[i - 1], progress[i]) << "at " << i;
    }
    for (int step : {6, 10, 15, 25}) {
        EXPECT_NE(std::find(progress.begin(), progress.end(), static_cast<float>(step) / 25.0f), progress.end())
            << step;
    }
    EXPECT_TRUE(ProcedureMain::IsInMain());
    EXPECT_EQ(Engine::World::Get().activeSceneName(), "PlinthraGame");
    EXPECT_NE(dynamic_cast<MainForm*>(Form(UIFormId::MainForm)), nullptr);
    EXPECT_EQ(Form(UIFormId::LoginForm), nullptr);
    EXPECT_EQ(Form(UIFormId::LoadingForm), nullptr);
    EXPECT_EQ(Procedures().GetData("LoadedN"), 25);
}

// The procedures before the game's own dialogs can show (up to the game tables) say so; the later ones do not.
TEST_F(StartupChain, EveryProcedureOfTheChainSaysWhetherItUsesNativeDialogs) {
    SetVersionReply("10213#1#x#10000");
    Boot();
    ASSERT_TRUE(StepUntilIn<ProcedureLogin>(1200));
    PressPlay();
    ASSERT_TRUE(StepUntilIn<ProcedureMain>(600));
    struct Case {
        const char* name;
        const ProcedureBase* procedure;
        bool native;
    };
    const Framework::ProcedureManager& p = Procedures();
    const Case cases[] = {
        {"ProcedureLaunch", p.Get<ProcedureLaunch>(), true},
        {"ProcedureSplash", p.Get<ProcedureSplash>(), true},
        {"ProcedurePreload", p.Get<ProcedurePreload>(), true},
        {"ProcedureForceUpdate", p.Get<ProcedureForceUpdate>(), true},
        {"ProcedurePreloadTable", p.Get<ProcedurePreloadTable>(), true},
        {"ProcedureCheckUserData", p.Get<ProcedureCheckUserData>(), false},
        {"ProcedureLogin", p.Get<ProcedureLogin>(), false},
        {"ProcedureLoadMainScene", p.Get<ProcedureLoadMainScene>(), false},
        {"ProcedureMain", p.Get<ProcedureMain>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.procedure, nullptr) << "the chain runs it";
        EXPECT_EQ(c.procedure->UseNativeDialog(), c.native);
        EXPECT_NE(
            std::find_if(changes.begin(), changes.end(),
                         [&c](const std::string& change) { return change.ends_with(std::string("-> ") + c.name); }),
            changes.end())
            << "the run entered it";
    }
}

TEST_F(StartupChain, OptionalUpdateWaitsForTheDismissalThenGoesOn) {
    SetVersionReply("10300#1#x#10000");
    Boot();
    ASSERT_TRUE(Until([] { return Form(UIFormId::ForceUpdateFrom) != nullptr; }, 3000));
    h->Step(240);
    EXPECT_TRUE(Procedures().IsCurrent<ProcedureForceUpdate>());
    EXPECT_LE(progress.empty() ? 0.0f : progress.back(), 5.0f / 25.0f) << "the wait stops at 5/25";
    auto* prompt = dynamic_cast<ForceUpdateFrom*>(Form(UIFormId::ForceUpdateFrom));
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->IsForced());
    ASSERT_NE(prompt->cancelButton(), nullptr);
    EXPECT_TRUE(prompt->cancelButton()->gameObject()->activeSelf());
    prompt->cancelButton()->Invoke();
    ASSERT_TRUE(StepUntilIn<ProcedureLogin>(1200));
    PressPlay();
    EXPECT_TRUE(StepUntilIn<ProcedureMain>(600));
}

TEST_F(StartupChain, ForcedUpdateStopsWithThePromptOpen) {
    SetVersionReply("10300#0#x#10000");
    Boot();
    ASSERT_TRUE(Until([] { return Form(UIFormId::ForceUpdateFrom) != nullptr; }, 3000));
    h->Step(400);
    EXPECT_TRUE(Procedures().IsCurrent<ProcedureForceUpdate>());
    auto* prompt = dynamic_cast<ForceUpdateFrom*>(Form(UIFormId::ForceUpdateFrom));
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->IsForced());
    EXPECT_FALSE(prompt->cancelButton()->gameObject()->activeSelf());
    prompt->confirmButton()->Invoke();
    h->Step(60);
    ASSERT_FALSE(Engine::Application::OpenedUrls().empty());
    EXPECT_EQ(Engine::Application::OpenedUrls().back(), "market://details?id=com.quendal.game.plinthra");
    EXPECT_NE(Form(UIFormId::ForceUpdateFrom), nullptr) << "the prompt stays open";
    EXPECT_TRUE(Procedures().IsCurrent<ProcedureForceUpdate>());
}

TEST_F(StartupChain, ServerDownGoesOnOffline) {
    // A loopback port nothing listens on.
    Boot("https://127.0.0.1:9");
    ASSERT_TRUE(StepUntilIn<ProcedureLogin>(1500));
    EXPECT_EQ(Form(UIFormId::ForceUpdateFrom), nullptr);
    PressPlay();
    EXPECT_TRUE(StepUntilIn<ProcedureMain>(600));
}

// Every table missing in turn: the form and language tables get the native box, the others our dialog,
// and either way the game ends once the player has read it.
TEST_F(StartupChain, AMissingTableSaysTheFilesAreDamagedAndQuits) {
    SetVersionReply("10213#1#x#10000");
    const std::filesystem::path shipped = Engine::DataFolder::AssetPath();
    std::vector<std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "tables")) {
        tables.push_back(entry.path().stem().string());
    }
    ASSERT_EQ(tables.size(), 13u);
    for (const std::string& missing : tables) {
        SCOPED_TRACE(missing);
        // The shipped assets through links, less one table.
        std::filesystem::path dir = GameHarness::MakeTempDir("plinthra-assets");
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            if (entry.path().filename() != "tables") {
                std::filesystem::create_directory_symlink(entry.path(), dir / entry.path().filename());
            }
        }
        std::filesystem::create_directory(dir / "tables");
        for (const std::string& name : tables) {
            if (name != missing) {
                std::filesystem::create_symlink(shipped / "tables" / (name + ".bytes"),
                                                dir / "tables" / (name + ".bytes"));
            }
        }
        originalAssets = shipped;
        assetsDir = dir;
        Engine::DataFolder::SetAssetPath(dir);
        Engine::NativeMessageBox::ClearShown();
        Boot();
        ASSERT_TRUE(Until([] { return StartupFailure::Reported(); }, 3000)) << Procedures().CurrentName() << "\n"
                                                                            << errors;
        h->Step(60);
        EXPECT_FALSE(Procedures().IsCurrent<ProcedureMain>());
        const bool native = missing == "UIForm" || missing == "Languageconfig";
        if (native) {
            EXPECT_EQ(Engine::NativeMessageBox::Shown().size(), 1u);
            EXPECT_TRUE(Engine::Application::IsQuitRequested());
        } else {
            EXPECT_TRUE(Engine::NativeMessageBox::Shown().empty());
            Engine::GameObject* dialog = StartupFailure::Dialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(Engine::Application::IsQuitRequested()) << "the player reads it first";
            Engine::GameObject* quit = dialog->FindChild("Ani/Bg/ConfirmButton");
            ASSERT_NE(quit, nullptr);
            quit->GetComponent<Engine::Button>()->Invoke();
            EXPECT_TRUE(Engine::Application::IsQuitRequested());
        }
        TearDown();
        assetsDir.reset();
        changes.clear();
        progress.clear();
        errors.clear();
    }
}

} // namespace
