/*
 * Runs the level screen's bottom panel: the bubble slots and their swap, the shot counter and
 * banners, the shooter, the skill and booster buttons, and the start boosters given as the level
 * begins. Build finds the nodes once, while OnOpen and OnClose bracket each showing. The board's
 * state stays in GameLogic; the panel asks it for changes and then animates the result. Start
 * boosters and streak rewards form one chain, in which each icon's arrival applies its gift and
 * starts the next, until EndStartBoosters lifts the mask and announces the end. Work that spans
 * frames holds weak references or a round number, because nodes can go away meanwhile.
 */
#include "levelscreens/GameBottomUI.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/effects/StartBooster.h"
#include "forms/AddressablePreload.h"
#include "forms/MaskForm.h"
#include "forms/UIHelper.h"
#include "frame/BoosterId.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SoundExtension.h"
#include "frame/datatable/DRBooster.h"
#include "levelscreens/GameBooster.h"
#include "levelscreens/GameSkillBtn.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/assets/Asset.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/framework/DataTable.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonAnimation.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsSenders.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

// Missing nodes are logged and left empty, and the methods that use them check for that. Without
// the GameBooster template the panel still works, but its booster buttons stay empty.
void GameBottomUI::Build() {
    Engine::GameObject* root = gameObject();
    for (int i = 0; i < 4; ++i) {
        m_slots[i] = root->FindChild("Slot" + std::to_string(i));
    }
    m_readyBubbleBg = root->FindChild("ReadyBubbleBg");
    if (!m_readyBubbleBg) {
        DebugUtils::LogError(DebugType::UI, "the level screen's bottom panel has no glow under the ready bubble");
    }
    m_counter = root->FindChild("Counter");
    m_num = root->FindChild("Counter/Num");
    m_warnNum = root->FindChild("Counter/WarnNum");
    m_combo = root->FindChild("Combo");
    m_movesLeft = root->FindChild("MovesLeft");
    if (!m_num || !m_warnNum || !m_combo || !m_movesLeft) {
        DebugUtils::LogError(DebugType::UI, "the level screen's bottom panel lacks the shot counter or a banner");
    }
    m_startBooster = root->FindChild("StartBooster");
    m_circle = root->FindChild("Circle");
    m_switchArrow = root->FindChild("SwitchBtn/SwitchArrow");
    if (Engine::GameObject* girl = root->FindChild("Girl")) {
        m_girl = girl->GetComponent<Engine::SkeletonAnimation>();
    }
    if (!m_startBooster || !m_circle || !m_switchArrow || !m_girl) {
        DebugUtils::LogError(DebugType::UI,
                             "the level screen's bottom panel lacks the icons' layer, a turning piece or the shooter");
    }
    m_boosterNode = root->FindChild("Boosters");
    m_switch = root->FindChild("SwitchBtn");
    if (Engine::GameObject* button = m_switch.Get()) {
        // The mode is read at the moment of the tap, so the listener need not be replaced when
        // three-ball mode begins.
        UIHelper::AddButtonListener(button->GetComponent<Engine::Button>(), [this] {
            if (GameLogic::Instance()->ThreeBallUsed) {
                (void)SwitchThreeBubble();
            } else {
                (void)SwitchBubble();
            }
        });
    } else {
        DebugUtils::LogError(DebugType::UI, "the level screen's bottom panel has no swap button");
    }
    auto* cache = AddressablePreload::Instance();
    auto asset = cache != nullptr ? cache->GetAsset<Engine::TextAsset>("GameBooster") : nullptr;
    auto made = asset != nullptr ? Engine::Template::Parse(asset->text(), "GameBooster") : nullptr;
    if (!made) {
        DebugUtils::LogError(DebugType::UI, "the level screen has no template GameBooster");
        return;
    }
    for (int i = 0; i < kBoosterCount; ++i) {
        if (Engine::GameObject* slot = root->FindChild("Boosters/Slot" + std::to_string(i))) {
            m_boosters[i] = made->Instantiate(slot)->AddComponent<GameBooster>();
        } else {
            DebugUtils::LogError(DebugType::UI, "the level screen lacks booster slot " + std::to_string(i));
        }
    }
}

