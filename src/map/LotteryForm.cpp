/*
 * Runs the prize wheel from offer to payout. A rewarded video sets canSpin; the spin draws its row
 * first, then turns the wheel to the matching segment, and the end of the tween grants the prize
 * and shows it. Claiming only animates a prize already granted, then refreshes the counters and
 * closes the form. A once-a-second check swaps the offer buttons for a countdown while the
 * cooldown or the daily cap holds. Two flags pair each input mask with its release, and closing
 * finishes a running spin and lowers whichever mask is up.
 */
#include "map/LotteryForm.h"

#include "forms/AssetKeyLoadHelper.h"
#include "forms/MaskForm.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/DelayUtils.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/Utils.h"
#include "frame/datatable/AssetUtility.h"
#include "map/LifeManager.h"
#include "map/MainForm.h"
#include "map/MapEvents.h"
#include "platform/assets/Asset.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTable.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/GameAdManager.h"

#include <limits>

namespace Korvani::Plinthra {

namespace {

constexpr float kSpinSeconds = 7.0f;
constexpr float kLightTurnSeconds = 16.0f;
// Icons leave one after another: three diamonds start at 0.4, 0.6 and 0.8 s, and the last one is
// done at 0.8 + 0.8 + 0.4 = 2.0 s.
constexpr float kFlySeconds = 0.8f;
constexpr float kFlyDelay = 0.4f;
constexpr float kFlyStep = 0.2f;
constexpr float kArrivedSeconds = 0.4f;
// Reward types as the table rows hold them; SpinEnd grants nothing for another value.
constexpr int kUnlimitedLives = 1;
constexpr int kDiamonds = 2;

// A missing asset and a text that does not parse both end in a logged error and null, so callers
// must check the result.
std::shared_ptr<const Engine::Template> LoadPart(const char* key) {
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(
        AssetKeyLoadHelper::LoadRoleModel(AssetUtility::GetUIFormAsset(key)));
    auto parsed = asset ? Engine::Template::Parse(asset->text(), key) : nullptr;
    if (!parsed) {
        DebugUtils::LogError(DebugType::UI, std::string("the lottery has no template ") + key);
    }
    return parsed;
}

const char* PrizeIcon(int type) {
    return type == kUnlimitedLives ? "xin_wuxiantili" : "sc_zuanshi_135";
}

void Show(Engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}
void Show(Engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->gameObject()->SetActive(shown);
    }
}

std::shared_ptr<UserData> Save() {
    return UserDataManager::Instance()->GetUserData();
}

} // namespace

// The pointers belong to the table, and a reload frees its rows, so the list is fetched anew for
// each use and not stored.
std::vector<const DRLottery*> LotteryForm::Rows() {
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRLottery>() : nullptr;
    return table != nullptr ? table->GetAllDataRows() : std::vector<const DRLottery*>{};
}

// Takes off each row's weight in turn until nothing of r is left. With weights 10, 30 and 60, r =
// 10 picks row 0, r = 11 leaves 1 and then -29, so row 1, and r = 41 picks row 2. A row of weight
// 0 is passed over while r is 1 or more.
std::optional<std::size_t> LotteryForm::PickRow(const std::vector<const DRLottery*>& rows, std::int64_t r) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        r -= rows[i]->Probability();
        if (r <= 0) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> LotteryForm::Draw(const std::vector<const DRLottery*>& rows) {
    std::int64_t sum = 0;
    for (const DRLottery* row : rows) {
        sum += row->Probability();
    }
    // The upper limit keeps sum + 1 within an int; a sum beyond it also yields no draw.
    if (sum <= 0 || sum > std::numeric_limits<int>::max() - 1) {
        return std::nullopt;
    }
    return PickRow(rows, Engine::Random::Range(1, static_cast<int>(sum) + 1));
}

