/*
 * Brings a real game to level 12 in play, then opens one form after another over it and hands each
 * to a callback once its opening has played. The constructor does the set-up and records whether
 * it worked; the visit relies on that, because some forms are given rows of tables loaded there. A
 * form that does not open is reported as a test failure and the tour goes on with the next. The
 * player's level and the global level are written before each opening, since forms read them.
 */
#include "FormTour.h"

#include "board/GameLogic.h"
#include "forms/FormBase.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/LanguageManager.h"
#include "frame/datatable/AssetUtility.h"
#include "frame/datatable/DRAchievement.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRGuide.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRLottery.h"
#include "frame/datatable/DRStartBoosterGuide.h"
#include "frame/datatable/DRUIForm.h"
#include "frame/datatable/DataTableExtension.h"
#include "levelscreens/GameForm.h"
#include "map/BuyBoosterForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/GameObject.h"
#include "playerdata/AccountEnum.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <set>
#include <utility>
#include <vector>

namespace Plinthra::Test {
namespace K = Korvani::Plinthra;
using K::UIFormId;

namespace {

// The level entered, the EnterForm row and the level written to the user data use this one number,
// so the forms agree on where the player is.
constexpr int kLevel = 12;
constexpr float kSettleSeconds = 1.0f;
// Openings last well under a second; a coarser step keeps three languages of pictures quick.
constexpr float kFrameSeconds = 1.0f / 30.0f;

BoardHarnessOptions Options(bool render) {
    BoardHarnessOptions options;
    options.render = render;
    options.fixedDelta = kFrameSeconds;
    return options;
}

template <class Row> bool Has() {
    return K::GameEntry::DataTable->HasDataTable<Row>();
}

// The tables a level does not need but some forms read, loaded as the map loads them.
bool LoadMissingTables(BoardHarness& board) {
    const std::pair<const char*, bool> tables[] = {
        {"Guide", Has<K::DRGuide>()},
        {"Booster", Has<K::DRBooster>()},
        {"StartBoosterGuide", Has<K::DRStartBoosterGuide>()},
        {"Lottery", Has<K::DRLottery>()},
        {"Achievement", Has<K::DRAchievement>()},
    };
    // Holds the asset paths still being loaded. It and `failed` are declared before `events`,
    // whose handlers write to them, so they outlive the subscriptions.
    std::set<std::string> pending;
    bool failed = false;
    Framework::EventSubscriptions events;
    events.On<Framework::LoadDataTableSuccessEventArgs>(
        [&](void*, Framework::LoadDataTableSuccessEventArgs& e) { pending.erase(e.DataTableAssetName); });
    events.On<Framework::LoadDataTableFailureEventArgs>([&](void*, auto&) { failed = true; });
    for (const auto& [name, loaded] : tables) {
        if (!loaded) {
            const std::string path = K::AssetUtility::GetDataTableAsset(name, true);
            // Put in before the load starts, so a success reported during the call still finds it.
            // The event must carry this same path, or the wait below runs to its limit.
            pending.insert(path);
            K::DataTableExtension::LoadDataTable(K::GameEntry::DataTable, name, path, &board);
        }
    }
    // A failure ends the wait early, so `!failed` must be checked as well. With no table to load,
    // `pending` is empty from the start.
    return board.game().StepUntil([&] { return failed || pending.empty(); }, 300) && !failed;
}

template <class Row> const Row* RowOf(int id) {
    const auto* table = K::GameEntry::DataTable->GetDataTable<Row>();
    return table != nullptr ? table->GetDataRow(id) : nullptr;
}

// What each form's caller hands it; forms not named here take nothing.
std::any OpenDataFor(UIFormId id, BoardHarness& board) {
    // The type inside the `std::any` matters as much as the value: a reader has to cast to exactly
    // that type. That is why the sign-in text is wrapped in `std::string` rather than left as a
    // `const char*`.
    switch (id) {
    case UIFormId::DialogForm:
        return 100038;
    case UIFormId::AccountLoginSuccessForm:
        return std::string("Facebook NoData");
    case UIFormId::AccountLoginFailForm:
        return K::AccountEnum::Facebook;
    case UIFormId::ForceUpdateFrom:
    case UIFormId::SuperStreakForm:
        return true;
    case UIFormId::EnterForm:
        return RowOf<K::DRLevel>(kLevel);
    case UIFormId::BuyMultiBoosterForm:
        return RowOf<K::DRBooster>(1005);
    case UIFormId::BuyBoosterForm:
        return K::BuyBoosterForm::OpenData{1009, true};
    case UIFormId::GameWinForm:
    case UIFormId::GameFailForm:
        return 900;
    case UIFormId::TextTeachForm:
        return RowOf<K::DRGuide>(1);
    case UIFormId::GuideForm: {
        Engine::GameObject* top =
            board.form() != nullptr ? board.form()->gameObject()->FindChild("SafeArea/Top") : nullptr;
        return std::pair<const K::DRStartBoosterGuide*, Engine::GameObject*>(RowOf<K::DRStartBoosterGuide>(1), top);
    }
    case UIFormId::SuperStreakQuitForm:
        return K::GameLogic::FinishLevelType::fail;
    case UIFormId::TipForm:
        return 100038;
    default:
        return {};
    }
}

// A form without a row in the table does not count as a screen, so the tour still tries to open
// it, in the first group.
bool IsScreen(UIFormId id) {
    const K::DRUIForm* row = K::UIExtension::Row(static_cast<int>(id));
    return row != nullptr && row->UIGroupName() == "Root";
}

void CloseAllBut(UIFormId keep) {
    for (UIFormId id : K::kAllUIFormIds) {
        if (id != keep && K::UIExtension::GetUIForm(K::GameEntry::UI, id) != nullptr) {
            K::UIExtension::CloseUIForm(K::GameEntry::UI, id);
        }
    }
}

} // namespace

FormTour::FormTour(bool render, Engine::SystemLanguage language) : m_board(Options(render)) {
    if (!m_board.ready()) {
        return;
    }
    K::LanguageManager::Instance()->ChangeLanguage(language);
    // Stops at the first step that fails: the level is not entered without the tables, and
    // `ready()` is true only if all three steps worked.
    m_ready = LoadMissingTables(m_board) && m_board.EnterLevel(kLevel) && m_board.Settle();
    if (m_ready) {
        m_board.game().StepSeconds(1.0f);
    }
}

std::string FormTour::AssetOf(UIFormId id) {
    const K::DRUIForm* row = K::UIExtension::Row(static_cast<int>(id));
    return row != nullptr ? row->AssetName() : std::string();
}

void FormTour::VisitEveryForm(const std::function<void(UIFormId, K::FormBase&)>& visit) {
    std::vector<UIFormId> order;
    for (UIFormId id : K::kAllUIFormIds) {
        if (!IsScreen(id)) {
            order.push_back(id);
        }
    }
    for (UIFormId id : K::kAllUIFormIds) {
        // GameForm is left out because it is visited on its own before the loop.
        if (IsScreen(id) && id != UIFormId::GameForm) {
            order.push_back(id);
        }
    }
    // The level screen is open already, under all the others.
    if (K::FormBase* game = K::UIExtension::GetUIForm(K::GameEntry::UI, UIFormId::GameForm)) {
        visit(UIFormId::GameForm, *game);
    } else {
        ADD_FAILURE() << "the level screen is not open";
    }
    for (UIFormId id : order) {
        const std::string asset = AssetOf(id);
        SCOPED_TRACE(asset);
        // A player who has been on the map before: it opens without the first visit's story.
        K::UserDataManager::Instance()->GetUserData()->Level(kLevel);
        // The goal banner and the picture tutorial read the level being played.
        ::Global::Level = id == UIFormId::GraphTeachForm ? 1 : kLevel;
        if (!K::UIExtension::OpenUIForm(K::GameEntry::UI, id, OpenDataFor(id, m_board)).has_value()) {
            ADD_FAILURE() << asset << " did not open";
            continue;
        }
        K::FormBase* form = nullptr;
        m_board.game().StepUntil(
            [&] {
                form = K::UIExtension::GetUIForm(K::GameEntry::UI, id);
                return form != nullptr;
            },
            30);
        if (form == nullptr) {
            ADD_FAILURE() << asset << " did not come up";
            continue;
        }
        // Let the opening play; a form that closes by itself (a sign-in that fails offline) is opened again
        // and looked at a frame before it would go.
        const int settle = static_cast<int>(kSettleSeconds / kFrameSeconds);
        // One second at 1/30 s a frame: the cast drops the fraction, and in single precision the
        // quotient falls just short of 30, so the limit is 29 frames.
        int frames = 0;
        while (frames < settle && K::UIExtension::GetUIForm(K::GameEntry::UI, id) != nullptr) {
            m_board.game().Step();
            ++frames;
        }
        // Fewer frames than the limit means the form closed by itself. If it was gone after 12
        // frames, the second opening is stepped 10 more once it is up, which stops short of its
        // closing. A form gone after one frame gives -1, which `std::max` turns into 0.
        if (frames < settle) {
            m_board.game().Step(5);
            if (!K::UIExtension::OpenUIForm(K::GameEntry::UI, id, OpenDataFor(id, m_board)).has_value()) {
                ADD_FAILURE() << asset << " did not open again";
                continue;
            }
            m_board.game().StepUntil([&] { return K::UIExtension::GetUIForm(K::GameEntry::UI, id) != nullptr; }, 30);
            m_board.game().Step(std::max(0, frames - 2));
        }
        // Looked up again because a reopened form need not be the object found first. Null here
        // also covers a second opening that never came up.
        form = K::UIExtension::GetUIForm(K::GameEntry::UI, id);
        if (form == nullptr) {
            ADD_FAILURE() << asset << " closes before it can be seen";
            continue;
        }
        EXPECT_EQ(GameHarness::TopmostVisibleForm(), K::AssetUtility::GetUIFormAsset(asset));
        visit(id, *form);
        CloseAllBut(UIFormId::GameForm);
        // Gives the closings time to play before the next form opens.
        m_board.game().StepSeconds(0.2f);
    }
    ::Global::Level = kLevel;
}

} // namespace Plinthra::Test
