/*
 * Runs delays, intervals and the mask counter in stepped game time, then checks small helpers for
 * joining text, reading enums and passing messages. The delay tests share a fixture that advances
 * 0.1 s a step in an empty scene and collects warnings, since that is where a failing action is
 * reported. The mask count, time scale and message dispatcher are global, so each test has to
 * leave them as it found them.
 */
#include "frame/DelayUtils.h"
#include "forms/MaskForm.h"
#include "frame/GlobalFunction.h"
#include "frame/MessageDispatcher.h"
#include "frame/MoreFunctionScript.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

// The harness is built first, from Options(), and only then is the mask count cleared and the log
// subscribed. On the way out the destructor body runs before the members go, so the callback is
// removed while warnings still exists.
struct Delays {
    Delays() : h(Options()) {
        MaskForm::ResetCount();
        token = Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning) {
                warnings.emplace_back(text);
            }
        });
    }
    ~Delays() {
        Engine::Log::Unsubscribe(token);
        Engine::Time::SetTimeScale(1.0f);
        MaskForm::ResetCount();
    }
    static HarnessOptions Options() {
        HarnessOptions o;
        o.bootGame = false;
        o.startScene = "Empty";
        o.fixedDelta = 0.1f;
        // Registering here, while the options are being made, guarantees that the start scene is
        // known before the harness is constructed.
        Engine::World::RegisterScene("Empty", [] {});
        return o;
    }
    GameHarness h;
    std::vector<std::string> warnings;
    int token = 0;
};

enum class Goal { Pet = 1, Star = 2 };

} // namespace

// Gives ToEnum the names of the test enum. It stands outside the unnamed namespace because a
// template can only be specialised in a namespace that encloses it.
template <> struct EnumNames<Goal> {
    static constexpr std::pair<Goal, std::string_view> values[] = {{Goal::Pet, "Pet"}, {Goal::Star, "Star"}};
};

TEST(DelayUtils, OverlappingMaskedDelaysHoldTheMaskUntilTheLaterEnds) {
    Delays d;
    std::vector<std::string> ran;
    (void)DelayUtils::Delay(
        0.2f, [&] { ran.push_back("short"); }, true);
    (void)DelayUtils::Delay(
        0.5f, [&] { ran.push_back("long"); }, true);
    // The mask goes up when the delay is requested and not when it falls due, once for each masked
    // delay.
    EXPECT_EQ(MaskForm::ShowCount(), 2);
    // Three steps make 0.3 s: the 0.2 s delay is over and has given back its share of the mask,
    // while the 0.5 s one still holds it. Three more reach 0.6 s and end both.
    d.h.Step(3);
    EXPECT_EQ(ran, std::vector<std::string>{"short"});
    EXPECT_TRUE(MaskForm::IsShow());
    d.h.Step(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"short", "long"}));
    EXPECT_FALSE(MaskForm::IsShow());
    EXPECT_EQ(MaskForm::ShowCount(), 0);
}

TEST(DelayUtils, FailingActionIsAWarningAndTheMaskStillFalls) {
    Delays d;
    (void)DelayUtils::Delay(
        0.1f, [] { throw std::runtime_error("board step broke"); }, true);
    d.h.Step(2);
    EXPECT_FALSE(MaskForm::IsShow());
    ASSERT_EQ(d.warnings.size(), 1u);
    // The exception is caught around the action and its text becomes the warning, so the caller's
    // frame goes on and the mask is released all the same.
    EXPECT_EQ(d.warnings[0], "board step broke");
}

TEST(DelayUtils, NothingIsDueWhileTimeStands) {
    Delays d;
    int calls = 0;
    (void)DelayUtils::Delay(
        0.1f, [&] { ++calls; }, false);
    // The last argument differs between the two calls: for Delay it asks for the mask, for
    // Interval it asks for a first call at once.
    DelayHandle interval = DelayUtils::Interval(
        0.1f, [&] { ++calls; }, false);
    Engine::Time::SetTimeScale(0.0f);
    d.h.Step(20);
    EXPECT_EQ(calls, 0);
    Engine::Time::SetTimeScale(1.0f);
    d.h.Step();
    // One step of 0.1 s makes the delay and the first interval call due, hence two. Had the twenty
    // stopped steps counted, the interval would have had more to catch up on.
    EXPECT_EQ(calls, 2);
    interval.Dispose();
}