// Looks up the parts and wires what stays the same between openings; the claim button gets its
// listener in ShowPrize. Without a template instance the references stay empty and no button is
// wired.
void LotteryForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    m_content = refs->Child("Ani/Bg/Rotate");
    m_tip = refs->Child("Ani/Bg/Tip");
    m_rotateBtn = refs->Child<Engine::Button>("Ani/Bg/BtnAd");
    m_countDownBtn = refs->Child<Engine::Button>("Ani/Bg/BtnCountdown");
    m_spinBtn = refs->Child<Engine::Button>("Ani/Bg/BtnSpin");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_rewardNode = refs->Child("Ani/Reward");
    m_light = refs->Child("Ani/Reward/Light");
    m_rewardIcon = refs->Child<Engine::Image>("Ani/Reward/Icon");
    m_cliamBtn = refs->Child<Engine::Button>("Ani/Reward/BtnOk");
    m_rewardTip = refs->Child<Engine::Label>("Ani/Reward/Tip");
    m_rotateBtnText = refs->Child<Engine::Label>("Ani/Bg/BtnAd/Text");
    m_countDownBtnText = refs->Child<Engine::Label>("Ani/Bg/BtnCountdown/Text");
    m_spinBtnText = refs->Child<Engine::Label>("Ani/Bg/BtnSpin/Text");
    m_cliamBtnText = refs->Child<Engine::Label>("Ani/Reward/BtnOk/Text");
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(m_rotateBtn.Get(), [this] { OnClickWatchAd(); });
    UIHelper::AddButtonListener(m_spinBtn.Get(), [this] { Spin(); });
    if (auto* tip = m_tip.Get(); tip != nullptr && tip->GetComponent<Engine::Label>() != nullptr) {
        UIExpand::SetLocalizationText(tip->GetComponent<Engine::Label>(), TextId::kLotteryTip);
    }
    UIExpand::SetLocalizationText(m_title.Get(), TextId::kLotteryTitle);
    UIExpand::SetLocalizationText(m_cliamBtnText.Get(), TextId::kClaim);
    UIExpand::SetLocalizationText(m_rotateBtnText.Get(), TextId::kWatchVideo);
    UIExpand::SetLocalizationText(m_spinBtnText.Get(), TextId::kSpin);
    if (m_rotateBtn.Get() != nullptr) {
        UIHelper::GetButtonStandbyAction(m_rotateBtn.Get()->gameObject());
    }
    if (m_spinBtn.Get() != nullptr) {
        UIHelper::GetButtonStandbyAction(m_spinBtn.Get()->gameObject());
    }
}

// Puts the form back to its idle look, since the same object can be opened again. canSpin is left
// as it is, so an unused spin from an earlier opening is offered again.
void LotteryForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    UIHelper::GetUpDlgInAction(m_aniNode.Get());
    UserDataManager::Instance()->CheckVideoReward();
    isCountDown = true;
    nextRefreshTime = Utils::GetNextDayZeroTimeUTC();
    // A full second is preset, so the first OnUpdate checks the countdown at once.
    deltaTime = 1.0f;
    m_prize.reset();
    m_prizeRow.reset();
    Show(m_rewardNode.Get(), false);
    // Enabled before LayoutWheel runs, because that call turns the button off again when nothing
    // can be drawn.
    if (Engine::Button* spin = m_spinBtn.Get()) {
        spin->interactable = true;
    }
    if (Engine::GameObject* wheel = m_content.Get()) {
        Engine::Tweens::Kill(wheel);
        wheel->transform().localRotation = 0.0f;
    }
    Show(m_tip.Get(), true);
    ShowOfferButtons();
    Show(m_countDownBtn.Get(), false);
    if (Engine::Button* claim = m_cliamBtn.Get()) {
        claim->RemoveAllListeners();
    }
    LayoutWheel();
    StartLight();
    FireRefresh(this);
}

void LotteryForm::OnClose(bool isShutdown, const std::any& userData) {
    // A spin cut short still ends: the prize is granted and the mask comes down.
    if (Engine::GameObject* wheel = m_content.Get(); wheel != nullptr && m_maskHeld) {
        // Completing the tween runs SpinEnd now, which needs m_prizeRow, so the row is cleared
        // only further down.
        Engine::Tweens::Kill(wheel, true);
    }
    ReleaseMask();
    if (m_claimMaskHeld) {
        m_claimMaskHeld = false;
        MaskForm::Hide();
    }
    // An empty row tells icons still in flight that the claim is over. The prize itself was
    // granted in SpinEnd.
    m_prizeRow.reset();
    Engine::Tweens::Kill(m_light.Get());
    FormBase::OnClose(isShutdown, userData);
    if (auto* events = Framework::Events()) {
        events->Fire(this, LotteryFormCloseEventArgs::Acquire());
    }
}

