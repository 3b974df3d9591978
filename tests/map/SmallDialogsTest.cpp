// The small dialogs on the real game loop, reached by taps where they show: the rate dialog's store link by
// channel, the feedback mail, both ending the having-fun prompt however they close; the quit dialog; the
// update dialog's store link. And the map's mends: positions read the same in every locale, and a level
// past the last is refused.
#include "support/MapPlayer.h"

#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/GlobalVariables.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/FeedbackForm.h"
#include "map/ForceUpdateFrom.h"
#include "map/LevelBtn.h"
#include "map/MainForm.h"
#include "map/MapEvents.h"
#include "map/QuitForm.h"
#include "map/RateForm.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>

using namespace Korvani::Plinthra;
using namespace Plinthra::Test;

namespace {

// Each test gets a fresh game that has been played past the login screen and the story, so the map
// is up before a dialog opens. Members are destroyed in reverse order of declaration, so the
// subscriptions go before the game they listen to.
class SmallDialogs : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(PlayFromTheLoginScreen(h)) << ShownForms();
        ASSERT_TRUE(ReadTheStory(h)) << ShownForms();
        // This time passes before the subscriptions are made, so events fired while the map
        // settles are not in the counts.
        h.StepSeconds(1.5f);
        events.On<HavingFunFormCloseEventArgs>([this](void*, HavingFunFormCloseEventArgs&) { ++havingFunEnds; });
        events.On<ForceUpdateFormCloseEventArgs>([this](void*, ForceUpdateFormCloseEventArgs&) { ++updateCloses; });
    }
    // The channel is a global that outlives the fixture. Without this, "Amazon" set by one test
    // would carry over into the next.
    void TearDown() override { GlobalVariables::Channel = m_channel; }

    // Gives null when no form of this id is open after the wait, or when the open one is not a T,
    // so callers assert on the result before they use it.
    template <class T> T* Open(UIFormId id, const std::any& data = {}) {
        (void)UIExtension::OpenUIForm(GameEntry::UI, id, data);
        h.StepSeconds(0.8f); // the dialog's way in
        return dynamic_cast<T*>(UIExtension::GetUIForm(GameEntry::UI, id));
    }
    // The result tells only that the button existed and the tap was made, not what the tap did.
    // The 0.6 seconds pass in either case, which gives a closing dialog time to go and its event
    // time to reach the counters.
    bool Tap(Engine::Button* button) {
        const bool tapped = button != nullptr && TapWhereShown(h, button->gameObject());
        h.StepSeconds(0.6f);
        return tapped;
    }
    // Static, so that a lambda without captures can call it, as the quit test's StepUntil
    // condition does.
    static bool IsOpen(UIFormId id) { return UIExtension::GetUIForm(GameEntry::UI, id) != nullptr; }
    // The tests compare this count with one taken just before the tap, so addresses opened earlier
    // do not matter.
    static std::size_t Urls() { return Engine::Application::OpenedUrls().size(); }

    GameHarness h;
    Framework::EventSubscriptions events;
    int havingFunEnds = 0;
    int updateCloses = 0;

private:
    // Initialised after h, in declaration order, so it holds the channel as it stands once the
    // harness is built and before a test assigns its own.
    std::string m_channel = GlobalVariables::Channel;
};

// Each channel gets a full round of opening, two taps on OK and closing. The second OK tap shows
// that the first neither closed the dialog nor blocked the button: on GooglePlay the count rises
// by 2, on Amazon by 0.
TEST_F(SmallDialogs, RateOpensTheStorePageExceptOnAmazonAndStaysOpen) {
    for (const char* channel : {"Amazon", "GooglePlay"}) {
        SCOPED_TRACE(channel);
        GlobalVariables::Channel = channel;
        auto* rate = Open<RateForm>(UIFormId::RateForm);
        ASSERT_NE(rate, nullptr);
        const std::size_t before = Urls();
        ASSERT_TRUE(Tap(rate->okBtn()));
        ASSERT_TRUE(Tap(rate->okBtn()));
        if (std::string(channel) == "Amazon") {
            EXPECT_EQ(Urls(), before) << "nothing opens on Amazon";
        } else {
            ASSERT_EQ(Urls(), before + 2) << "once per tap";
            EXPECT_EQ(Engine::Application::OpenedUrls().back(), ForceUpdateFrom::StoreAddress());
            EXPECT_TRUE(Engine::Application::OpenedUrls().back().starts_with("market://details?id="));
        }
        EXPECT_TRUE(IsOpen(UIFormId::RateForm)) << "the dialog stays";
        EXPECT_EQ(havingFunEnds, 0);
        ASSERT_TRUE(Tap(rate->closeBtn()));
        EXPECT_FALSE(IsOpen(UIFormId::RateForm));
        EXPECT_EQ(havingFunEnds, 1) << "closing ends the having-fun prompt";
        // Back to zero for the next channel, whose round again expects 0 before the close and 1
        // after it.
        havingFunEnds = 0;
    }
}