// The height is computed afresh from the offset and the fixed band height, so repeated calls do
// not add up.
void GameBottomUI::RectAdapt(float offset) {
    if (Engine::RectTransform* band = Engine::RectOf(m_boosterNode.Get())) {
        band->SetSize({band->size().x, offset + kBoosterBandHeight});
    }
}

// Buttons take the rows in id order. Rows beyond the number of buttons are not shown.
void GameBottomUI::InitBooster() {
    const std::vector<const DRBooster*> rows = GameBooster::InLevelBoosterRows();
    for (int i = 0; i < kBoosterCount; ++i) {
        if (GameBooster* button = m_boosters[i].Get()) {
            // A missing row leaves its button locked.
            button->Init(static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : nullptr);
        }
    }
}

Engine::GameObject* GameBottomUI::Slot(int index) const {
    return index >= 0 && index < 4 ? m_slots[index].Get() : nullptr;
}

GameBooster* GameBottomUI::Booster(int index) const {
    return index >= 0 && index < kBoosterCount ? m_boosters[index].Get() : nullptr;
}

// This and SwitchThreeBubble share one path; the difference between the modes lies in SwitchMove,
// which picks the slots by ThreeBallUsed.
bool GameBottomUI::SwitchBubble() {
    return Switch();
}

bool GameBottomUI::SwitchThreeBubble() {
    return Switch();
}

// Returns true only when a swap has begun. The board changes its bubbles at once, and the routine
// then moves the pictures to match.
bool GameBottomUI::Switch() {
    GameLogic* logic = GameLogic::Instance();
    // Kept before LaunchBubble, because afterwards ReadyBubble is the one that moved up and the
    // old one could no longer be put back among the waiting bubbles.
    Bubble* old = logic->ReadyBubble();
    // A swap while the launch moves the next bubble up would race it; with nothing waiting the board's
    // launch would empty the launcher and lose the ready bubble.
    if (m_switching || logic->ChangingBubble() || logic->BallNum() <= 1 || old == nullptr || !old->BubbleSwitchable() ||
        logic->ShootBubbleList().empty()) {
        return false;
    }
    SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::SwapBubble);
    HideReadyBubbleBg();
    if (!logic->LaunchBubble()) {
        return false;
    }
    logic->AddBubble(old);
    // Refuses further swaps until the routine ends or StopSwitch cancels it.
    m_switching = true;
    m_move = StartRoutine(SwitchMove());
    return true;
}

Engine::Routine GameBottomUI::SwitchMove() {
    GameLogic* logic = GameLogic::Instance();
    struct Move {
        Engine::WeakRef<Bubble> bubble;
        Engine::Vec3 from;
        float fromScale;
        float toScale;
    };
    std::vector<Move> moves;
    const auto add = [&](Bubble* b, Engine::GameObject* slot, float scale) {
        if (b != nullptr && slot != nullptr) {
            // The bubble is moved to its new slot first and measured afterwards, so "from" is its
            // offset from that slot and the move always ends at local zero.
            b->gameObject()->SetParent(slot, true);
            moves.push_back({b, b->transform().localPosition, b->transform().localScale.x, scale});
        }
    };
    add(logic->ReadyBubble(), Slot(0), 1.0f);
    const std::vector<Bubble*> waiting = logic->ShootBubbleList();
    const float scales[] = {Config::WaitBubble1Scale, Config::WaitBubble2Scale};
    // Two balls wait in slot 1; in three-ball mode the first waits in slot 3, the second in slot 2.
    const int slots[] = {logic->ThreeBallUsed ? 3 : 1, 2};
    // Only the first two waiting bubbles have a place and a scale here; later ones are left as
    // they are.
    for (std::size_t i = 0; i < waiting.size() && i < 2; ++i) {
        add(waiting[i], Slot(slots[i]), scales[i]);
    }
    for (float t = 0; t < kSwitchTime;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        // Capped at 1, so a long frame still lands exactly on the slot. An offset of 120 is 60
        // halfway and 0 at the end, while a scale going from 0.6 to 1 passes 0.8.
        const float u = std::min(t / kSwitchTime, 1.0f);
        for (const Move& m : moves) {
            if (Bubble* b = m.bubble.Get()) {
                b->transform().localPosition = m.from * (1.0f - u);
                b->SetScale(m.fromScale + (m.toScale - m.fromScale) * u);
            }
        }
    }
    // The board hears that the launch is over only when the bubbles are in place. The glow then
    // takes the new ready bubble's colour, or stays off when there is none.
    m_switching = false;
    logic->LaunchBubbleEnd();
    const Bubble* ready = logic->ReadyBubble();
    UpdateReadyBubbleBg(ready != nullptr ? ready->Color() : -1);
}