void LotteryForm::OnClickCloseBtn() {
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [this] { Close(); });
}

void LotteryForm::ShowOfferButtons() {
    Show(m_rotateBtn.Get(), !canSpin);
    Show(m_spinBtn.Get(), canSpin);
}

void LotteryForm::LayoutWheel() {
    Engine::GameObject* wheel = m_content.Get();
    if (wheel == nullptr) {
        return;
    }
    UIHelper::DestroyAllChildren(wheel);
    const auto rows = Rows();
    std::int64_t sum = 0;
    for (const DRLottery* row : rows) {
        sum += row->Probability();
    }
    if (sum <= 0) {
        // Nothing could be drawn: the spin stays off rather than leave the player under a mask.
        DebugUtils::LogError(DebugType::UI, "the lottery table has no row with a weight: the spin is off");
        if (Engine::Button* spin = m_spinBtn.Get()) {
            spin->interactable = false;
        }
    }
    const auto segment = LoadPart("LotterySingleReward");
    if (!segment || rows.empty()) {
        return;
    }
    const float step = 360.0f / static_cast<float>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DRLottery* row = rows[i];
        Engine::GameObject* item = segment->Instantiate(wheel);
        item->SetActive(true);
        // Each segment is turned to the middle of its slice. With 8 rows the step is 45, so row 2
        // sits at -112.5 degrees; Spin turns the wheel by the opposite angle to bring it back to
        // 0.
        item->transform().localRotation = -(static_cast<float>(i) + 0.5f) * step;
        auto* refs = item->GetComponent<Engine::TemplateInstance>();
        if (refs == nullptr) {
            continue;
        }
        const bool lives = row->RewardType() == kUnlimitedLives;
        if (auto* icon = refs->Child<Engine::Image>("Icon")) {
            icon->SetSpriteByKey(PrizeIcon(row->RewardType()));
            icon->SetNativeSize();
        }
        SetText(refs->Child<Engine::Label>("TextNum"), (lives ? "" : "x") + std::to_string(row->RewardNum()));
        Show(refs->Child("Min"), lives);
    }
}

void LotteryForm::StartLight() {
    Engine::GameObject* light = m_light.Get();
    if (light == nullptr) {
        return;
    }
    Engine::Tweens::Kill(light);
    light->transform().localRotation = 0.0f;
    Engine::Tweens::RotateLocal(light, -359.0f, kLightTurnSeconds, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1);
}

void LotteryForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    deltaTime += elapseSeconds;
    if (deltaTime < 1.0f) {
        return;
    }
    deltaTime = 0.0f;
    // Once the wait is over the flag stays false until the form is opened again.
    if (isCountDown) {
        CheckCountDown();
    }
}

// Below the daily cap the wait runs to the end of the cooldown, at the cap to the next UTC
// midnight. With a cooldown of 600 s, a last spin at 1000 and a time of 1200, 600 + 1000 - 1200
// leaves 400 s. A wait of exactly 0 still counts as waiting.
void LotteryForm::CheckCountDown() {
    auto save = Save();
    const std::int64_t now = Utils::GetTimeNow();
    const std::int64_t wait = save->NumberOfLotteryUsedToday() < Config::LOTTERY_DAILY_CAP
                                  ? Config::LOTTERY_REWARD_VIDEO_AD_CDTM + save->LotteryRewardVideoPlayTM() - now
                                  : nextRefreshTime - now;
    if (wait < 0) {
        ShowOfferButtons();
        Show(m_countDownBtn.Get(), false);
        UserDataManager::Instance()->CheckVideoReward();
        nextRefreshTime = Utils::GetNextDayZeroTimeUTC();
        isCountDown = false;
        FireRefresh(this);
        return;
    }
    Show(m_rotateBtn.Get(), false);
    Show(m_spinBtn.Get(), false);
    Show(m_countDownBtn.Get(), true);
    // The cap at 1 << 30 keeps the cast to 32 bits in range.
    SetText(m_countDownBtnText.Get(),
            Utils::TimeSecondsFormatHmsMore(static_cast<std::int32_t>(std::min<std::int64_t>(wait, 1 << 30))));
}