TEST_F(SmallDialogs, RateAndFeedbackEndTheHavingFunPromptWhicheverButtonClosesThem) {
    struct Case {
        const char* name;
        UIFormId form;
        bool useNo;
    };
    // Two forms with two closing buttons each give four cases, and every one must raise the same
    // event exactly once.
    for (const Case& c :
         {Case{"rate, No", UIFormId::RateForm, true}, Case{"rate, close", UIFormId::RateForm, false},
          Case{"feedback, No", UIFormId::FeedbackForm, true}, Case{"feedback, close", UIFormId::FeedbackForm, false}}) {
        SCOPED_TRACE(c.name);
        havingFunEnds = 0;
        // The two forms are unrelated types here, so each branch fetches its own button and the
        // checks below are shared.
        Engine::Button* button = nullptr;
        if (c.form == UIFormId::RateForm) {
            auto* rate = Open<RateForm>(c.form);
            ASSERT_NE(rate, nullptr);
            button = c.useNo ? rate->noBtn() : rate->closeBtn();
        } else {
            auto* feedback = Open<FeedbackForm>(c.form);
            ASSERT_NE(feedback, nullptr);
            button = c.useNo ? feedback->noBtn() : feedback->closeBtn();
        }
        ASSERT_TRUE(Tap(button));
        EXPECT_FALSE(IsOpen(c.form));
        EXPECT_EQ(havingFunEnds, 1);
    }
}

TEST_F(SmallDialogs, FeedbackWritesAMailToSupportAndStaysOpen) {
    auto* feedback = Open<FeedbackForm>(UIFormId::FeedbackForm);
    ASSERT_NE(feedback, nullptr);
    const std::size_t before = Urls();
    ASSERT_TRUE(Tap(feedback->okBtn()));
    ASSERT_EQ(Urls(), before + 1);
    const std::string& mail = Engine::Application::OpenedUrls().back();
    EXPECT_TRUE(mail.starts_with("mailto:")) << mail;
    // In a percent-encoded address %2B stands for a plus sign, so the decoded subject reads
    // "Plinthra+Feedback".
    EXPECT_NE(mail.find("subject=Plinthra%2BFeedback"), std::string::npos) << mail;
    EXPECT_TRUE(IsOpen(UIFormId::FeedbackForm));
    // OK on the feedback dialog is not a close: the prompt's end event must wait until No or the
    // close button is tapped.
    EXPECT_EQ(havingFunEnds, 0);
}

TEST_F(SmallDialogs, QuitContinuesOnTheMapOrEndsTheGame) {
    // Both ways of staying in the game run first, continue and then close, because the quit button
    // ends the game and has to come last.
    for (bool useClose : {false, true}) {
        auto* quit = Open<QuitForm>(UIFormId::QuitForm);
        ASSERT_NE(quit, nullptr);
        ASSERT_TRUE(Tap(useClose ? quit->closeBtn() : quit->continueBtn()));
        // The 0.6 seconds inside Tap need not be enough for the way out, so up to 120 further
        // steps are allowed before the dialog counts as stuck.
        EXPECT_TRUE(h.StepUntil([] { return !IsOpen(UIFormId::QuitForm); }, 120)) << "it leaves upward and closes";
        EXPECT_FALSE(h.runtime().isQuitting());
    }
    auto* quit = Open<QuitForm>(UIFormId::QuitForm);
    ASSERT_NE(quit, nullptr);
    // Taps without the fixture's Tap, so its 0.6 seconds do not pass: the game must be quitting
    // after the single step below.
    ASSERT_TRUE(TapWhereShown(h, quit->quitBtn()->gameObject()));
    h.Step();
    EXPECT_TRUE(h.runtime().isQuitting());
}