// A stopped routine never reaches its closing lines, so the flag is cleared and the board's launch
// ended here. Does nothing when no swap is running.
void GameBottomUI::StopSwitch() {
    if (m_switching) {
        StopRoutine(m_move);
        m_switching = false;
        GameLogic::Instance()->LaunchBubbleEnd();
    }
}

namespace {

// Writes to a label on the node itself, or else to one on its child "Text"; with neither, nothing
// happens.
void SetLabel(Engine::GameObject* node, const std::string& text) {
    if (node == nullptr) {
        return;
    }
    if (auto* label = node->GetComponent<Engine::Label>()) {
        label->SetText(text);
    } else if (Engine::GameObject* child = node->FindChild("Text")) {
        if (auto* inner = child->GetComponent<Engine::Label>()) {
            inner->SetText(text);
        }
    }
}

} // namespace

void GameBottomUI::OnOpen() {
    // Dropping earlier subscriptions first keeps a second opening from handling each event twice.
    m_events.Clear();
    m_events.On<GameFormGameEndEventArgs>([this](void*, GameFormGameEndEventArgs&) {
        const GameLogic* logic = GameLogic::Instance();
        if (logic->GameWin() || logic->GameFail()) {
            // Stopped before the closing animation starts, or the delayed return to idle could
            // replace the recorded win or fail.
            StopRoutine(m_shootRun);
            HideReadyBubbleBg();
            PlayShooter(logic->GameWin() ? kAniWin : kAniFail, true);
        }
    });
    // Extra shots from a video come without the mask and without a report.
    m_events.On<GameFormAddBallAdEventArgs>(
        [this](void*, GameFormAddBallAdEventArgs& e) { ProcessAddBall(e.num, {}); });
    // A banner is normally switched off by its own routine. Those routines are stopped below, so a
    // banner left over from the last showing has to be hidden here.
    for (Engine::GameObject* banner : {m_combo.Get(), m_movesLeft.Get()}) {
        if (banner != nullptr) {
            banner->SetActive(false);
        }
    }
    StopRoutine(m_comboRun);
    StopRoutine(m_movesLeftRun);
    ResetGirlAni();
    SetShootBubbleNum(GameLogic::Instance()->BallNum(), true);
}

void GameBottomUI::OnClose() {
    m_events.Clear();
    StopRoutine(m_turns);
    // Icons still flying give nothing; a phase cut short still lets its popup state end.
    ++m_round;
    if (Engine::GameObject* icons = m_startBooster.Get()) {
        // The list is copied, so destroying children cannot disturb the loop.
        const std::vector<Engine::GameObject*> children = icons->children();
        for (Engine::GameObject* child : children) {
            Engine::GameObject::Destroy(child);
        }
    }
    // The mask flag tells that the start phase was still running. Both queues are emptied first,
    // so no leftover booster or reward carries over to a later level.
    if (m_phaseMask) {
        m_streakReward.clear();
        Global::StartBooster.clear();
        EndStartBoosters();
    }
    StopRoutine(m_comboRun);
    StopRoutine(m_movesLeftRun);
    StopRoutine(m_shootRun);
}