void LotteryForm::OnClickWatchAd() {
    // The video may end after the form is destroyed; the weak reference is then empty and the
    // callback does nothing.
    Engine::WeakRef<LotteryForm> self(this);
    (void)GameAdManager::Instance()->OfferRewardVideo("Lottery", [self] {
        if (LotteryForm* form = self.Get()) {
            form->WatchVideoFinish();
        }
    });
}

void LotteryForm::WatchVideoFinish() {
    Show(m_rotateBtn.Get(), false);
    Show(m_spinBtn.Get(), true);
    canSpin = true;
}

// A tap is ignored while the wheel turns or without an earned spin. The draw settles the prize
// before anything moves; the animation only leads to it.
void LotteryForm::Spin() {
    if (m_maskHeld || !canSpin) {
        return;
    }
    const auto rows = Rows();
    const auto index = Draw(rows);
    // Checked before canSpin is cleared, so a table that yields no draw does not use up the
    // watched video.
    if (!index.has_value()) {
        DebugUtils::LogError(DebugType::UI, "the lottery table has no row with a weight: nothing to draw");
        if (Engine::Button* spin = m_spinBtn.Get()) {
            spin->interactable = false;
        }
        return;
    }
    canSpin = false;
    if (Engine::Button* spin = m_spinBtn.Get()) {
        spin->interactable = false;
    }
    m_maskHeld = true;
    MaskForm::Show();
    // A copy, because the row must outlast the turn and the claim even if the table is reloaded
    // and frees its rows.
    m_prizeRow = *rows[*index];
    const float step = 360.0f / static_cast<float>(rows.size());
    // Undoes the segment's own angle and takes off three full turns: for row 2 of 8, 112.5 - 1080
    // = -967.5, which leaves the segment at -1080, the same as 0.
    const float to = (static_cast<float>(*index) + 0.5f) * step - 1080.0f;
    const std::size_t prize = *index;
    Engine::GameObject* wheel = m_content.Get();
    if (wheel == nullptr) {
        SpinEnd(prize);
        return;
    }
    Engine::Tweens::RotateLocal(wheel, to, kSpinSeconds, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::OutExpo)
        .OnComplete([this, prize] { SpinEnd(prize); });
}

// Ends a spin, whether the wheel stopped, was cut short by OnClose or was missing. The use is
// counted and the cooldown starts here, not when the video was watched, and the prize is granted
// now rather than at the claim.
void LotteryForm::SpinEnd(std::size_t index) {
    if (!m_prizeRow.has_value()) {
        ReleaseMask();
        return;
    }
    auto* manager = UserDataManager::Instance();
    manager->CheckVideoReward();
    auto save = manager->GetUserData();
    save->NumberOfLotteryUsedToday(save->NumberOfLotteryUsedToday() + 1);
    save->LotteryRewardVideoPlayTM(Utils::GetTimeNow());
    nextRefreshTime = Utils::GetNextDayZeroTimeUTC();
    m_prize = index;
    if (m_prizeRow->RewardType() == kUnlimitedLives) {
        if (auto* lives = LifeManager::Instance()) {
            // No refresh yet: the life counters are told when the claimed icon lands.
            lives->SetUnlimitedLife(m_prizeRow->RewardNum(), false);
        }
    } else if (m_prizeRow->RewardType() == kDiamonds) {
        (void)manager->AddGold(m_prizeRow->RewardNum(), false);
    }
    FireRefresh(this);
    ShowPrize();
    ReleaseMask();
}

