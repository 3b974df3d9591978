/*
 * Offers a reward video once without and once with a video loaded, and compares what the player
 * sees, what the ad service was asked and what analytics recorded. The scripted ad and analytics
 * services are installed before the forms world is built, and their scripts are read afterwards.
 * The callback's counter shows whether the reward was granted.
 */
#include "forms/FormsWorld.h"

#include "forms/TipForm.h"
#include "platform/sdk/SdkServices.h"
#include "platform/sdk/TestAdMediation.h"
#include "platform/sdk/TestEventAnalytics.h"
#include "platform/ui/Label.h"
#include "services/ads/GameAdManager.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

namespace {

// Keeps the order of the events. An event without a place adds an empty string, so it still counts
// in the comparison.
std::vector<std::string> Reported(const Engine::TestEventAnalytics& analytics, const std::string& name) {
    std::vector<std::string> places;
    for (const auto& e : analytics.script()->events) {
        if (e.name == name) {
            places.push_back(e.properties.value("place", ""));
        }
    }
    return places;
}

struct OfferCase {
    const char* name;
    bool available;
};

TEST(RewardedOffer, WithoutAVideoShowsTheNoAdTipAndChangesNothingElse) {
    for (const OfferCase& c : {OfferCase{"no video loaded", false}, OfferCase{"a video loaded", true}}) {
        SCOPED_TRACE(c.name);
        auto ads = std::make_shared<Engine::TestAdMediation>();
        auto analytics = std::make_shared<Engine::TestEventAnalytics>();
        ads->script()->videoAvailable = c.available;
        Engine::SdkServices::SetAdMediation(ads);
        Engine::SdkServices::SetAnalytics(analytics);
        auto options = FormsWorld::Fixed();
        options.render = true;
        FormsWorld world(options);
        int grants = 0;
        const bool shown = GameAdManager::Instance()->OfferRewardVideo("Lottery", [&grants] { ++grants; });
        EXPECT_EQ(shown, c.available);
        // With a video loaded, all ten steps run and the tip must stay away, so this wait also
        // proves an absence.
        const bool tipUp = world.harness.StepUntil([] { return FormsWorld::IsOpen(UIFormId::TipForm); }, 10);
        EXPECT_EQ(tipUp, !c.available);
        if (tipUp) {
            auto* tip = dynamic_cast<TipForm*>(UIExtension::GetUIForm(FormsWorld::UI(), UIFormId::TipForm));
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->tipText()->text, "No AD");
            if (std::string(c.name) == "no video loaded") {
                world.harness.Step(20);
                const auto picture = std::filesystem::current_path() / "no_ad_tip.png";
                EXPECT_TRUE(world.harness.runtime().SaveScreenshot(picture));
            }
        }
        world.harness.Step(10);
        // Read after ten more steps, so the video has had time to finish. One offer must give
        // exactly one show, one grant and one pair of events.
        EXPECT_EQ(ads->script()->showRewardedCalls, c.available ? 1 : 0);
        EXPECT_EQ(grants, c.available ? 1 : 0);
        EXPECT_EQ(Reported(*analytics, "display_reward_video"),
                  c.available ? std::vector<std::string>{"Lottery"} : std::vector<std::string>{});
        EXPECT_EQ(Reported(*analytics, "display_reward_video_finish"),
                  c.available ? std::vector<std::string>{"Lottery"} : std::vector<std::string>{});
    }
}

} // namespace
