/*
 * Checks when the scheduler writes the objects on its list: at a loss of focus, on a direct call,
 * and in timed passes spread over frames. Recorder objects stand in for real saves and note the
 * frame of each write, while the harness moves time and focus. Other tests replace the current
 * save by a downloaded one and look at the list and the file. The fixture sorts log messages into
 * errors and other lines. The last test uses a game harness with default options instead of the
 * small world.
 */
#include "SaveWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "playerdata/UserAllDataManager.h"
#include "playerdata/UserDataNetwork.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using Korvani::Plinthra::KVSaveBase;
using Korvani::Plinthra::UserAllDataManager;
using Korvani::Plinthra::UserData;
using Korvani::Plinthra::UserDataManager;
using Korvani::Plinthra::UserDataNetwork;
using nlohmann::json;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;
using Plinthra::Test::SaveWorld;
namespace fs = std::filesystem;

namespace {

// A savable object that records the frames it was written in, and can fail or save again from inside.
class Recorder : public KVSaveBase {
public:
    void Save() override {
        // Noted before the possible throw, so a failed attempt counts as a write here too.
        frames.push_back(Engine::Time::frameCount());
        if (fail) {
            throw std::runtime_error("disk full");
        }
        // Calls back into the scheduler while its outer AllSave is still in this object's Save.
        if (nested != nullptr) {
            nested->AllSave(false);
        }
    }
    bool Recover() override { return false; }
    std::vector<std::int64_t> frames;
    bool fail = false;
    // Not owned. The scheduler already holds this object in its list, so a plain pointer avoids a
    // cycle of ownership.
    UserAllDataManager* nested = nullptr;

protected:
    std::any ReadValue(const std::string&) override { return {}; }
};

class SaveScheduler : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback captures this and appends to the vectors below, so it must be removed while
        // the fixture is still whole. TearDown does that before any member is destroyed. The world
        // is declared first and so destroyed last, when the vectors are already gone and a late
        // log message would have nowhere to go.
        m_logToken = Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Error) {
                errors.emplace_back(text);
            } else {
                lines.emplace_back(text);
            }
        });
    }
    void TearDown() override { Engine::Log::Unsubscribe(m_logToken); }

    UserAllDataManager& Scheduler() { return *UserAllDataManager::Instance(); }

    SaveWorld world;
    std::vector<std::string> errors;
    std::vector<std::string> lines;

private:
    int m_logToken = 0;
};

TEST_F(SaveScheduler, EveryLossOfFocusWritesEverything) {
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    // Objects are added at the front, so second goes in before first to end up behind it. The
    // third call finds second on the list and neither repeats it nor moves it to the front.
    Scheduler().AddAutoKVSaveToFirst(second);
    Scheduler().AddAutoKVSaveToFirst(first);
    Scheduler().AddAutoKVSaveToFirst(second);
    ASSERT_EQ(Scheduler().KVSaves().size(), 2u) << "an object already listed is not added again";
    EXPECT_EQ(Scheduler().KVSaves().front(), first);

    world.h.Step(); // the scheduler starts hearing the application's notices from its first frame
    // Two losses and two gains of focus give two writes for each object, so gaining focus writes
    // nothing.
    for (bool focus : {false, true, false, true}) {
        world.h.SetFocus(focus);
        world.h.Step();
    }
    EXPECT_EQ(first->frames.size(), 2u);
    EXPECT_EQ(second->frames.size(), 2u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "hasFocus:False"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "hasFocus:True"), lines.end());
}

// Without the busy flag the inner call would write the same object again, which would call AllSave
// again, without end. One recorded frame shows that the inner call did nothing, and the flag is
// down again afterwards.
TEST_F(SaveScheduler, AFullSaveStartedInsideARunningOneReturnsAtOnce) {
    auto inner = std::make_shared<Recorder>();
    inner->nested = &Scheduler();
    Scheduler().AddAutoKVSaveToFirst(inner);
    Scheduler().AllSave(false);
    EXPECT_EQ(inner->frames.size(), 1u);
    EXPECT_FALSE(Scheduler().IsSavingData());
}

TEST_F(SaveScheduler, AFailingSaveIsLoggedAndStopsOnlyThatSave) {
    auto failing = std::make_shared<Recorder>();
    auto after = std::make_shared<Recorder>();
    failing->fail = true;
    // The failing object ends up at the front. Its exception ends that round before the second
    // object is reached, but doesn't leave AllSave: it becomes one logged error.
    Scheduler().AddAutoKVSaveToFirst(after);
    Scheduler().AddAutoKVSaveToFirst(failing);
    Scheduler().AllSave(false);
    EXPECT_TRUE(after->frames.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("disk full"), std::string::npos);

    failing->fail = false;
    Scheduler().AllSave(false);
    EXPECT_EQ(after->frames.size(), 1u) << "the busy flag was cleared after the failure";

    Scheduler().RemoveAutoKVSave(failing);
    // Removing an object that is no longer listed is allowed and changes nothing.
    Scheduler().RemoveAutoKVSave(failing);
    EXPECT_EQ(Scheduler().KVSaves().size(), 1u);
}