TEST_F(SmallDialogs, TheUpdateDialogLinksToTheStoreOnEveryChannel) {
    // Amazon is the channel on which the rate dialog opens nothing, so a link here shows that this
    // dialog does not follow that exception.
    GlobalVariables::Channel = "Amazon";
    // The bool travels to the form as its open data: true hides the cancel button, while false,
    // used further down, leaves it there to be tapped.
    auto* forced = Open<ForceUpdateFrom>(UIFormId::ForceUpdateFrom, true);
    ASSERT_NE(forced, nullptr);
    EXPECT_FALSE(forced->cancelButton()->gameObject()->activeInHierarchy()) << "a forced update cannot be declined";
    const std::size_t before = Urls();
    ASSERT_TRUE(Tap(forced->confirmButton()));
    ASSERT_EQ(Urls(), before + 1);
    EXPECT_EQ(Engine::Application::OpenedUrls().back(), ForceUpdateFrom::StoreAddress());
    EXPECT_TRUE(IsOpen(UIFormId::ForceUpdateFrom)) << "going to the store does not close it";
    // Neither the store link nor a forced update's buttons close the form, so the test closes it
    // itself. The two steps after it let that finish before the same id is opened again.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::ForceUpdateFrom);
    h.Step(2);

    auto* optional = Open<ForceUpdateFrom>(UIFormId::ForceUpdateFrom, false);
    ASSERT_NE(optional, nullptr);
    ASSERT_TRUE(Tap(optional->cancelButton()));
    // The counter is not reset in this test, so 1 also shows that the confirm tap and the close
    // from code above raised no such event.
    EXPECT_EQ(updateCloses, 1);
    EXPECT_FALSE(IsOpen(UIFormId::ForceUpdateFrom));
}

TEST_F(SmallDialogs, AMarkerWalkPastTheLastLevelEndsOnTheLastButtonWithoutAnEntry) {
    MainForm* map = Map();
    ASSERT_NE(map, nullptr);
    // The buttons are keyed by level in ascending order, so the last entry holds the highest level
    // on the map.
    const int last = map->LevelButtons().rbegin()->first;
    int ends = 0;
    events.On<MainFormRefreshUserPosEndEventArgs>([&ends](void*, MainFormRefreshUserPosEndEventArgs&) { ++ends; });
    // One past the last button: with buttons up to level N the save says N + 1, a level with no
    // button to walk to. The level has to be set before the event below starts the walk.
    UserDataManager::Instance()->GetUserData()->Level(last + 1);
    Framework::Events()->Fire(nullptr, MainFormRefreshUserPosEventArgs::Acquire());
    h.StepSeconds(2.0f);
    EXPECT_EQ(ends, 1) << "the walk ends at once";
    const Engine::Vec3 at = map->UserNode()->transform().position();
    const Engine::Vec3 button = map->Button(last)->gameObject()->transform().position();
    // Only x and y are compared, as a distance on the map plane; a difference in z is ignored.
    EXPECT_LT(std::hypot(at.x - button.x, at.y - button.y), 1.0f) << "the marker stands on the last level";
    // Reaching a level could lead to its entry dialog or to the one for buying lives; neither may
    // open for a level that does not exist.
    EXPECT_FALSE(IsOpen(UIFormId::EnterForm));
    EXPECT_FALSE(IsOpen(UIFormId::BuyLifeForm));
}

TEST(MapPositions, ReadTheSameInEveryLocaleAndRefuseWhatIsNotAPosition) {
    struct Case {
        const char* text;
        std::optional<MainForm::MapPos> expected;
    };
    // A position is a section, an x and a y joined by underscores. Section 0, too few or too many
    // parts, an empty part, a decimal comma, letters and "nan" each give no value instead of a
    // partly read one.
    const Case cases[] = {
        {"1_-150_140", MainForm::MapPos{1, -150, 140}},
        {"3_12.5_-0.25", MainForm::MapPos{3, 12.5f, -0.25f}},
        {"8_0_40", MainForm::MapPos{8, 0, 40}},
        {"3_12,5_7", std::nullopt},
        {"0_1_1", std::nullopt},
        {"2_1", std::nullopt},
        {"2_1_1_1", std::nullopt},
        {"x_1_1", std::nullopt},
        {"2_nan_1", std::nullopt},
        {"2__1", std::nullopt},
        {"", std::nullopt},
    };
    // A locale that writes "12,5" must not change how "12.5" reads.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null and changes nothing when the system lacks the locale; the cases then
    // still run in the current one. The old name was copied into a string because a later
    // setlocale call may overwrite the text it points to.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = MainForm::ParsePos(c.text);
        // Presence is compared first, so the fields below are read only when both sides hold a
        // value.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->section, c.expected->section);
            EXPECT_FLOAT_EQ(got->x, c.expected->x);
            EXPECT_FLOAT_EQ(got->y, c.expected->y);
        }
    }
    std::setlocale(LC_ALL, before.c_str());
    if (!german) {
        GTEST_LOG_(INFO) << "no German locale here; read in the default locale only";
    }
}

} // namespace