// Both labels get the number and only one is shown. With warn set, 6 still uses the normal label
// and 5 the warning one; without it the normal label always shows.
void GameBottomUI::SetShootBubbleNum(int num, bool warn) {
    const std::string text = std::to_string(num);
    SetLabel(m_num.Get(), text);
    SetLabel(m_warnNum.Get(), text);
    const bool warning = warn && num < 6;
    if (Engine::GameObject* n = m_num.Get()) {
        n->SetActive(!warning);
    }
    if (Engine::GameObject* w = m_warnNum.Get()) {
        w->SetActive(warning);
    }
}

void GameBottomUI::ShowCombo() {
    ShowBanner(m_combo.Get(), GameLogic::Instance()->Combo(), -234.0f, m_comboRun);
}

void GameBottomUI::ShowWarning() {
    ShowBanner(m_movesLeft.Get(), GameLogic::Instance()->BallNum(), -260.0f, m_movesLeftRun);
}

// "running" is the caller's own routine id, so the two banners can play side by side, while
// showing the same one again stops its earlier run and starts over.
void GameBottomUI::ShowBanner(Engine::GameObject* banner, int value, float slideX, Engine::RoutineId& running) {
    if (banner == nullptr) {
        return;
    }
    StopRoutine(running);
    banner->SetActive(true);
    SetLabel(banner, std::to_string(value));
    running = StartRoutine(Banner(banner, slideX));
}

// The combo banner goes from 0 to -234, waits kBannerTime, and returns to 0 before it is hidden.
// Only x changes. The banner is looked up again each frame, since it may be destroyed during the
// waits.
Engine::Routine GameBottomUI::Banner(Engine::WeakRef<Engine::GameObject> banner, float slideX) {
    // In, wait, out: the slide is the same both ways.
    const float legs[][2] = {{0.0f, slideX}, {slideX, 0.0f}};
    for (int leg = 0; leg < 2; ++leg) {
        if (leg == 1) {
            co_await Engine::Seconds{kBannerTime};
        }
        for (float t = 0; t < kBannerSlideTime;) {
            co_await Engine::NextFrame{};
            t += Engine::Time::deltaTime();
            const float u = std::min(t / kBannerSlideTime, 1.0f);
            Engine::GameObject* b = banner.Get();
            auto* rect = b != nullptr ? b->GetComponent<Engine::RectTransform>() : nullptr;
            if (rect != nullptr) {
                rect->SetAnchoredPosition(
                    {legs[leg][0] + (legs[leg][1] - legs[leg][0]) * u, rect->anchoredPosition().y});
            }
        }
    }
    if (Engine::GameObject* b = banner.Get()) {
        b->SetActive(false);
    }
}

// Colours 1 to 4 map to buttons 0 to 3, so colour 3 charges skillBtn[2]. Other values, such as -1
// for no bubble, are ignored.
void GameBottomUI::ChargeSkill(int color) {
    if (color >= 1 && color <= 4) {
        if (GameSkillBtn* skill = skillBtn[color - 1].Get()) {
            skill->ChargeSkill();
        }
    }
}

void GameBottomUI::FillSkill(int color) {
    if (color >= 1 && color <= 4) {
        if (GameSkillBtn* skill = skillBtn[color - 1].Get()) {
            skill->FillSkill();
        }
    }
}

void GameBottomUI::EmptyAllSkills() {
    for (const auto& weak : skillBtn) {
        if (GameSkillBtn* skill = weak.Get()) {
            skill->EmptySkills(false);
        }
    }
}

// Colour -1 means no glow. Any other number picks the sprite, so 3 loads "fasheqiudiguang3", and
// the picture is set before the glow is shown.
void GameBottomUI::UpdateReadyBubbleBg(int color) {
    Engine::GameObject* glow = m_readyBubbleBg.Get();
    if (glow == nullptr) {
        return;
    }
    if (color == -1) {
        glow->SetActive(false);
        return;
    }
    if (auto* image = glow->GetComponent<Engine::Image>()) {
        (void)image->SetSpriteByKey("fasheqiudiguang" + std::to_string(color));
    }
    glow->SetActive(true);
}

