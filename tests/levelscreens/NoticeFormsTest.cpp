// The level's notices on the real loop: each popup state opens its form, the player's tap on the form ends
// it, the state ends on the form's close event and the queue moves on, with the input mask as it was.
#include "board/GameLogic.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/UIFormId.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DataTableExtension.h"
#include "frame/procedure/ProcedureMain.h"
#include "levelscreens/EnterForm.h"
#include "levelscreens/LevelNoticeForms.h"
#include "levelscreens/TextTeachForm.h"
#include "map/RateForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/Procedure.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvani::Plinthra {
namespace {
using ::Plinthra::Test::BoardHarness;
using ::Plinthra::Test::GameHarness;

// Pushes popup states into the queue of UIFormStateManger on a running board and watches which
// form opens, what closes it and what comes next. The main test puts a follower behind each
// notice, and the follower's counter tells whether the queue still waits or has moved on. Two
// smaller tests pin how a text id field is parsed and how the entry state treats the level rows it
// carries. The form tests enter ProcedureMain first, because the queue opens its forms there.
constexpr auto kFollower = static_cast<UIFormStateType>(98);
// Kept outside the state because the manager owns the object its factory returns, so a test has no
// pointer to ask. It is zeroed before each case and compared with exactly 1.
int g_followerEntered = 0;

// A queue entry without a form: it counts its entry and releases itself inside Enter, so it needs
// no close event to end.
class FollowerState : public UIFormState {
public:
    void Enter(const std::any&) override {
        ++g_followerEntered;
        Release();
    }
    void Exit() override { Release(); }
};

bool LoadTables(BoardHarness& board, const std::vector<std::string>& names) {
    std::set<std::string> loaded;
    bool failed = false;
    // Declared after the two locals its handlers refer to, so it is destroyed before them.
    Framework::EventSubscriptions events;
    events.On<Framework::LoadDataTableSuccessEventArgs>(
        [&](void*, Framework::LoadDataTableSuccessEventArgs& e) { loaded.insert(e.DataTableAssetName); });
    // A failure of whichever table ends the wait early instead of running out the step limit.
    events.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { failed = true; });
    // The requests follow the subscriptions, so an event raised during a request is not missed.
    // The names must be distinct: the set holds an asset name once, and a repeated name would keep
    // its size below the number asked for.
    for (const auto& name : names) {
        DataTableExtension::LoadDataTable(GameEntry::DataTable, name, AssetUtility::GetDataTableAsset(name, true),
                                          &board);
    }
    // The wait also ends on a failure, so the flag is tested again to turn that end into false.
    return board.game().StepUntil([&] { return failed || loaded.size() >= names.size(); }, 120) && !failed;
}

// The tests read a null result as "this form is not open".
FormBase* Form(UIFormId id) {
    return UIExtension::GetUIForm(GameEntry::UI, id);
}

// A real tap where the object is drawn; it must be on top there.
void TapOn(GameHarness& game, const Engine::GameObject* object) {
    // A fatal assertion leaves only this helper: on null the failure is recorded and the calling
    // test goes on without a tap.
    ASSERT_NE(object, nullptr);
    Engine::Vec2 at{};
    for (const Engine::GameObject* o = object; o != nullptr; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) {
            at =
                const_cast<Engine::Canvas*>(canvas)->rootCanvas()->view().WorldToScreen(object->transform().position());
            break;
        }
    }
    bool onTop = false;
    // The ray may hit a child, such as the label inside a button, so the climb through the parents
    // accepts the object as the hit itself or as an ancestor of it.
    for (const Engine::GameObject* hit = Engine::UiSystem::Raycast(at); hit != nullptr; hit = hit->parent()) {
        onTop = onTop || hit == object;
    }
    EXPECT_TRUE(onTop) << object->name() << " is covered";
    game.Tap(at.x, at.y);
    game.Step(2);
}

// Gives null when the form is closed, is of another type or has no such button, and TapOn then
// reports it. T is deduced from the accessor passed in.
template <class T> Engine::GameObject* ButtonOf(UIFormId id, Engine::Button* (T::*button)() const) {
    auto* form = dynamic_cast<T*>(Form(id));
    Engine::Button* b = form != nullptr ? (form->*button)() : nullptr;
    return b != nullptr ? b->gameObject() : nullptr;
}

