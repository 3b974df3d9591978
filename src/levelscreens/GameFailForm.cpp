/*
 * Sells the continue and routes the two ways out of the dialog. OnOpen resets the price and starts
 * a one-second interval; its Tick later swaps the discounted price for the full one, and
 * OnClickBuy charges whatever m_payCount holds at that moment. Buying and giving up both end in
 * Close, so OnClose tells them apart by m_isBuy and m_closing, which therefore have to be set
 * before Close is called.
 */
#include "levelscreens/GameFailForm.h"

#include "board/GameLogic.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "map/SuperStreakManager.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/AnalyticsSenders.h"

#include <cmath>
#include <string>

namespace Korvani::Plinthra {

namespace {
constexpr int kStreakRunning = 2;
}

// A missing streak manager or save counts as no streak, so OnClose then takes the way to the retry
// dialog.
bool GameFailForm::IsStreakRunning() {
    const SuperStreakManager* streak = SuperStreakManager::Instance();
    const auto save = UserDataManager::Instance()->HeldUserData();
    return streak != nullptr && streak->streakStatus == kStreakRunning && save != nullptr && save->StreakWinCount() > 0;
}

int GameFailForm::DiscountedPrice() {
    // Rounded up to a whole diamond: a full price of 99 gives 79.2 and is charged as 80.
    return static_cast<int>(std::ceil(static_cast<float>(Config::PURCHASE_CONTINUE_PRICE) * 0.8f));
}

void GameFailForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_goldNode = refs->Child("GoldNode/GoldBg");
    m_goldText = refs->Child<Engine::Label>("GoldNode/GoldBg/Text");
    m_numText = refs->Child<Engine::Label>("Ani/Bg/BtnBuy/Num");
    m_timeText = refs->Child<Engine::Label>("Ani/Bg/BtnBuy/Clock/Time");
    m_buyBtn = refs->Child<Engine::Button>("Ani/Bg/BtnBuy");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_clock = refs->Child("Ani/Bg/BtnBuy/Clock");
    UIHelper::AddButtonListener(m_buyBtn.Get(), [this] { OnClickBuy(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickClose(); });
    if (m_buyBtn.Get() != nullptr) {
        UIHelper::GetButtonStandbyAction(m_buyBtn->gameObject());
    }
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title"), TextId::kOutOfShotsTitle);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Tip"), TextId::kOutOfShotsTip);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnBuy/Text"), TextId::kBuy);
}

void GameFailForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // Set anew at each opening: a flag left true from the last one would make both buttons return
    // at once.
    m_closing = false;
    if (Engine::GameObject* counter = m_goldNode.Get()) {
        // The pop of an earlier opening is stopped before the scale is set, or it would go on
        // writing to the same node. The counter then grows from 0.8 to 1.05 in 0.08 s and settles
        // at 1.0 in 0.12 s.
        m_goldSeq.Kill();
        Engine::Tweens::Kill(counter);
        counter->SetActive(true);
        counter->transform().localScale = {0.8f, 0.8f, 0.8f};
        m_goldSeq = Engine::Tweens::NewSequence(counter);
        m_goldSeq.Append(Engine::Tweens::Scale(counter, 1.05f, 0.08f));
        m_goldSeq.Append(Engine::Tweens::Scale(counter, 1.0f, 0.12f));
    }
    m_isBuy = false;
    m_payCount = DiscountedPrice();
    SetText(m_numText.Get(), std::to_string(m_payCount));
    RefreshGold();
    // Cleared before subscribing, so one gold update refreshes the label once even if no close
    // came between two openings.
    m_goldSubscription.Clear();
    m_goldSubscription.On<UpdateGoldEventArgs>([this](void*, UpdateGoldEventArgs&) { RefreshGold(); });

    if (Engine::GameObject* clock = m_clock.Get()) {
        clock->SetActive(true);
    }
    m_time = kCountdownSeconds;
    SetText(m_timeText.Get(), std::to_string(m_time));
    m_countdown.Dispose();
    m_countdown = DelayUtils::Interval(
        1.0f, [this] { Tick(); }, false);
}

// Counting from 8, eight ticks show 7 down to 0 and return; the ninth finds 0, ends the interval
// from inside its own callback, hides the clock and puts the full price in m_payCount, which the
// next tap on the buy button pays.
void GameFailForm::Tick() {
    if (m_time > 0) {
        --m_time;
        SetText(m_timeText.Get(), std::to_string(m_time));
        return;
    }
    m_countdown.Dispose();
    if (Engine::GameObject* clock = m_clock.Get()) {
        clock->SetActive(false);
    }
    m_payCount = Config::PURCHASE_CONTINUE_PRICE;
    SetText(m_numText.Get(), std::to_string(m_payCount));
}

void GameFailForm::RefreshGold() {
    if (const auto save = UserDataManager::Instance()->HeldUserData()) {
        SetText(m_goldText.Get(), std::to_string(save->Gold()));
    }
}

void GameFailForm::OnClickBuy() {
    if (m_closing) {
        return;
    }
    // The price goes in as a negative amount. After a refusal m_closing is still false, so the
    // dialog stays open and both buttons keep working.
    if (!UserDataManager::Instance()->AddGold(-m_payCount, true)) {
        DebugUtils::Log(DebugType::UI, "too few diamonds for the continue");
        return;
    }
    m_closing = true;
    m_isBuy = true;
    GameLogic::Instance()->PurchaseContinue();
    Close();
    AnalyticsSenders::RecBuy(AnalyticsSenders::kContinueItem, 1, m_payCount);
}

// The close button and the back key's close request both come here.
void GameFailForm::OnClickClose() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    Close();
}

void GameFailForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    m_countdown.Dispose();
    m_goldSubscription.Clear();
    // Only the player's own close gives the level up; the form manager closing every form does not.
    if (m_isBuy || isShutdown || !m_closing) {
        return;
    }
    // Closed without the continue: the level is lost.
    if (IsStreakRunning()) {
        // The finish is not logged on this path; the fail type is handed to the quit dialog
        // instead.
        if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuperStreakQuitForm, GameLogic::FinishLevelType::fail)) {
            DebugUtils::Log(DebugType::UI, "the streak quit dialog could not be opened");
        }
        return;
    }
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::GameRetryForm)) {
        DebugUtils::Log(DebugType::UI, "the retry dialog could not be opened");
    }
    // Reached whether or not the retry dialog opened, so the loss is logged either way.
    GameLogic::Instance()->LogFinishLevel(GameLogic::FinishLevelType::fail);
}

} // namespace Korvani::Plinthra