void GameBottomUI::HideReadyBubbleBg() {
    if (Engine::GameObject* glow = m_readyBubbleBg.Get()) {
        glow->SetActive(false);
    }
}

void GameBottomUI::PlayShooter(const char* animation, bool loop) {
    // Recorded even when the skeleton is missing, so that ShooterAnimation still has an answer.
    m_shooterAni = animation;
    if (Engine::SkeletonAnimation* girl = m_girl.Get()) {
        (void)girl->SetAnimation(0, animation, loop);
    }
}

// The skeleton is asked first, because an idle queued behind a shot starts without passing through
// PlayShooter. The result is empty when track 0 plays nothing.
std::string GameBottomUI::ShooterAnimation() const {
    if (const Engine::SkeletonAnimation* girl = m_girl.Get()) {
        const auto current = girl->GetCurrent(0);
        return current != nullptr ? current->animation : std::string();
    }
    return m_shooterAni;
}

// The skeleton queues idle behind the shot by itself; without one, a routine changes the recorded
// name later. An earlier such routine is stopped first, so it cannot end the new shot too soon.
void GameBottomUI::ShowShootAni() {
    StopRoutine(m_shootRun);
    PlayShooter(kAniShoot, false);
    if (Engine::SkeletonAnimation* girl = m_girl.Get()) {
        (void)girl->AddAnimation(0, kAniIdle, true, 0.0f);
    } else {
        m_shootRun = StartRoutine(ShootThenIdle());
    }
}

Engine::Routine GameBottomUI::ShootThenIdle() {
    // Without the skeleton the shot's clip is taken as short; idle follows it.
    co_await Engine::Seconds{0.5f};
    m_shooterAni = kAniIdle;
}

void GameBottomUI::ResetGirlAni() {
    StopRoutine(m_shootRun);
    PlayShooter(kAniIdle, true);
}

// Any earlier run is stopped first, so two routines never turn the same pieces.
void GameBottomUI::StartTurns() {
    StopRoutine(m_turns);
    for (Engine::GameObject* piece : {m_circle.Get(), m_switchArrow.Get(), m_readyBubbleBg.Get()}) {
        if (piece != nullptr) {
            piece->transform().localRotation = 0.0f;
        }
    }
    m_turns = StartRoutine(Turns());
}

Engine::Routine GameBottomUI::Turns() {
    struct Turn {
        Engine::WeakRef<Engine::GameObject> piece;
        float degrees;
        float time;
    };
    const Turn turns[] = {{m_circle, -359.0f, kCircleTurn},
                          {m_switchArrow, 359.0f, kSwitchArrowTurn},
                          {m_readyBubbleBg, -359.0f, kGlowTurn}};
    // The loop has no end of its own and runs until StartTurns or OnClose stops it. One clock
    // drives all three pieces: with a turn time of 4 seconds and -359 degrees, second 5 is a
    // quarter turn, -89.75.
    for (float t = 0;;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        for (const Turn& turn : turns) {
            if (Engine::GameObject* piece = turn.piece.Get()) {
                // Linear and the whole way round, starting again from zero.
                piece->transform().localRotation = turn.degrees * (std::fmod(t, turn.time) / turn.time);
            }
        }
    }
}

// The list is used from the front, so its order is the order in which the rewards fly. A streak of
// 3 or more gives all three, the skill first; zero or less gives none.
std::vector<int> GameBottomUI::StreakRewards(int streakWinCount) {
    if (streakWinCount <= 0) {
        return {};
    }
    if (streakWinCount == 1) {
        return {kStreakColourBall};
    }
    if (streakWinCount == 2) {
        return {kStreakColourBall, BoosterId::ExtraBalls};
    }
    return {BoosterId::ChargedSkill, kStreakColourBall, BoosterId::ExtraBalls};
}