TEST_F(SaveScheduler, EveryFiveMinutesOneObjectIsWrittenPerFrame) {
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    Scheduler().AddAutoKVSaveToFirst(second);
    Scheduler().AddAutoKVSaveToFirst(first);
    // 299 seconds stay just short of the 300-second interval. The next 1.5 seconds bring the total
    // to 300.5, enough for the pass to start and to reach the second object one frame after the
    // first.
    world.h.StepSeconds(299.0f);
    EXPECT_TRUE(first->frames.empty());
    world.h.StepSeconds(1.5f);
    ASSERT_EQ(first->frames.size(), 1u);
    ASSERT_EQ(second->frames.size(), 1u);
    EXPECT_EQ(second->frames[0], first->frames[0] + 1);
    world.h.StepSeconds(300.0f);
    EXPECT_EQ(first->frames.size(), 2u);
}

TEST_F(SaveScheduler, APassEndsWhenTheListChanges) {
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    Scheduler().AddAutoKVSaveToFirst(second);
    Scheduler().AddAutoKVSaveToFirst(first);
    Scheduler().SaveAsy();
    world.h.Step(); // the pass waits a frame, then writes the first object
    ASSERT_EQ(first->frames.size(), 1u);
    // Changes the list between two frames of the pass. The pass then stops instead of going on
    // with the remaining object, so second isn't written in the next three frames either.
    Scheduler().RemoveAutoKVSave(first);
    world.h.Step(3);
    EXPECT_TRUE(second->frames.empty());
}

TEST_F(SaveScheduler, ADownloadedSaveKeepsTheLinkedAccountAndIsWrittenAtOnce) {
    auto current = SaveWorld::Manager().GetUserData();
    // The local save is linked to Google and the downloaded one to Facebook, so the test can tell
    // whose account wins.
    current->GoogleUserID("g-7");
    current->Level(3);
    auto cloud = UserData::Deserialize(json{{"facebookId", "fb-2"}, {"level", 80}, {"loginCount", 12}}.dump());
    ASSERT_NE(cloud, nullptr);
    UserDataNetwork::Instance()->CloudUserData(cloud);

    SaveWorld::Manager().UseClouldData();
    auto adopted = SaveWorld::Manager().GetUserData();
    // The downloaded object itself becomes the current save, not a copy. It keeps its own level
    // and login count but takes over the local account id, and its Facebook id is gone because ids
    // exclude one another.
    EXPECT_EQ(adopted, cloud);
    EXPECT_EQ(adopted->GoogleUserID(), "g-7");
    EXPECT_EQ(adopted->FacebookId(), "");
    EXPECT_EQ(adopted->LoginCount(), 12);
    // The old save has left the list, so later passes can't write it over the new one. The file
    // already holds level 80 although no frame has run since the call.
    ASSERT_EQ(Scheduler().KVSaves().size(), 1u);
    EXPECT_EQ(Scheduler().KVSaves().front(), cloud);
    EXPECT_EQ(json::parse(SaveWorld::ReadFile(world.SavePath()))["level"], 80);
}

TEST_F(SaveScheduler, WithoutADownloadedSaveNothingChanges) {
    auto current = SaveWorld::Manager().GetUserData();
    SaveWorld::Manager().UseClouldData();
    // The same object stays current, and no file appears, so the call doesn't write when there is
    // nothing to adopt.
    EXPECT_EQ(SaveWorld::Manager().GetUserData(), current);
    EXPECT_FALSE(fs::exists(world.SavePath()));
}

TEST(SaveSchedulerInTheGame, TheServiceKitsLoadTheSaveAndFocusLossWritesIt) {
    HarnessOptions options;
    GameHarness game(options);
    Engine::Prefs::SetInt("UserLocalTime", 1);
    // Looked up without creating it: the first use of the save must bring the scheduler.
    auto scheduler = [] { return Engine::World::Get().FindObjectOfType<UserAllDataManager>(); };
    ASSERT_TRUE(game.StepUntil([&] { return scheduler() != nullptr; }, 120));
    EXPECT_EQ(scheduler()->KVSaves().size(), 1u);
    const fs::path path = game.dataDir() / "UserData";
    // Loading the save and listing it with the scheduler doesn't write a file. That makes the
    // later file the result of the focus loss.
    EXPECT_FALSE(fs::exists(path));
    game.Step();
    game.SetFocus(false);
    game.Step();
    ASSERT_TRUE(fs::exists(path));
    auto written = json::parse(SaveWorld::ReadFile(path));
    // A fresh save starts at 0, so the 1 shows that this run's login was counted before the write.
    // The gold is still the default of 30.
    EXPECT_EQ(written["loginCount"], 1);
    EXPECT_EQ(written["gold"], 30);
}

} // namespace
