#include "SaveWorld.h"

#include "platform/storage/SaveSerializer.h"
#include "playerdata/UserData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using Korvani::Plinthra::UserData;
using Plinthra::Test::SaveWorld;
namespace fs = std::filesystem;

namespace {

// A writer killed at a random moment of a loop of saves leaves a whole save behind: the last one
// written or the one before it, never a torn or missing file.
TEST(SaveCrash, AWriterKilledMidLoopLeavesAReadableSave) {
    SaveWorld world;
    const fs::path path = world.SavePath();
    // Saves of different sizes, so a torn write would show as a mixture.
    std::vector<std::string> versions;
    for (int v = 0; v < 4; ++v) {
        UserData save;
        save.Level(v + 1);
        for (int level = 1; level <= 60 * (v + 1); ++level) {
            save.HighScore()[std::to_string(level)] = level * 1000 + v;
        }
        versions.push_back(save.Serialize());
    }
    ASSERT_TRUE(Engine::SaveSerializer::Write(path, versions[0]));

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    constexpr int kRuns = 100;
    for (int run = 0; run < kRuns; ++run) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            bool told = false;
            for (int i = 0; i < 100000; ++i) {
                if (!Engine::SaveSerializer::Write(path, versions[static_cast<std::size_t>(i) % versions.size()])) {
                    _exit(3);
                }
                if (!told) {
                    (void)!write(ready[1], "x", 1);
                    told = true;
                }
            }
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never finished a first save";
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with " << WEXITSTATUS(status);

        auto bytes = Engine::SaveSerializer::Read(path);
        ASSERT_TRUE(bytes.has_value()) << "run " << run;
        EXPECT_NE(std::find(versions.begin(), versions.end(), *bytes), versions.end()) << "run " << run;
        EXPECT_NE(UserData::Deserialize(*bytes), nullptr) << "run " << run;
    }
}

} // namespace