// Opens the start phase: notes which skills are empty, raises the mask, and queues the chosen
// boosters by id with the streak rewards behind them. Without a save the streak counts as 0 and
// adds nothing.
void GameBottomUI::StartProcessStartBoosters() {
    m_empty.clear();
    for (int i = 0; i < 4; ++i) {
        if (const GameSkillBtn* skill = skillBtn[i].Get(); skill != nullptr && skill->IsEmpty()) {
            // Stored as colours 1 to 4, not as button indexes.
            m_empty.push_back(i + 1);
        }
    }
    MaskForm::Show();
    m_phaseMask = true;
    std::sort(Global::StartBooster.begin(), Global::StartBooster.end());
    auto* manager = UserDataManager::Instance();
    const auto save = manager != nullptr ? manager->GetUserData() : nullptr;
    m_streakWinCount = save != nullptr ? save->StreakWinCount() : 0;
    m_streakReward = StreakRewards(m_streakWinCount);
    NextStartBooster();
}

// Takes one booster off the queue and passes itself on as the callback, so the next begins once
// this one's icon has arrived. When the queue is empty the streak rewards follow.
void GameBottomUI::NextStartBooster() {
    if (Global::StartBooster.empty()) {
        NextStreakReward();
        return;
    }
    const int id = Global::StartBooster.front();
    Global::StartBooster.erase(Global::StartBooster.begin());
    if (id == BoosterId::ExtraBalls) {
        ProcessAddBall(5, [this] { NextStartBooster(); });
        AnalyticsSenders::RecUse(id);
    } else if (id == BoosterId::ChargedSkill) {
        ProcessStartSkill([this] { NextStartBooster(); });
        AnalyticsSenders::RecUse(id);
    } else {
        DebugUtils::LogError(DebugType::UI, "start booster " + std::to_string(id) + " is not one the level applies");
        // An unknown id must still move the chain on, or the mask would stay up.
        NextStartBooster();
    }
}

// Works like NextStartBooster on the second queue and closes the phase when it runs dry.
void GameBottomUI::NextStreakReward() {
    if (m_streakReward.empty()) {
        EndStartBoosters();
        return;
    }
    const int id = m_streakReward.front();
    m_streakReward.erase(m_streakReward.begin());
    if (id == kStreakColourBall) {
        Engine::GameObject* glow = m_readyBubbleBg.Get();
        FlyIcon("caisezhadan60", {}, glow != nullptr ? glow->transform().position() : transform().position(), [this] {
            GameLogic::Instance()->SetColorBubble();
            NextStreakReward();
        });
    } else if (id == BoosterId::ExtraBalls) {
        // The size depends on the streak: 2 extra balls at a streak of 2, and 4 from 3 upwards.
        ProcessAddBall(m_streakWinCount == 2 ? 2 : 4, [this] { NextStreakReward(); });
    } else {
        ProcessStartSkill([this] { NextStreakReward(); });
    }
}

void GameBottomUI::EndStartBoosters() {
    // The flag pairs each Hide with the Show made in StartProcessStartBoosters. The event goes out
    // after the mask is down.
    if (m_phaseMask) {
        m_phaseMask = false;
        MaskForm::Hide();
    }
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameFormProcessStartBoostersEndEventArgs::Acquire());
    }
}

void GameBottomUI::ProcessAddBall(int num, std::function<void()> callback) {
    Engine::GameObject* counter = m_num.Get();
    const Engine::Vec3 target = counter != nullptr ? counter->transform().position() : transform().position();
    // The balls are added when the icon lands, not when it leaves, and the counter is refreshed
    // after AddBall so that it shows the new total. The callback may be empty, as it is for balls
    // from a video.
    FlyIcon("jiaqiu", "+" + std::to_string(num), target, [this, num, callback = std::move(callback)] {
        GameLogic* logic = GameLogic::Instance();
        logic->AddBall(num);
        SetShootBubbleNum(logic->BallNum(), true);
        if (callback) {
            callback();
        }
    });
}

