/*
 * Lets the player keep or give up the streak when a level is lost or left, with the rewards of the
 * present win count in view. OnOpen stores how the level ended, picks the continue button that
 * fits and listens for the level ending underneath. The ways out share m_answered: once it is set
 * the button handlers ignore further taps, and OnClose uploads the save only if it is set.
 * Continuing leaves with an animation, while giving up clears the wins, closes directly and queues
 * the popups that follow.
 */
#include "map/SuperStreakQuitForm.h"

#include "board/BoardEvents.h"
#include "forms/UIExpand.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/TextId.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvani::Plinthra {

namespace {

// Both pointers refer to string literals, so copies stay valid; an empty text marks a reward shown
// without a count.
struct Reward {
    const char* sprite;
    const char* text;
};

// What the next level's start brings for this many wins, in the order shown.
std::vector<Reward> RewardsFor(int wins) {
    if (wins <= 0) {
        return {};
    }
    if (wins == 1) {
        return {{"caisezhadan60", ""}};
    }
    if (wins == 2) {
        return {{"caisezhadan60", ""}, {"jiaqiu", "+2"}};
    }
    // Three or more wins share this list: a count of 7 shows the same icons as 3.
    return {{"caisezhadan60", ""}, {"jiaqiu", "+4"}, {"sjjnp", ""}};
}

} // namespace

void SuperStreakQuitForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_rewardTip = refs->Child<Engine::Label>("Ani/Bg/RewardBg/RewardTip");
    m_rewardContent = refs->Child("Ani/Bg/RewardBg/RewardContent");
    m_continueBtn = refs->Child<Engine::Button>("Ani/Bg/BtnLayout/BtnContinue");
    m_failContinueBtn = refs->Child<Engine::Button>("Ani/Bg/BtnLayout/BtnContinueFail");
    m_quitBtn = refs->Child<Engine::Button>("Ani/Bg/BtnLayout/BtnQuit");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    // A button the template lacks comes back as null and is skipped, so the others still get their
    // standby animation.
    for (Engine::Button* button : {m_continueBtn.Get(), m_failContinueBtn.Get(), m_quitBtn.Get()}) {
        if (button != nullptr) {
            UIHelper::GetButtonStandbyAction(button->gameObject());
        }
    }
    UIHelper::AddButtonListener(m_continueBtn.Get(), [this] { OnClickContinue(); });
    UIHelper::AddButtonListener(m_failContinueBtn.Get(), [this] { OnClickFailContinue(); });
    UIHelper::AddButtonListener(m_quitBtn.Get(), [this] { OnClickClose(); });
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickClose(); });
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnLayout/BtnContinue/Text"), TextId::kContinue);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnLayout/BtnContinueFail/Text"),
                                  TextId::kContinue);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnLayout/BtnQuit/Text"), TextId::kGiveUp);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Tip"), TextId::kStreakWarningTip);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title"), TextId::kStreakWarningTitle);
}

void SuperStreakQuitForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // The same form object can be opened again, and a flag left from the last time would make its
    // buttons dead.
    m_answered = false;
    if (const auto* type = std::any_cast<GameLogic::FinishLevelType>(&userData)) {
        m_finishLevel = *type;
    } else {
        DebugUtils::Log(DebugType::UI, "streak quit dialog opened without the way the level ended: taken as a quit");
        m_finishLevel = GameLogic::FinishLevelType::quit;
    }
    // Only one of the two continue buttons is shown: the paid one after a loss, the free one
    // otherwise.
    const bool lost = GameLogic::Instance()->GameFail();
    if (Engine::Button* button = m_failContinueBtn.Get()) {
        button->gameObject()->SetActive(lost);
    }
    if (Engine::Button* button = m_continueBtn.Get()) {
        button->gameObject()->SetActive(!lost);
    }
    UIExpand::SetLocalizationText(m_rewardTip.Get(),
                                  lost ? TextId::kStreakRewardsAtStakeContinue : TextId::kStreakRewardsAtStake);
    ShowRewards();
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    // Dropped before subscribing, so that a second opening does not leave two handlers for the
    // same event.
    m_events.Clear();
    // The level ended meanwhile: the streak is left as it is.
    m_events.On<GameFormGameEndEventArgs>([this](void*, GameFormGameEndEventArgs&) {
        // Makes the buttons inert while the form closes and lets OnClose upload the save.
        m_answered = true;
        Engine::Tweens::Kill(m_aniNode.Get());
        Close();
    });
}

