/*
 * Checks that exceptions logged on another thread are collected and passed on as crash reports
 * during the next frame, on the main thread. The fixture replaces the crash-report sink with one
 * that records reports and the thread it runs on, and sets the ready flag by hand because the game
 * itself is not booted.
 */
#include "services/FirebaseManager.h"
#include "frame/DebugUtils.h"
#include "services/SdkManager.h"
#include "support/GameHarness.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Plinthra::Test::GameHarness;

namespace {

class CrashReports : public ::testing::Test {
protected:
    void SetUp() override {
        SdkManager::firebaseInitSuccess = true;
        DebugUtils::SetCrashReportSink([this](const CrashReport& report) {
            // The lock covers a sink called from the logging thread, which is the very failure the
            // test looks for.
            std::lock_guard lock(mutex);
            reports.push_back(report);
            // Once false it stays false, so a single call from another thread is remembered.
            mainThread = mainThread && std::this_thread::get_id() == testThread;
        });
    }
    void TearDown() override {
        // The sink captures the fixture, and the harness, declared first, is destroyed after the
        // mutex and the reports. Clearing it here keeps late reports from touching destroyed
        // members.
        DebugUtils::SetCrashReportSink(nullptr);
        SdkManager::firebaseInitSuccess = false;
    }
    [[nodiscard]] std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        std::vector<std::string> lines;
        for (const CrashReport& report : reports) {
            lines.insert(lines.end(), report.logLines.begin(), report.logLines.end());
        }
        return lines;
    }

    GameHarness harness{[] {
        Plinthra::Test::HarnessOptions o;
        o.bootGame = false;
        return o;
    }()};
    std::mutex mutex;
    std::vector<CrashReport> reports;
    std::thread::id testThread = std::this_thread::get_id();
    bool mainThread = true;
};

TEST_F(CrashReports, ExceptionsFromAnyThreadAreReportedOnTheMainThread) {
    ASSERT_NE(FirebaseManager::Instance(), nullptr);
    std::thread worker([] {
        Engine::Log::Error("Worker", "disk full");
        Engine::Log::Warning("Worker", "slow frame");
        Engine::Log::Write(Engine::LogLevel::Exception, "", "bad cast");
    });
    // Joining first guarantees that the three entries are logged before the list is checked, with
    // no frame stepped in between.
    worker.join();
    EXPECT_TRUE(Lines().empty()) << "nothing is reported on the logging thread";
    harness.Step(1);

    EXPECT_EQ(Lines(), (std::vector<std::string>{"bad cast"})) << "errors and warnings are not crash reports";
    EXPECT_TRUE(mainThread);
    EXPECT_EQ(FirebaseManager::Instance()->reportedCount(), 1u);
    for (const CrashReport& report : reports) {
        EXPECT_EQ(report.exceptionMessage.rfind("Error: ", 0), 0u) << report.exceptionMessage;
    }

    // Before the crash-report kit is ready nothing is sent.
    SdkManager::firebaseInitSuccess = false;
    Engine::Log::Write(Engine::LogLevel::Exception, "", "early");
    harness.Step(1);
    // The count remains at the one report from before, so the early exception added nothing.
    EXPECT_EQ(Lines().size(), 1u);
}

} // namespace