void LotteryForm::ShowPrize() {
    const DRLottery& row = *m_prizeRow;
    Show(m_rewardNode.Get(), true);
    Show(m_tip.Get(), false);
    Show(m_spinBtn.Get(), false);
    if (Engine::Image* icon = m_rewardIcon.Get()) {
        icon->SetSpriteByKey(PrizeIcon(row.RewardType()));
        icon->SetNativeSize();
    }
    const auto text = [](int id) { return UtilityToolsComponent::ReadLanguageconfig(id); };
    const std::string amount = std::to_string(row.RewardNum());
    // One diamond takes the singular text; a type other than diamonds is worded as minutes of
    // unlimited lives.
    if (row.RewardType() == kDiamonds) {
        SetText(m_rewardTip.Get(), text(TextId::kLotteryDiamondsPrefix) + amount +
                                       text(row.RewardNum() == 1 ? TextId::kLotteryDiamond : TextId::kLotteryDiamonds));
    } else {
        SetText(m_rewardTip.Get(), text(TextId::kLotteryUnlimitedLives) + amount + text(TextId::kLotteryMinutes));
    }
    if (Engine::Button* claim = m_cliamBtn.Get()) {
        UIHelper::AddButtonListener(claim, [this] { Claim(); });
    }
}

// Plays the flight to the map's counter and then closes the form; nothing is granted here. While
// m_claimMaskHeld is set, a second tap returns at once.
void LotteryForm::Claim() {
    if (!m_prizeRow.has_value() || m_claimMaskHeld) {
        return;
    }
    const DRLottery row = *m_prizeRow;
    m_claimMaskHeld = true;
    MaskForm::Show();
    // Diamonds fly one icon per unit, a lives prize a single icon whatever its minutes.
    const int count = row.RewardType() == kDiamonds ? row.RewardNum() : 1;
    Engine::Vec3 target{};
    if (auto* map = dynamic_cast<MainForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::MainForm))) {
        target = map->GetResourceNode(row.RewardType());
    }
    const auto item = LoadPart("LotteryRewardItem");
    Engine::WeakRef<LotteryForm> self(this);
    // Each icon reports here but only the last one acts, so the counters, the mask and the form
    // change once.
    const auto arrived = [self](int k, int last) {
        LotteryForm* form = self.Get();
        // A wheel closed meanwhile has already let go of its prize and its mask.
        if (form == nullptr || k != last || !form->m_prizeRow.has_value()) {
            return;
        }
        form->m_prizeRow.reset();
        if (auto* events = Framework::Events()) {
            events->Fire(form, UpdateLifeEventArgs::Acquire());
            events->Fire(form, UpdateGoldEventArgs::Acquire());
        }
        if (std::exchange(form->m_claimMaskHeld, false)) {
            MaskForm::Hide();
        }
        Show(form->m_rewardNode.Get(), false);
        form->OnClickCloseBtn();
    };
    if (!item || count <= 0) {
        // With nothing to fly, equal arguments pass as the last icon, so the claim still completes
        // and the mask comes down.
        arrived(0, 0);
        return;
    }
    for (int k = 0; k < count; ++k) {
        Engine::GameObject* icon = item->Instantiate(m_rewardNode.Get());
        icon->SetActive(true);
        auto* refs = icon->GetComponent<Engine::TemplateInstance>();
        if (auto* picture = icon->GetComponent<Engine::Image>()) {
            picture->SetSpriteByKey(row.RewardType() == kUnlimitedLives ? "xin_wuxiantili" : "zuanshi");
        }
        Engine::GameObject* effect = refs != nullptr ? refs->Child("eff") : nullptr;
        Show(effect, false);
        // Weak, because the icon or its effect may be gone by the time the tween or the delay
        // ends.
        Engine::WeakRef<Engine::GameObject> flying(icon);
        Engine::WeakRef<Engine::GameObject> glow(effect);
        Engine::Tweens::Move(icon, target, kFlySeconds)
            .SetDelay(kFlyDelay + kFlyStep * static_cast<float>(k))
            .OnComplete([flying, glow, k, count, arrived] {
                Show(glow.Get(), true);
                DelayUtils::Delay(
                    kArrivedSeconds,
                    [flying, k, count, arrived] {
                        if (Engine::GameObject* done = flying.Get()) {
                            Engine::GameObject::Destroy(done);
                        }
                        arrived(k, count - 1);
                    },
                    true);
            });
    }
}

void LotteryForm::ReleaseMask() {
    // The exchange clears the flag as it reads it, so a second call cannot hide a mask this spin
    // did not show.
    if (std::exchange(m_maskHeld, false)) {
        MaskForm::Hide();
    }
}

void LotteryForm::FireRefresh(void* sender) {
    if (auto* events = Framework::Events()) {
        events->Fire(sender, RefreshLotteryNumEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