void SuperStreakQuitForm::ShowRewards() {
    Engine::GameObject* content = m_rewardContent.Get();
    if (content == nullptr) {
        return;
    }
    // Icons from an earlier opening go first, before the early returns, so old rewards cannot stay
    // on show.
    UIHelper::DestroyAllChildren(content);
    const auto save = UserDataManager::Instance()->HeldUserData();
    const std::vector<Reward> rewards = RewardsFor(save != nullptr ? save->StreakWinCount() : 0);
    // The icons are copies of GameLogic's startBooster template. Its absence is logged only when
    // there are rewards to draw.
    const auto& item = GameLogic::Instance()->startBooster;
    if (!item) {
        if (!rewards.empty()) {
            DebugUtils::LogError(DebugType::UI, "the streak quit dialog has no icon template for its rewards");
        }
        return;
    }
    // Centres the row on 0: three icons stand at -110, 0 and 110, two at -55 and 55. With an empty
    // list the value is not used, as the loop does not run.
    const float first = -kRewardPitch * static_cast<float>(rewards.size() - 1) / 2.0f;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        Engine::GameObject* icon = item->Instantiate(content);
        if (icon == nullptr) {
            continue;
        }
        icon->SetName(rewards[i].sprite);
        if (Engine::GameObject* picture = icon->FindChild("Icon")) {
            if (auto* image = picture->GetComponent<Engine::Image>()) {
                (void)image->SetSpriteByKey(rewards[i].sprite);
            }
        }
        if (Engine::GameObject* text = icon->FindChild("Text")) {
            if (auto* label = text->GetComponent<Engine::Label>()) {
                label->SetText(rewards[i].text);
            }
        }
        if (auto* rect = icon->GetComponent<Engine::RectTransform>()) {
            rect->SetAnchoredPosition({first + kRewardPitch * static_cast<float>(i), 0.0f});
        }
        icon->transform().localScale = {kRewardScale, kRewardScale, 1.0f};
    }
}

void SuperStreakQuitForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    m_events.Clear();
    // Every way the player leaves it sends the save; the form manager closing every form does not.
    if (UserDataUploader* uploader = UserDataUploader::Instance(); uploader != nullptr && m_answered && !isShutdown) {
        uploader->UploadAllData(false, nullptr);
    }
}

void SuperStreakQuitForm::LeaveUpward() {
    // The animation may outlast the form, so the callback holds a weak reference and does nothing
    // once the form is gone.
    Engine::WeakRef<SuperStreakQuitForm> self = this;
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [self] {
        if (SuperStreakQuitForm* form = self.Get()) {
            form->Close();
        }
    });
}

void SuperStreakQuitForm::OnClickContinue() {
    // Tests and sets the flag in one step: the first tap goes on and later ones return here.
    if (std::exchange(m_answered, true)) {
        return;
    }
    LeaveUpward();
}

void SuperStreakQuitForm::OnClickFailContinue() {
    // Only tested here and set after the payment, so a refused purchase leaves the dialog open and
    // its buttons working.
    if (m_answered) {
        return;
    }
    // The negative amount takes the price away; a false result means nothing further happens.
    if (!UserDataManager::Instance()->AddGold(-Config::PURCHASE_CONTINUE_PRICE, true)) {
        DebugUtils::Log(DebugType::UI, "too few diamonds to keep the streak's level going");
        return;
    }
    m_answered = true;
    GameLogic::Instance()->PurchaseContinue();
    LeaveUpward();
}

void SuperStreakQuitForm::OnClickClose() {
    if (std::exchange(m_answered, true)) {
        return;
    }
    // Cleared before the form closes, so the upload made in OnClose already carries the lost
    // streak.
    if (const auto save = UserDataManager::Instance()->HeldUserData()) {
        save->StreakWinCount(0);
    }
    Engine::Tweens::Kill(m_aniNode.Get());
    Close();
    if (UIFormStateManger* queue = UIFormStateManger::Instance()) {
        // Pushed ahead of the retry popup, so the player sees the bar fall before being offered
        // another try.
        queue->PushState(UIFormStateType::SuperStreakFormState);
        queue->PushState(UIFormStateType::GameRetryFormState);
    } else {
        DebugUtils::LogError(DebugType::UI, "no popup queue: the retry dialog cannot follow the streak's end");
    }
    // Uses the value stored in OnOpen. The guard at the top keeps it to one log entry per opening,
    // and it is written even when there is no queue.
    GameLogic::Instance()->LogFinishLevel(m_finishLevel);
}

} // namespace Korvani::Plinthra