// Prefers a skill that was empty when the phase began and asks the board for one only when none is
// left.
void GameBottomUI::ProcessStartSkill(std::function<void()> callback) {
    GameLogic* logic = GameLogic::Instance();
    int colour = -1;
    if (!m_empty.empty()) {
        const auto at = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(m_empty.size())));
        colour = m_empty[at];
        // The list was made once at the start, so a chosen colour is removed; a second charge in
        // the same phase then goes to another empty skill.
        m_empty.erase(m_empty.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        colour = logic->GetRandomSkill();
    }
    const GameSkillBtn* skill = colour >= 1 && colour <= 4 ? skillBtn[colour - 1].Get() : nullptr;
    // With no skill to fill, the callback still runs, so the chain does not stall.
    if (colour <= 0) {
        if (callback) {
            callback();
        }
        return;
    }
    // A missing button only changes where the icon flies, to the panel itself; the board's skill
    // is filled all the same.
    const Engine::Vec3 target = skill != nullptr ? skill->transform().position() : transform().position();
    FlyIcon("sjjnp", {}, target, [colour, callback = std::move(callback)] {
        GameLogic::Instance()->FillSkill(colour);
        if (callback) {
            callback();
        }
    });
}

// Sends an icon to the target and calls "arrived" when it lands. If no icon can be made, or it has
// no StartBooster component, "arrived" runs at once, so the gift is not lost and the chain goes
// on.
void GameBottomUI::FlyIcon(const char* sprite, const std::string& text, Engine::Vec3 target,
                           std::function<void()> arrived) {
    const auto& item = GameLogic::Instance()->startBooster;
    Engine::GameObject* parent = m_startBooster ? m_startBooster.Get() : gameObject();
    Engine::GameObject* icon = item ? item->Instantiate(parent) : nullptr;
    StartBooster* flight = icon != nullptr ? icon->GetComponent<StartBooster>() : nullptr;
    if (flight == nullptr) {
        if (icon != nullptr) {
            Engine::GameObject::Destroy(icon);
        }
        arrived();
        return;
    }
    icon->SetName(sprite);
    if (Engine::GameObject* picture = icon->FindChild("Icon")) {
        if (auto* image = picture->GetComponent<Engine::Image>()) {
            (void)image->SetSpriteByKey(sprite);
        }
    }
    if (Engine::GameObject* label = icon->FindChild("Text")) {
        if (auto* l = label->GetComponent<Engine::Label>()) {
            l->SetText(text);
        }
    }
    // The flight remembers its round. If it starts in round 4 and OnClose raises the number to 5,
    // its arrival no longer matches and gives nothing.
    const std::uint64_t round = m_round;
    flight->Move(target, [this, round, arrived = std::move(arrived)] {
        if (round == m_round) {
            arrived();
        }
    });
}

// Empties the waiting slots and returns to the normal layout with only slot 1 shown. Slot 0, which
// holds the ready bubble, is not touched.
void GameBottomUI::ResetSlots() {
    for (int i = 1; i < 4; ++i) {
        Engine::GameObject* slot = Slot(i);
        if (slot == nullptr) {
            continue;
        }
        const std::vector<Engine::GameObject*> children = slot->children();
        for (Engine::GameObject* child : children) {
            if (!child->isDestroying()) {
                // Hidden before it is destroyed, so it is out of sight at once; children already
                // being destroyed are skipped.
                child->SetActive(false);
                Engine::GameObject::Destroy(child);
            }
        }
        slot->SetActive(i == 1);
    }
}

// Shows slots 2 and 3 in place of slot 1, matching the places SwitchMove uses in three-ball mode.
void GameBottomUI::ShowThreeBallSlots() {
    for (int i = 1; i < 4; ++i) {
        if (Engine::GameObject* slot = Slot(i)) {
            slot->SetActive(i != 1);
        }
    }
}

} // namespace Korvani::Plinthra