TEST(DelayUtils, IntervalRunsUntilDisposedAndGoesOnAfterAFailure) {
    Delays d;
    int calls = 0;
    // Declared before the interval is made, because the callback refers to it to dispose of
    // itself.
    DelayHandle handle;
    handle = DelayUtils::Interval(
        0.1f,
        [&] {
            ++calls;
            if (calls == 2) {
                throw std::runtime_error("tick failed");
            }
            if (calls == 4) {
                handle.Dispose(); // from inside its own call: this call completes, no further ones
            }
        },
        false);
    d.h.Step(10);
    // Of ten steps only the first four call: the second throws, which costs one warning but not
    // the interval, and the fourth disposes.
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(d.warnings.size(), 1u);
}

TEST(DelayUtils, IntervalFirstCallRunsAtOnceAndADroppedHandleKeepsItRunning) {
    Delays d;
    int calls = 0;
    (void)DelayUtils::Interval(
        0.1f, [&] { ++calls; }, true);
    EXPECT_EQ(calls, 1);
    // One call at once plus one for each of three steps makes four, although the returned handle
    // was thrown away; only Dispose ends an interval, not the loss of its handle.
    d.h.Step(3);
    EXPECT_EQ(calls, 4);
}

TEST(MaskForm, CountsShowsWithoutALowerBound) {
    MaskForm::ResetCount();
    MaskForm::Show();
    MaskForm::Show();
    MaskForm::Hide();
    EXPECT_TRUE(MaskForm::IsShow());
    MaskForm::Hide();
    EXPECT_FALSE(MaskForm::IsShow());
    MaskForm::Hide();
    // The count goes 1, 2, 1, 0, -1 and then back to 0 with the next Show. The mask counts as
    // shown only above zero, so that Show is not enough.
    EXPECT_EQ(MaskForm::ShowCount(), -1);
    MaskForm::Show();
    EXPECT_FALSE(MaskForm::IsShow()) << "an unmatched Hide is paid back first";
    MaskForm::ResetCount();
}

TEST(SmallHelpers, AppendStringJoinsTheTextForms) {
    EXPECT_EQ(MoreFunctionScript::AppendString("a", 1, "b"), "a1b");
    // A null pointer and an empty optional add nothing, and a bool is written as "True" with a
    // capital.
    EXPECT_EQ(MoreFunctionScript::AppendString("level ", 7, nullptr, std::optional<int>{}, ": ", 2.5, ' ', true),
              "level 7: 2.5 True");
}

TEST(SmallHelpers, ToEnumReadsNamesAndNumbers) {
    EXPECT_EQ(GlobalFunction::ToEnum<Goal>("Pet"), Goal::Pet);
    EXPECT_EQ(GlobalFunction::ToEnum<Goal>("2"), Goal::Star);
    EXPECT_THROW((void)GlobalFunction::ToEnum<Goal>("star"), std::invalid_argument) << "case-sensitive";
    EXPECT_THROW((void)GlobalFunction::ToEnum<Goal>(""), std::invalid_argument);
}

TEST(SmallHelpers, MessagesReachTheirChainOnly) {
    MessageDispatcher& dispatcher = MessageDispatcher::Instance();
    std::vector<int> heard;
    EXPECT_EQ(dispatcher.RegisterMessageHandler(7, nullptr), 0u) << "a missing handler registers nothing";
    EXPECT_FALSE(dispatcher.HasHandlers(7));
    const auto id = dispatcher.RegisterMessageHandler(7, [&](std::uint32_t type, const std::any& arg) {
        // The cast throws unless the sender passed exactly an int, so sender and handler have to
        // agree on the argument type for each message number.
        heard.push_back(static_cast<int>(type) + std::any_cast<int>(arg));
    });
    dispatcher.SendMessage(1, 100); // no chain: nothing happens
    dispatcher.SendMessage(7, 10);
    EXPECT_EQ(heard, std::vector<int>{17});
    const auto broken = dispatcher.RegisterMessageHandler(7, [](std::uint32_t, const std::any&) {
        std::function<void()> missing;
        // Calling an empty std::function throws std::bad_function_call, which the dispatcher has
        // to catch.
        missing();
    });
    EXPECT_NO_THROW(dispatcher.SendMessage(7, 1)) << "an empty callback inside a handler is reported, not thrown";
    // Both handlers go, since the dispatcher is a singleton and the first handler refers to a
    // local vector.
    dispatcher.UnRegisterMessageHandler(7, broken);
    dispatcher.UnRegisterMessageHandler(7, id);
    EXPECT_FALSE(dispatcher.HasHandlers(7));
}