TEST(NoticeForms, EveryNoticeStateOpensItsFormAndEndsWhenThePlayerClosesIt) {
    // What depends on an open form is held as a function, since the forms do not exist yet when
    // the table is built.
    struct Case {
        const char* name;
        UIFormStateType type; // none: the map opens the form itself and the state only waits
        // std::any is read back by exact type, so the int 1001 and the bool false below are part
        // of what the states expect.
        std::any userData;
        std::function<void()> arrange;
        UIFormId form;
        std::function<Engine::GameObject*()> press; // what the player taps to close it
        // Called only while the form is open, since the casts are used unchecked. A row with no
        // text to check returns "-" to pass the test for emptiness.
        std::function<std::string()> shown;         // a text the form shows
        // The dialog the tap leads to, which the queue waits for too, and what closes it; none when empty.
        UIFormId next = UIFormId::Undefined;
        std::function<Engine::GameObject*()> pressNext = {};
    };
    const Case cases[] = {
        {"booster unlock", UIFormStateType::BoosterUnlockFormState, 1001, [] {}, UIFormId::BoosterUnlockForm,
         [] { return ButtonOf(UIFormId::BoosterUnlockForm, &BoosterUnlockForm::okBtn); },
         [] { return dynamic_cast<BoosterUnlockForm*>(Form(UIFormId::BoosterUnlockForm))->nameText()->text; }},
        {"goal banner",
         UIFormStateType::TargetFormState,
         {},
         [] { Global::Level = 2; },
         UIFormId::TargetForm,
         [] { return ButtonOf(UIFormId::TargetForm, &TargetForm::closeButton); },
         [] { return dynamic_cast<TargetForm*>(Form(UIFormId::TargetForm))->tipText()->text; }},
        {"picture tutorial",
         UIFormStateType::GraphTeachFormState,
         {},
         [] { Global::Level = 1; },
         UIFormId::GraphTeachForm,
         [] { return ButtonOf(UIFormId::GraphTeachForm, &GraphTeachForm::okBtn); },
         [] { return dynamic_cast<GraphTeachForm*>(Form(UIFormId::GraphTeachForm))->tip()->text; }},
        {"text tutorial", UIFormStateType::TextTeachFormState, false, [] { Global::Level = 2; },
         UIFormId::TextTeachForm, [] { return dynamic_cast<TextTeachForm*>(Form(UIFormId::TextTeachForm))->mask(); },
         [] { return dynamic_cast<TextTeachForm*>(Form(UIFormId::TextTeachForm))->tipText()->text; }},
        {"how is it going",
         UIFormStateType::HavingFunFormState,
         {},
         [] {
             Global::GameType = GameType::Play;
             UserDataManager::Instance()->GetUserData()->Level(9); // level 8 asks
         },
         UIFormId::HavingFunForm,
         [] { return ButtonOf(UIFormId::HavingFunForm, &HavingFunForm::okBtn); },
         [] { return std::string("-"); },
         UIFormId::RateForm,
         [] { return ButtonOf(UIFormId::RateForm, &RateForm::noBtn); }},
        {"new episode",
         UIFormStateType::MainLockNodeState,
         {},
         [] { ASSERT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::EpisodeStartForm)); },
         UIFormId::EpisodeStartForm,
         [] { return ButtonOf(UIFormId::EpisodeStartForm, &EpisodeStartForm::okBtn); },
         [] { return std::string("-"); }},
    };

    BoardHarness board;
    ASSERT_TRUE(board.ready());
    ASSERT_TRUE(LoadTables(board, {"Guide", "Booster"}));
    auto& procedures = GameEntry::Procedure->Manager();
    if (procedures.Get<ProcedureMain>() == nullptr) {
        procedures.Add(std::make_unique<ProcedureMain>());
    }
    procedures.ChangeState<ProcedureMain>();
    board.game().StepSeconds(1.0f);
    // The map queues and answers states of its own; the notices are the subject here.
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::MainForm);
    board.game().Step(2);
    UIFormStateManger* queue = UIFormStateManger::Instance();
    ASSERT_NE(queue, nullptr);
    // Must come before the loop, which pushes this type and relies on the factory to build it.
    UIFormStateManger::RegisterState(kFollower, [] { return std::make_unique<FollowerState>(); });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_followerEntered = 0;
        // Read before arrange(), because the new episode case already opens its form there and the
        // comparison must cover that opening too.
        const int masks = MaskForm::ShowCount();
        c.arrange();
        queue->PushState(c.type, c.userData);
        // Pushed before a frame runs, so the follower is already in line while the notice is
        // shown.
        queue->PushState(kFollower);
        // Fatal, because shown() would dereference a null form.
        ASSERT_TRUE(board.game().StepUntil([&] { return Form(c.form) != nullptr; }, 60)) << "the form opens";
        // Time passes with no input, so a notice that ended by itself would let the follower in
        // and fail the check below.
        board.game().StepSeconds(0.7f);
        EXPECT_FALSE(c.shown().empty()) << "it shows its text";
        EXPECT_EQ(g_followerEntered, 0) << "the queue waits for it";
        TapOn(board.game(), c.press());
        EXPECT_TRUE(board.game().StepUntil([&] { return Form(c.form) == nullptr; }, 120)) << "the tap closes it";
        // For the "how is it going" case, the first tap closes HavingFunForm, RateForm opens, and
        // the counter must still be 0 until noBtn closes that one as well.
        if (c.pressNext) {
            ASSERT_TRUE(board.game().StepUntil([&] { return Form(c.next) != nullptr; }, 60)) << "it leads on";
            board.game().StepSeconds(0.7f);
            EXPECT_EQ(g_followerEntered, 0) << "the queue waits for the next dialog too";
            TapOn(board.game(), c.pressNext());
            EXPECT_TRUE(board.game().StepUntil([&] { return Form(c.next) == nullptr; }, 120));
        }
        EXPECT_TRUE(board.game().StepUntil([] { return g_followerEntered == 1; }, 30)) << "the queue moved on";
        // A state left over here would run into the next case, which uses the same queue.
        EXPECT_EQ(queue->PendingCount(), 0u);
        EXPECT_EQ(MaskForm::ShowCount(), masks) << "the mask is left as it was";
    }
}

