// The reports the dialogs send through the analytics senders, as the desktop analytics file records them:
// their names, their properties and the properties' types.
#include "forms/FormsWorld.h"

#include "frame/BoosterId.h"
#include "platform/codec/Json.h"
#include "platform/sdk/DesktopEventAnalytics.h"
#include "services/analytics/AnalyticsSenders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Plinthra::Test::FormsWorld;

// An empty line means that the sender must write nothing.
struct SenderCase {
    const char* name;
    std::function<void()> send;
    const char* line; // "event {properties}" as the file holds it
};

// Types show in the expected text: an item name stands in quotes, while the start booster's item,
// 101005, is a bare number. A booster id without a row, 4242, must produce no event at all.
TEST(AnalyticsSenders, EachReportCarriesItsNameAndTypedProperties) {
    const std::vector<SenderCase> cases = {
        {"continue", [] { AnalyticsSenders::RecBuyContinue(); },
         R"(rec_buy {"amount":1,"item":"Purchase10BubbleContinue","price":12})"},
        {"full lives", [] { AnalyticsSenders::RecBuyFullLife(); },
         R"(rec_buy {"amount":1,"item":"FullLife","price":10})"},
        {"a booster pack", [] { AnalyticsSenders::RecBuyBooster(1001, 5, 135); },
         R"(rec_buy {"amount":5,"item":"ThreeBall","price":135})"},
        {"a start booster used", [] { AnalyticsSenders::RecUse(Korvani::Plinthra::BoosterId::ExtraBalls); },
         R"(rec_use {"amount":1,"item":101005,"price":30})"},
        {"no life left", [] { AnalyticsSenders::NoLifeLevel(14); }, R"(no_life_level {"level":14})"},
        {"invite", [] { AnalyticsSenders::Invite(); }, "invite {}"},
        {"one life sent", [] { AnalyticsSenders::SendLife(false); }, R"(send_life {"type":"SendOne"})"},
        {"lives sent to all", [] { AnalyticsSenders::SendLife(true); }, R"(send_life {"type":"SendAll"})"},
        {"a life received", [] { AnalyticsSenders::ReceiveLife(); }, "receive_life {}"},
        {"a booster without a row", [] { AnalyticsSenders::RecBuyBooster(4242, 1, 1); }, ""},
    };
    FormsWorld world;
    const auto file = world.harness.dataDir() / Engine::DesktopEventAnalytics::kFileName;
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one booted world, so the file is removed before each send; what it holds
        // afterwards belongs to this case, not to the boot or the case before.
        std::filesystem::remove(file);
        c.send();
        // The event is not expected in the file straight after the call; three frames are allowed
        // for it to get there.
        world.harness.Step(3);
        std::vector<std::string> lines;
        // If nothing was sent the file may not exist. The stream then fails to open, the loop ends
        // at once and the list stays empty, as the last case expects.
        std::ifstream in(file);
        for (std::string text; std::getline(in, text);) {
            if (auto e = Engine::Json::Parse(text)) {
                // The event name and the properties are joined into one string, with keys in
                // sorted order, which is why the expected text reads amount, item, price.
                lines.push_back((*e)["event"].get<std::string>() + " " + (*e)["properties"].dump());
            }
        }
        // Comparing whole lists also catches an event that was written twice.
        EXPECT_EQ(lines, std::string(c.line).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
}

} // namespace