// The text id is read the same whatever the locale; anything but a plain positive number is skipped.
TEST(NoticeForms, ThePictureTutorialsTextIdIsAPlainDecimalNumber) {
    // std::stoi would read "1013a" as 1013 and " 7" as 7, while here both give nothing. The last
    // entry is above 2147483647, the largest 32-bit int, and must be refused, not wrapped.
    const struct {
        const char* field;
        std::optional<int> id;
    } cases[] = {{"101311", 101311},   {"", std::nullopt},   {"1013a", std::nullopt}, {"101,311", std::nullopt},
                 {" 7", std::nullopt}, {"-5", std::nullopt}, {"0", std::nullopt},     {"99999999999", std::nullopt}};
    for (const auto& c : cases) {
        // The quotes keep an empty field or a leading space visible in the failure text.
        EXPECT_EQ(GraphTeachForm::ParseTextId(c.field), c.id) << '"' << c.field << '"';
    }
}

// The entry state carries a level row: a second push of the same level is dropped, another level is not, and
// a row pushed through its base type still opens the dialog on its level.
TEST(NoticeForms, TheEntryStateKnowsItsLevelRow) {
    BoardHarness board;
    ASSERT_TRUE(board.ready());
    const auto* levels = GameEntry::DataTable->GetDataTable<DRLevel>();
    ASSERT_NE(levels, nullptr);
    const DRLevel* three = levels->GetDataRow(3);
    const DRLevel* four = levels->GetDataRow(4);
    ASSERT_TRUE(three != nullptr && four != nullptr);
    UIFormStateManger* queue = UIFormStateManger::Instance();
    // No frame is stepped between these pushes, so they are counted while still waiting: three,
    // three, four leaves 2.
    queue->PushState(UIFormStateType::EnterFormState, three);
    queue->PushState(UIFormStateType::EnterFormState, three);
    queue->PushState(UIFormStateType::EnterFormState, four);
    EXPECT_EQ(queue->PendingCount(), 2u);
    // Emptied so that the next push is counted alone and is the first to open.
    queue->Clear();

    // In a std::any this pointer has another type than a const DRLevel*, and a plain any_cast to
    // the row type would not find it.
    const Framework::DataRowBase* base = four;
    queue->PushState(UIFormStateType::EnterFormState, base);
    EXPECT_EQ(queue->PendingCount(), 1u);
    auto& procedures = GameEntry::Procedure->Manager();
    if (procedures.Get<ProcedureMain>() == nullptr) {
        procedures.Add(std::make_unique<ProcedureMain>());
    }
    // Entered only now, after the counts, since the queue would start taking states from the line
    // once the procedure runs.
    procedures.ChangeState<ProcedureMain>();
    ASSERT_TRUE(board.game().StepUntil([] { return Form(UIFormId::EnterForm) != nullptr; }, 120));
    EXPECT_EQ(dynamic_cast<EnterForm*>(Form(UIFormId::EnterForm))->level(), 4);
}

} // namespace
} // namespace Korvani::Plinthra
